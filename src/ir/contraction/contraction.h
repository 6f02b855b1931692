#pragma once
// Records of the tensor-unit lowering stored inside operators and passes:
// the axis-role table of a contraction (`TuContraction`), a sliding window
// lowered onto partitions (`LoweredSlide`), how a pass reads the vector
// accumulator (`VAccInputInfo`) and the per-axis broadcast entries of a
// lowered einsum (`EinsumBroadcast`). Reading them does not check the role
// assignment; that is the contraction code's.

#include <cstdint>
#include <vector>

#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "utils/core/record.h"

namespace npu::ir {

// One axis of a contraction.
struct TuContractionAxis {
  AxisTag tag;
  std::uint64_t size = 0;
  bool is_input_tile = false;
  bool is_filter_tile = false;
  bool is_contraction = false;
  NPU_RECORD(TuContractionAxis, tag, size, is_input_tile, is_filter_tile, is_contraction)
};

// The axes of a contraction by hardware role, in the order of the role table.
struct TuContraction {
  ElementType input_element_type;
  ElementType filter_element_type;
  std::vector<TuContractionAxis> segments;
  std::vector<TuContractionAxis> slice;
  std::vector<TuContractionAxis> gat;
  std::vector<TuContractionAxis> outer_acc;
  std::vector<TuContractionAxis> acc;
  std::vector<TuContractionAxis> shift_reuse;
  std::vector<TuContractionAxis> shift_reuse_acc;
  std::vector<TuContractionAxis> feed_reuse;
  std::vector<TuContractionAxis> feed_reuse_acc;
  std::vector<TuContractionAxis> mac_rows;
  std::vector<TuContractionAxis> dpe_reg_tile;
  std::vector<TuContractionAxis> dpe_elementwise;
  std::vector<TuContractionAxis> lat;
  NPU_RECORD(TuContraction, input_element_type, filter_element_type, segments, slice, gat,
             outer_acc, acc, shift_reuse, shift_reuse_acc, feed_reuse, feed_reuse_acc, mac_rows,
             dpe_reg_tile, dpe_elementwise, lat)
};

struct LoweredSlide {
  std::uint64_t frame_per_partition = 0;
  std::uint64_t stride = 0;
  std::uint64_t window = 0;
  std::uint64_t dilation = 0;
  std::uint64_t lpad = 0;
  std::uint64_t rpad = 0;
  NPU_RECORD(LoweredSlide, frame_per_partition, stride, window, dilation, lpad, rpad)
};

struct VAccInputInfo {
  std::uint64_t outer_limit = 0;
  std::uint64_t outer_stride = 0;
  std::uint64_t inner_limit = 0;
  bool broadcast_read = false;
  NPU_RECORD(VAccInputInfo, outer_limit, outer_stride, inner_limit, broadcast_read)
};

// Whether an einsum operand is broadcast along an axis or read directly.
enum class EinsumBroadcast : std::uint32_t { Broadcast, Directcast };
NPU_ENUM(EinsumBroadcast, Broadcast, Directcast)

}  // namespace npu::ir
