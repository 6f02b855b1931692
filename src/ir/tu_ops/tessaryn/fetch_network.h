#pragma once
// The fetch network: routes the fetched words, packed into packets and flits,
// to the feed buffer or a register file, spreading them over the slices as its
// `BroadcastKind` says. Every count of a broadcast kind is a number of axes.

#include <cstdint>
#include <variant>

#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::tessaryn {

// The alternatives of an enum with data are records named `EnumVariant`,
// reached as `Enum::Variant` and printed by the variant's name.

struct BroadcastKindDirect {
  NPU_RECORD_NAMED(BroadcastKindDirect, "Direct")
};
struct BroadcastKindInnerBroadcast {
  std::uint64_t num_inner_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindInnerBroadcast, "InnerBroadcast", num_inner_axes)
};
struct BroadcastKindOuterBroadcast {
  std::uint64_t num_outer_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindOuterBroadcast, "OuterBroadcast", num_outer_axes)
};
struct BroadcastKindTranspose {
  std::uint64_t num_dim0_axes = 0;
  std::uint64_t num_dim1_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindTranspose, "Transpose", num_dim0_axes, num_dim1_axes)
};
struct BroadcastKindDim0Broadcast {
  std::uint64_t num_dim0_axes = 0;
  std::uint64_t num_dim1_axes = 0;
  std::uint64_t num_dim0_chunk_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindDim0Broadcast, "Dim0Broadcast", num_dim0_axes, num_dim1_axes,
                   num_dim0_chunk_axes)
};
struct BroadcastKindDim1Broadcast {
  std::uint64_t num_dim0_axes = 0;
  std::uint64_t num_dim1_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindDim1Broadcast, "Dim1Broadcast", num_dim0_axes, num_dim1_axes)
};
struct BroadcastKindInterTranspose {
  std::uint64_t num_dim0_axes = 0;
  std::uint64_t num_dim1_axes = 0;
  std::uint64_t num_dim0_chunk_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindInterTranspose, "InterTranspose", num_dim0_axes, num_dim1_axes,
                   num_dim0_chunk_axes)
};
struct BroadcastKindTransposedDim1Broadcast {
  std::uint64_t num_inner_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindTransposedDim1Broadcast, "TransposedDim1Broadcast", num_inner_axes)
};
struct BroadcastKindCustomDim1Broadcast {
  std::uint64_t num_dim0_axes = 0;
  std::uint64_t num_dim1_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindCustomDim1Broadcast, "CustomDim1Broadcast", num_dim0_axes,
                   num_dim1_axes)
};
struct BroadcastKind {
  using Direct = BroadcastKindDirect;
  using InnerBroadcast = BroadcastKindInnerBroadcast;
  using OuterBroadcast = BroadcastKindOuterBroadcast;
  using Transpose = BroadcastKindTranspose;
  using Dim0Broadcast = BroadcastKindDim0Broadcast;
  using Dim1Broadcast = BroadcastKindDim1Broadcast;
  using InterTranspose = BroadcastKindInterTranspose;
  using TransposedDim1Broadcast = BroadcastKindTransposedDim1Broadcast;
  using CustomDim1Broadcast = BroadcastKindCustomDim1Broadcast;
  std::variant<Direct, InnerBroadcast, OuterBroadcast, Transpose, Dim0Broadcast, Dim1Broadcast,
               InterTranspose, TransposedDim1Broadcast, CustomDim1Broadcast>
      value;
  NPU_TRANSPARENT(BroadcastKind, value)
};

struct FetchNetwork {
  BufferShape input_shape;
  ElementType element_type;
  std::uint64_t words_per_packet = 0;
  BroadcastKind broadcast_kind;
  std::uint64_t flit_size = 0;
  bool feed_to_dpe = false;
  NPU_RECORD(FetchNetwork, input_shape, element_type, words_per_packet, broadcast_kind, flit_size,
             feed_to_dpe)
};
NPU_RECORD_FORMS(FetchNetwork)

}  // namespace npu::ir::tu_ops::tessaryn
