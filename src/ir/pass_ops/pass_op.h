#pragma once
// The operation of one ALU node: `VePassOp` in a vector-engine pass,
// `PassOp` in a pass-operation program. The two share their first twelve
// variants in the same order (the shared variant records below); they differ
// in FpToFxp (the program's also names the element type) and LocalReduce
// (reduce axes against reduction strides), and `VePassOp` adds FxpAsFp and
// FpAsFxp at the end.
//
// Both are stored as a u32 variant index followed by the variant's fields.
// Copies, the hash, the debug text and the stored form are compiled once, in
// pass_op.cc.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ir/pass_ops/alu_ops.h"
#include "ir_common/axis/axis_tag.h"
#include "ir_common/element_type.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::ir::pass_ops {

// ---- variants shared by both operations ------------------------------------------

struct OpTernary {
  TernOp op = TernOp::FmaF;
  std::vector<std::uint64_t> position;
  NPU_RECORD_NAMED(OpTernary, "Ternary", op, position)
};
struct OpBinary {
  BinOp op = BinOp::BitAnd;
  std::vector<std::uint64_t> position;
  bool acc_proceed_always = false;
  NPU_RECORD_NAMED(OpBinary, "Binary", op, position, acc_proceed_always)
};
struct OpUnary {
  UnOp op = UnOp::Exp;
  NPU_RECORD_NAMED(OpUnary, "Unary", op)
};
struct OpWriteCache {
  RhsAllocType cache_alloc_type;
  NPU_RECORD_NAMED(OpWriteCache, "WriteCache", cache_alloc_type)
};
struct OpFxpToFp {
  std::uint32_t int_width = 0;
  NPU_RECORD_NAMED(OpFxpToFp, "FxpToFp", int_width)
};
struct OpFilter {
  bool reduce = false;
  std::optional<AxisTag> in_slice_reduce_axis_tag;
  NPU_RECORD_NAMED(OpFilter, "Filter", reduce, in_slice_reduce_axis_tag)
};
struct OpWriteVrf {
  NPU_RECORD_NAMED(OpWriteVrf, "WriteVrf")
};
struct OpSplit {
  SplitConcatMode mode = SplitConcatMode::Bypass;
  NPU_RECORD_NAMED(OpSplit, "Split", mode)
};
struct OpConcat {
  SplitConcatMode mode = SplitConcatMode::Bypass;
  NPU_RECORD_NAMED(OpConcat, "Concat", mode)
};
struct OpGlobalReduce {
  GlobalReduceOp op = GlobalReduceOp::GlobalReduceMulF;
  std::uint64_t reduction_ratio = 0;
  bool broadcast = false;
  NPU_RECORD_NAMED(OpGlobalReduce, "GlobalReduce", op, reduction_ratio, broadcast)
};

// ---- the operation of a vector-engine pass node ----------------------------------

namespace ve_pass_op {
struct FpToFxp {
  std::uint32_t int_width = 0;
  NPU_RECORD(FpToFxp, int_width)
};
struct LocalReduce {
  std::vector<LocalReduceOp> ops;
  std::vector<AxisTag> reduce_axes;
  bool store = false;
  StoreMode store_mode = StoreMode::Blocking;
  NPU_RECORD(LocalReduce, ops, reduce_axes, store, store_mode)
};
struct FxpAsFp {
  NPU_RECORD(FxpAsFp)
};
struct FpAsFxp {
  NPU_RECORD(FpAsFxp)
};
}  // namespace ve_pass_op

class VePassOp {
 public:
  using Ternary = OpTernary;
  using Binary = OpBinary;
  using Unary = OpUnary;
  using WriteCache = OpWriteCache;
  using FxpToFp = OpFxpToFp;
  using FpToFxp = ve_pass_op::FpToFxp;
  using Filter = OpFilter;
  using WriteVrf = OpWriteVrf;
  using Split = OpSplit;
  using Concat = OpConcat;
  using LocalReduce = ve_pass_op::LocalReduce;
  using GlobalReduce = OpGlobalReduce;
  using FxpAsFp = ve_pass_op::FxpAsFp;
  using FpAsFxp = ve_pass_op::FpAsFxp;
  using Variant =
      std::variant<Ternary, Binary, Unary, WriteCache, FxpToFp, FpToFxp, Filter, WriteVrf, Split,
                   Concat, LocalReduce, GlobalReduce, FxpAsFp, FpAsFxp>;

