#pragma once
// The fetch side of the first-generation tensor unit: the fetch sequencer
// (access pattern, an optional constant buffer, padding of the last axis) and
// the fetch network that spreads the fetched words over the slices.
//
// These are narrower than their second-generation namesakes: the padding has
// no pad value and a single valid count, and the fetch sequencer has no fetch
// mode, conversion or interleaving.

#include <cstdint>
#include <optional>
#include <variant>

#include "ir/tu_ops/sequencer.h"
#include "ir/tu_ops/tessaryn/fetch_sequencer.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/buffer.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir::tu_ops::sorvan {

// ---- padding of the last axis ----------------------------------------------------

struct RightPaddingNone {
  NPU_RECORD_NAMED(RightPaddingNone, "None")
};
struct RightPaddingValidCount {
  std::uint64_t valid_count = 0;
  NPU_RECORD_NAMED(RightPaddingValidCount, "ValidCount", valid_count)
};
// How many positions of the last axis are valid; the rest is padding.
struct RightPadding {
  using None = RightPaddingNone;
  using ValidCount = RightPaddingValidCount;
  std::variant<None, ValidCount> value;
  NPU_TRANSPARENT(RightPadding, value)
};

struct FetchPaddingNone {
  NPU_RECORD_NAMED(FetchPaddingNone, "None")
};
struct FetchPaddingLastAxisPad {
  AxisTag last_axis;
  tessaryn::LeftPadding left_padding;
  RightPadding right_padding;
  NPU_RECORD_NAMED(FetchPaddingLastAxisPad, "LastAxisPad", last_axis, left_padding, right_padding)
};
struct FetchPadding {
  using None = FetchPaddingNone;
  using LastAxisPad = FetchPaddingLastAxisPad;
  std::variant<None, LastAxisPad> value;
  NPU_TRANSPARENT(FetchPadding, value)
};

// ---- the fetch sequencer -----------------------------------------------------------

struct FetchSequencer {
  Sequencer sequencer;
  // Constant bytes fetched in place of a buffer in memory.
  std::optional<Buffer> buffer;
  FetchPadding padding;
  NPU_RECORD(FetchSequencer, sequencer, buffer, padding)
};
NPU_RECORD_FORMS(FetchSequencer)

// ---- the fetch network ---------------------------------------------------------------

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
  std::uint64_t num_inner_axes = 0;
  NPU_RECORD_NAMED(BroadcastKindTranspose, "Transpose", num_inner_axes)
};
// How the fetched words are spread over the slices.
struct BroadcastKind {
  using Direct = BroadcastKindDirect;
  using InnerBroadcast = BroadcastKindInnerBroadcast;
  using OuterBroadcast = BroadcastKindOuterBroadcast;
  using Transpose = BroadcastKindTranspose;
  std::variant<Direct, InnerBroadcast, OuterBroadcast, Transpose> value;
  NPU_TRANSPARENT(BroadcastKind, value)
};

struct FetchNetwork {
  BufferShape input_shape;
  ElementType element_type;
  std::uint64_t words_per_packet = 0;
  BroadcastKind broadcast_kind;
  std::uint64_t flit_size = 0;
  // Whether the network feeds the dot-product engine path.
  bool feed_to_dpe = false;
  NPU_RECORD(FetchNetwork, input_shape, element_type, words_per_packet, broadcast_kind, flit_size,
             feed_to_dpe)
};
NPU_RECORD_FORMS(FetchNetwork)

struct FetchUnit {
  FetchSequencer fetch_sequencer;
  FetchNetwork fetch_network;
  NPU_RECORD(FetchUnit, fetch_sequencer, fetch_network)
};
NPU_RECORD_FORMS(FetchUnit)

}  // namespace npu::ir::tu_ops::sorvan
