#pragma once
// The operations of the vector engine's ALUs and the small records that pass
// operations, branch declarations and pass programs carry: the operator
// enums, the placement of a cached or input buffer (`RhsAllocType`), the
// 32-bit constant of a pass (`PoValue`) and the test a branch declaration
// applies to its input (`InputCmp`).
//
// All are stored by declaration index: a u32 variant index, then the
// variant's fields. The larger operator sets are tables (un_ops.def,
// bin_ops.def).

#include <array>
#include <cstdint>
#include <variant>

#include "utils/core/record.h"

namespace npu::ir::pass_ops {

enum class UnOp : std::uint32_t {
#define NPU_UN_OP(name) name,
#include "ir/pass_ops/un_ops.def"
#undef NPU_UN_OP
};
[[maybe_unused]] constexpr auto npu_enum_table(const UnOp*) {
  return record::make_enum_table<UnOp>(
#define NPU_UN_OP(name) #name ","
#include "ir/pass_ops/un_ops.def"
#undef NPU_UN_OP
      , std::array{
#define NPU_UN_OP(name) UnOp::name,
#include "ir/pass_ops/un_ops.def"
#undef NPU_UN_OP
        });
}

enum class BinOp : std::uint32_t {
#define NPU_BIN_OP(name) name,
#include "ir/pass_ops/bin_ops.def"
#undef NPU_BIN_OP
};
[[maybe_unused]] constexpr auto npu_enum_table(const BinOp*) {
  return record::make_enum_table<BinOp>(
#define NPU_BIN_OP(name) #name ","
#include "ir/pass_ops/bin_ops.def"
#undef NPU_BIN_OP
      , std::array{
#define NPU_BIN_OP(name) BinOp::name,
#include "ir/pass_ops/bin_ops.def"
#undef NPU_BIN_OP
        });
}

enum class TernOp : std::uint32_t { FmaF };
NPU_ENUM(TernOp, FmaF)

enum class LocalReduceOp : std::uint32_t {
  LocalReduceAddFxpSat,
  LocalReduceAddF,
  LocalReduceMaxI,
  LocalReduceMaxF,
  LocalReduceMinI,
  LocalReduceMinF,
};
NPU_ENUM(LocalReduceOp, LocalReduceAddFxpSat, LocalReduceAddF, LocalReduceMaxI, LocalReduceMaxF,
         LocalReduceMinI, LocalReduceMinF)

enum class GlobalReduceOp : std::uint32_t {
  GlobalReduceMulF,
  GlobalReduceAddFxp,
  GlobalReduceAddFxpSat,
  GlobalReduceAddF,
  GlobalReduceMaxI,
  GlobalReduceMaxF,
  GlobalReduceMinI,
  GlobalReduceMinF,
};
NPU_ENUM(GlobalReduceOp, GlobalReduceMulF, GlobalReduceAddFxp, GlobalReduceAddFxpSat,
         GlobalReduceAddF, GlobalReduceMaxI, GlobalReduceMaxF, GlobalReduceMinI, GlobalReduceMinF)

// How a split or concat layer passes its data on.
enum class SplitConcatMode : std::uint32_t { Bypass, Buffering };
NPU_ENUM(SplitConcatMode, Bypass, Buffering)

// How a local reduction stores its result.
enum class StoreMode : std::uint32_t { Blocking, Snoop };
NPU_ENUM(StoreMode, Blocking, Snoop)

// The variants of the enums below live in namespaces named after their enum
// and are also reachable as members (`RhsAllocType::Custom`): defined inside
// the enum's class, a variant with default member initialisers could not be
// default-constructed until that class is complete.
namespace rhs_alloc_type {
struct Auto {
  NPU_RECORD(Auto)
};
struct Custom {
  std::uint64_t base = 0;
  NPU_RECORD(Custom, base)
};
}  // namespace rhs_alloc_type

// Where the cache of a WriteCache, or the buffer of a program input, is
// placed: chosen by the allocator, or at a given base.
struct RhsAllocType {
  using Auto = rhs_alloc_type::Auto;
  using Custom = rhs_alloc_type::Custom;
  std::variant<Auto, Custom> value;
  NPU_TRANSPARENT(RhsAllocType, value)
};

namespace po_value {
struct PoI32 {
  std::int32_t v = 0;
  NPU_RECORD(PoI32, v)
};
struct PoF32 {
  float v = 0;
  NPU_RECORD(PoF32, v)
};
}  // namespace po_value

// A 32-bit constant of a pass, integer or float.
struct PoValue {
  using PoI32 = po_value::PoI32;
  using PoF32 = po_value::PoF32;
  std::variant<PoI32, PoF32> value;
  NPU_TRANSPARENT(PoValue, value)
};

namespace input_cmp {
struct NotEqual {
  PoValue boundary;
  NPU_RECORD(NotEqual, boundary)
};
struct LessOrEqual {
  PoValue boundary;
  NPU_RECORD(LessOrEqual, boundary)
};
struct GreaterOrEqual {
  PoValue boundary;
  NPU_RECORD(GreaterOrEqual, boundary)
};
struct LessOrEqualUnsigned {
  PoValue boundary;
  NPU_RECORD(LessOrEqualUnsigned, boundary)
};
struct GreaterOrEqualUnsigned {
  PoValue boundary;
  NPU_RECORD(GreaterOrEqualUnsigned, boundary)
};
struct True {
  NPU_RECORD(True)
};
}  // namespace input_cmp

// The test a branch declaration applies to its input: a comparison with a
// boundary, or always true.
struct InputCmp {
  using NotEqual = input_cmp::NotEqual;
  using LessOrEqual = input_cmp::LessOrEqual;
  using GreaterOrEqual = input_cmp::GreaterOrEqual;
  using LessOrEqualUnsigned = input_cmp::LessOrEqualUnsigned;
  using GreaterOrEqualUnsigned = input_cmp::GreaterOrEqualUnsigned;
  using True = input_cmp::True;
  std::variant<NotEqual, LessOrEqual, GreaterOrEqual, LessOrEqualUnsigned, GreaterOrEqualUnsigned,
               True>
      value;
  NPU_TRANSPARENT(InputCmp, value)
};

}  // namespace npu::ir::pass_ops
