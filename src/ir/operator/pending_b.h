#ifndef NPU_IR_OPERATOR_PENDING_B_H
#define NPU_IR_OPERATOR_PENDING_B_H
// Stand-ins for records that are being declared elsewhere at the same time,
// under the names and namespaces they will have, so that the operator kinds
// 49 to 144 build and store on their own. The nested records hold no data and
// store as nothing; the small enums are the real ones. This file goes away as
// soon as the real declarations are in the tree.
//
// The operator record and the operator option are declared here and defined
// once the kinds that hold them (through `Box` and `std::vector`) are read:
// kinds_49_144.h includes this file again at its end. The option holds only
// the few kinds the tests wrap, each stored under its real variant index.

#include <cstdint>
#include <string>
#include <variant>

#include "utils/core/hash.h"
#include "utils/core/record.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {

enum class DepthToSpaceMode { ColumnRowDepth, DepthColumnRow };
NPU_ENUM(DepthToSpaceMode, ColumnRowDepth, DepthColumnRow)
enum class CoordinateTransformationMode {
  HalfPixel,
  PytorchHalfPixel,
  AlignCorners,
  Asymmetric,
  TfCropAndResize,
};
NPU_ENUM(CoordinateTransformationMode, HalfPixel, PytorchHalfPixel, AlignCorners, Asymmetric,
         TfCropAndResize)
enum class ResizeMode { Nearest, Linear, Cubic };
NPU_ENUM(ResizeMode, Nearest, Linear, Cubic)
enum class NearestMode { RoundPreferFloor, RoundPreferCeil, Floor, Ceil };
NPU_ENUM(NearestMode, RoundPreferFloor, RoundPreferCeil, Floor, Ceil)
enum class ReductionType { None, Add, Mul };
NPU_ENUM(ReductionType, None, Add, Mul)
enum class TrfMode { FirstHalf, SecondHalf, Full };
NPU_ENUM(TrfMode, FirstHalf, SecondHalf, Full)
enum class ActivationFunction { Gelu };
NPU_ENUM(ActivationFunction, Gelu)
enum class EinsumBroadcast { Broadcast, Directcast };
NPU_ENUM(EinsumBroadcast, Broadcast, Directcast)

#define NPU_PENDING_B_RECORD(Name) \
  struct Name {                    \
    NPU_RECORD(Name)               \
  };

NPU_PENDING_B_RECORD(TuContraction)
NPU_PENDING_B_RECORD(LoweredSlide)

namespace tu_ops::tessaryn {
NPU_PENDING_B_RECORD(Command)
}  // namespace tu_ops::tessaryn
namespace tu_ops::sorvan {
NPU_PENDING_B_RECORD(Command)
}  // namespace tu_ops::sorvan
namespace tensor_kernel {
NPU_PENDING_B_RECORD(TensorKernel)
NPU_PENDING_B_RECORD(TacticKernel)
}  // namespace tensor_kernel
namespace vector_ops {
NPU_PENDING_B_RECORD(VectorOps)
NPU_PENDING_B_RECORD(Instruction)
}  // namespace vector_ops
namespace pass_ops {
NPU_PENDING_B_RECORD(PassOps)
// A binary operation of 26 kinds; only its variant index is stored here.
enum class BinOp {
  B0,
  B1,
  B2,
  B3,
  B4,
  B5,
  B6,
  B7,
  B8,
  B9,
  B10,
  B11,
  B12,
  B13,
  B14,
  B15,
  B16,
  B17,
  B18,
  B19,
  B20,
  B21,
  B22,
  B23,
  B24,
  B25,
};
NPU_ENUM(BinOp, B0, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13, B14, B15, B16, B17, B18,
         B19, B20, B21, B22, B23, B24, B25)
}  // namespace pass_ops

#undef NPU_PENDING_B_RECORD

class OperatorOption;
struct Operator;

}  // namespace npu::ir

#endif  // NPU_IR_OPERATOR_PENDING_B_H

#if defined(NPU_IR_OPERATOR_KINDS_49_144_READ) && !defined(NPU_IR_OPERATOR_PENDING_B_OPTION)
#define NPU_IR_OPERATOR_PENDING_B_OPTION

namespace npu::ir {

class OperatorOption {
 public:
  std::variant<op::Exp, op::TessarynCommandSpec, op::SubGraph> kind;
  static constexpr std::uint32_t kIndex[] = {101, 125, 126};

  OperatorOption() = default;
  template <typename K>
  requires(!std::is_same_v<K, OperatorOption> && std::is_constructible_v<decltype(kind), K>)
      OperatorOption(K k)
      : kind(std::move(k)) {}  // NOLINT: implicit on purpose

  friend bool operator==(const OperatorOption&, const OperatorOption&) = default;
  friend void npu_debug(std::string& out, const OperatorOption& o) { write_debug(out, o.kind); }
  friend std::uint64_t npu_hash(const OperatorOption& o) { return hash_value(o.kind); }
  friend std::uint64_t npu_stored_size(const OperatorOption& o) {
    return stored::stored_size(o.kind);
  }
  friend void npu_stored_write(stored::Writer& w, const OperatorOption& o) {
    w.u32(kIndex[o.kind.index()]);
    std::visit([&](const auto& k) { stored::write(w, k); }, o.kind);
  }
  friend void npu_stored_read(stored::Reader& r, OperatorOption& o) {
    std::uint32_t index = r.variant_index(145);
    if (index == 101) {
      stored::read(r, o.kind.emplace<op::Exp>());
    } else if (index == 125) {
      stored::read(r, o.kind.emplace<op::TessarynCommandSpec>());
    } else if (index == 126) {
      stored::read(r, o.kind.emplace<op::SubGraph>());
    } else {
      stored::Reader::fail("kind not held by the stand-in");
    }
  }
};

struct Operator {
  std::string name;
  OperatorOption option;
  NPU_RECORD(Operator, name, option)
};

}  // namespace npu::ir

#endif