  Variant value;
  NPU_TRANSPARENT(VePassOp, value)

  VePassOp();
  template <typename V>
  requires(std::is_constructible_v<Variant, V&&> &&
           !std::is_same_v<std::remove_cvref_t<V>, VePassOp>) VePassOp(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose
  VePassOp(const VePassOp&);
  VePassOp(VePassOp&&) noexcept;
  VePassOp& operator=(const VePassOp&);
  VePassOp& operator=(VePassOp&&) noexcept;
  ~VePassOp();

  // The hooks of the record facility, found only for a VePassOp itself (an
  // alternative converts to one implicitly, and must not reach them).
  friend std::uint64_t npu_hash(const VePassOp& op) { return hash(op); }
  friend void npu_debug(std::string& out, const VePassOp& op) { debug(out, op); }
  friend std::uint64_t npu_stored_size(const VePassOp& op) { return stored_size(op); }
  friend void npu_stored_write(stored::Writer& w, const VePassOp& op) { write(w, op); }
  friend void npu_stored_read(stored::Reader& r, VePassOp& op) { read(r, op); }

 private:
  static std::uint64_t hash(const VePassOp& op);
  static void debug(std::string& out, const VePassOp& op);
  static std::uint64_t stored_size(const VePassOp& op);
  static void write(stored::Writer& w, const VePassOp& op);
  static void read(stored::Reader& r, VePassOp& op);
};

// ---- the operation of a pass-program node ----------------------------------------

namespace pass_op {
struct FpToFxp {
  std::uint32_t int_width = 0;
  ElementType element_type;
  NPU_RECORD(FpToFxp, int_width, element_type)
};
struct LocalReduce {
  std::vector<LocalReduceOp> ops;
  std::uint64_t reduction_outer_stride = 0;
  std::uint64_t reduction_inner_stride = 0;
  bool store = false;
  StoreMode store_mode = StoreMode::Blocking;
  NPU_RECORD(LocalReduce, ops, reduction_outer_stride, reduction_inner_stride, store, store_mode)
};
}  // namespace pass_op

class PassOp {
 public:
  using Ternary = OpTernary;
  using Binary = OpBinary;
  using Unary = OpUnary;
  using WriteCache = OpWriteCache;
  using FxpToFp = OpFxpToFp;
  using FpToFxp = pass_op::FpToFxp;
  using Filter = OpFilter;
  using WriteVrf = OpWriteVrf;
  using Split = OpSplit;
  using Concat = OpConcat;
  using LocalReduce = pass_op::LocalReduce;
  using GlobalReduce = OpGlobalReduce;
  using Variant = std::variant<Ternary, Binary, Unary, WriteCache, FxpToFp, FpToFxp, Filter,
                               WriteVrf, Split, Concat, LocalReduce, GlobalReduce>;

  Variant value;
  NPU_TRANSPARENT(PassOp, value)

  PassOp();
  template <typename V>
  requires(std::is_constructible_v<Variant, V&&> && !std::is_same_v<std::remove_cvref_t<V>, PassOp>)
      PassOp(V&& v)
      : value(std::forward<V>(v)) {}  // NOLINT: implicit on purpose
  PassOp(const PassOp&);
  PassOp(PassOp&&) noexcept;
  PassOp& operator=(const PassOp&);
  PassOp& operator=(PassOp&&) noexcept;
  ~PassOp();

  // The hooks of the record facility, found only for a PassOp itself (an
  // alternative converts to one implicitly, and must not reach them).
  friend std::uint64_t npu_hash(const PassOp& op) { return hash(op); }
  friend void npu_debug(std::string& out, const PassOp& op) { debug(out, op); }
  friend std::uint64_t npu_stored_size(const PassOp& op) { return stored_size(op); }
  friend void npu_stored_write(stored::Writer& w, const PassOp& op) { write(w, op); }
  friend void npu_stored_read(stored::Reader& r, PassOp& op) { read(r, op); }

 private:
  static std::uint64_t hash(const PassOp& op);
  static void debug(std::string& out, const PassOp& op);
  static std::uint64_t stored_size(const PassOp& op);
  static void write(stored::Writer& w, const PassOp& op);
  static void read(stored::Reader& r, PassOp& op);
};

}  // namespace npu::ir::pass_ops
