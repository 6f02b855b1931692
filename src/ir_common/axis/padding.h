#pragma once
// Padding records, two-dimensional window parameters and the axis operations
// that take a tensor between its logical layout and a device layout.

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "utils/core/record.h"

namespace npu {

// Padding of one axis at its two ends.
struct GeneralPadding {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  NPU_RECORD(GeneralPadding, begin, end)

  // The input slice that the outputs [start, start + size) of a sliding window
  // over a padded axis of length `length` read: its padding, start and size.
  // `transposed` selects the transposed convolution.
  static std::tuple<GeneralPadding, std::uint64_t, std::uint64_t> window_output(
      std::uint64_t length, GeneralPadding padding, std::uint64_t stride, std::uint64_t dilation,
      std::uint64_t kernel, std::uint64_t start, std::uint64_t size, bool transposed);
};

// The padding on the two sides of one axis of a commit unit's output.
struct PaddingInfo {
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  NPU_RECORD(PaddingInfo, left, right)
};

// Four-sided padding of a plane: top and bottom apply to H, left and right to W.
// Stored (and printed) in the order top, left, bottom, right.
struct Padding {
  std::uint64_t top = 0;
  std::uint64_t left = 0;
  std::uint64_t bottom = 0;
  std::uint64_t right = 0;
  NPU_RECORD(Padding, top, left, bottom, right)
};

// "(T: 0, L: 1, B: 1, R: 1)".
void npu_display(std::string& out, const Padding& p);

struct HeightWidth {
  std::uint64_t height = 0;
  std::uint64_t width = 0;
  NPU_RECORD(HeightWidth, height, width)
};
// "(H: 3, W: 4)".
void npu_display(std::string& out, const HeightWidth& hw);

// What padding elements hold.
enum class PadValue { Zero, Min };
NPU_ENUM(PadValue, Zero, Min)

struct PadOp {
  std::uint64_t axis = 0;
  std::uint64_t padding = 0;
  NPU_RECORD_NAMED(PadOp, "Pad", axis, padding)
};
struct SplitOp {
  std::uint64_t axis = 0;
  std::uint64_t inner_size = 0;
  NPU_RECORD_NAMED(SplitOp, "Split", axis, inner_size)
};
struct PermuteOp {
  std::vector<std::uint64_t> permutation;
  NPU_RECORD_NAMED(PermuteOp, "Permute", permutation)
};
struct SliceOp {
  std::uint64_t axis = 0;
  std::uint64_t slicing = 0;
  NPU_RECORD_NAMED(SliceOp, "Slice", axis, slicing)
};
struct MergeOp {
  std::uint64_t outer_axis = 0;
  std::uint64_t inner_size = 0;
  NPU_RECORD_NAMED(MergeOp, "Merge", outer_axis, inner_size)
};
struct TileOp {
  std::uint64_t axis = 0;
  std::uint64_t amount = 0;
  NPU_RECORD_NAMED(TileOp, "Tile", axis, amount)
};
struct UntileOp {
  std::uint64_t axis = 0;
  std::uint64_t amount = 0;
  NPU_RECORD_NAMED(UntileOp, "Untile", axis, amount)
};

// One step of a layout change; axes are positions (0 = outermost).
struct AxisOperation {
  using Pad = PadOp;
  using Split = SplitOp;
  using Permute = PermuteOp;
  using Slice = SliceOp;
  using Merge = MergeOp;
  using Tile = TileOp;
  using Untile = UntileOp;
  using Variant = std::variant<PadOp, SplitOp, PermuteOp, SliceOp, MergeOp, TileOp, UntileOp>;

  Variant value;
  NPU_TRANSPARENT(AxisOperation, value)

  AxisOperation() = default;
  template <typename V>
  requires(std::is_constructible_v<Variant, V&&> &&
           !std::is_same_v<std::remove_cvref_t<V>, AxisOperation>) AxisOperation(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose

  // The operation that undoes this one.
  AxisOperation inverse() const;
};
// "Pad A1 3", "Merge A2 A3 4", "Permute [0, 2, 1]", ...
void npu_display(std::string& out, const AxisOperation& op);

struct AxisOperations {
  std::vector<AxisOperation> inner;
  NPU_RECORD(AxisOperations, inner)

  // The inverses in reverse order.
  AxisOperations inverse() const;
};
// Each operation followed by " \n".
void npu_display(std::string& out, const AxisOperations& ops);

}  // namespace npu
