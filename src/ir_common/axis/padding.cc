#include "ir_common/axis/padding.h"

#include "alu/window.h"
#include "ir_common/axis/arith.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {

std::tuple<GeneralPadding, std::uint64_t, std::uint64_t> GeneralPadding::window_output(
    std::uint64_t length, GeneralPadding padding, std::uint64_t stride, std::uint64_t dilation,
    std::uint64_t kernel, std::uint64_t start, std::uint64_t size, bool transposed) {
  if (transposed) {
    std::uint64_t new_start = checked_div(checked_add(start, padding.begin), stride);
    std::uint64_t padded = checked_add(checked_add(size, padding.begin), padding.end);
    std::uint64_t new_size = alu::sliding_window_output_size(padded, kernel, stride, dilation);
    return {padding, new_start, new_size};
  }
  std::uint64_t e = checked_mul(start, stride);
  std::uint64_t b = alu::sliding_window_input_size(size, kernel, stride, dilation).first;
  std::uint64_t real_end = checked_add(padding.begin, length);
  std::uint64_t read_end = checked_add(e, b);
  GeneralPadding out;
  out.begin = e < padding.begin ? padding.begin - e : 0;
  out.end = read_end > real_end ? read_end - real_end : 0;
  std::uint64_t new_start = e > padding.begin ? e - padding.begin : 0;
  std::uint64_t new_size = checked_sub(checked_sub(b, out.begin), out.end);
  return {out, new_start, new_size};
}

void npu_display(std::string& out, const HeightWidth& hw) {
  fmt::format_to(std::back_inserter(out), "(H: {}, W: {})", hw.height, hw.width);
}

void npu_display(std::string& out, const Padding& p) {
  fmt::format_to(std::back_inserter(out), "(T: {}, L: {}, B: {}, R: {})", p.top, p.left, p.bottom,
                 p.right);
}

AxisOperation AxisOperation::inverse() const {
  return std::visit(
      [](const auto& op) -> AxisOperation {
        using T = std::decay_t<decltype(op)>;
        if constexpr (std::is_same_v<T, PadOp>) {
          return {SliceOp{op.axis, op.padding}};
        } else if constexpr (std::is_same_v<T, SliceOp>) {
          return {PadOp{op.axis, op.slicing}};
        } else if constexpr (std::is_same_v<T, SplitOp>) {
          return {MergeOp{op.axis, op.inner_size}};
        } else if constexpr (std::is_same_v<T, MergeOp>) {
          return {SplitOp{op.outer_axis, op.inner_size}};
        } else if constexpr (std::is_same_v<T, TileOp>) {
          return {UntileOp{op.axis, op.amount}};
        } else if constexpr (std::is_same_v<T, UntileOp>) {
          return {TileOp{op.axis, op.amount}};
        } else {
          return {PermuteOp{arith::inverse_permutation(op.permutation)}};
        }
      },
      value);
}

void npu_display(std::string& out, const AxisOperation& op) {
  std::visit(
      [&](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, PadOp>) {
          out += fmt::format("Pad A{} {}", o.axis, o.padding);
        } else if constexpr (std::is_same_v<T, SplitOp>) {
          out += fmt::format("Split A{} {}", o.axis, o.inner_size);
        } else if constexpr (std::is_same_v<T, PermuteOp>) {
          out += fmt::format("Permute {}", dbg(o.permutation));
        } else if constexpr (std::is_same_v<T, SliceOp>) {
          out += fmt::format("Slice A{} {}", o.axis, o.slicing);
        } else if constexpr (std::is_same_v<T, MergeOp>) {
          out += fmt::format("Merge A{} A{} {}", o.outer_axis,
                             checked_add<std::uint64_t>(o.outer_axis, 1), o.inner_size);
        } else if constexpr (std::is_same_v<T, TileOp>) {
          out += fmt::format("Tile A{} {}", o.axis, o.amount);
        } else {
          out += fmt::format("Untile A{} {}", o.axis, o.amount);
        }
      },
      op.value);
}

AxisOperations AxisOperations::inverse() const {
  AxisOperations out;
  out.inner.reserve(inner.size());
  for (auto it = inner.rbegin(); it != inner.rend(); ++it) out.inner.push_back(it->inverse());
  return out;
}

void npu_display(std::string& out, const AxisOperations& ops) {
  for (const AxisOperation& op : ops.inner) {
    write_display(out, op);
    out += " \n";
  }
}

}  // namespace npu
