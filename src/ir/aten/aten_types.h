#pragma once
// The value types of ATen operator attributes: `Scalar` (an integer, real or
// truth value), `AtenKind` (the element kind of a created or converted
// tensor), `AtenDevice` (the device of a created tensor) and `TensorOptions`
// (kind and device together), with the short names the attribute table of
// aten_kinds.def uses for its field types.
//
// Debug texts: Int(5), Float(1), Float(0.00001), Bool(true) (the real inside
// Float in its plain form: never an exponent, no forced fraction digit);
// TensorOptions { kind: Float, device: Cpu }; Cuda(0). Stored forms: a Scalar
// is its u32 variant index then 8, 8 or 1 bytes; an AtenKind its u32 index;
// an AtenDevice its u32 index, then the device number for Cuda alone.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ir_common/tensor/tensor_index.h"
#include "utils/core/real_format.h"
#include "utils/core/record.h"

namespace npu::ir::aten {

// ---- Scalar ---------------------------------------------------------------

struct ScalarInt {
  std::int64_t value = 0;
  NPU_TUPLE_NAMED(ScalarInt, "Int", value)
};

struct ScalarFloat {
  double value = 0;
  NPU_TUPLE_NAMED(ScalarFloat, "Float", value)

  // The real in its plain form: Float(1), Float(0.5), Float(0.00001).
  friend void npu_debug(std::string& out, const ScalarFloat& f) {
    out += "Float(";
    append_real_display(out, f.value);
    out += ')';
  }
};

struct ScalarBool {
  bool value = false;
  NPU_TUPLE_NAMED(ScalarBool, "Bool", value)
};

class Scalar {
 public:
  std::variant<ScalarInt, ScalarFloat, ScalarBool> value;
  NPU_TRANSPARENT(Scalar, value)

  Scalar() = default;
  Scalar(ScalarInt v) : value(v) {}    // NOLINT: implicit
  Scalar(ScalarFloat v) : value(v) {}  // NOLINT: implicit
  Scalar(ScalarBool v) : value(v) {}   // NOLINT: implicit

  static Scalar from_int(std::int64_t v) { return ScalarInt{v}; }
  static Scalar from_float(double v) { return ScalarFloat{v}; }
  static Scalar from_bool(bool v) { return ScalarBool{v}; }

  // The value as a real: an Int must lie in the signed 32-bit range (it
  // stops otherwise), a Bool is 1.0 or 0.0.
  double to_f64() const;
};

// ---- element kinds and devices ---------------------------------------------

enum class AtenKind : std::uint32_t {
  Uint8,
  Int8,
  Int16,
  Int,
  Int64,
  Half,
  Float,
  Double,
  ComplexHalf,
  ComplexFloat,
  ComplexDouble,
  Bool,
  QInt8,
  QUInt8,
  QInt32,
  BFloat16,
};
NPU_ENUM(AtenKind, Uint8, Int8, Int16, Int, Int64, Half, Float, Double, ComplexHalf, ComplexFloat,
         ComplexDouble, Bool, QInt8, QUInt8, QInt32, BFloat16)

struct Cpu {
  NPU_RECORD(Cpu)
};
struct Cuda {
  std::uint64_t device = 0;
  NPU_TUPLE(Cuda, device)
};
struct Mps {
  NPU_RECORD(Mps)
};
struct Vulkan {
  NPU_RECORD(Vulkan)
};
using AtenDevice = std::variant<Cpu, Cuda, Mps, Vulkan>;

struct TensorOptions {
  AtenKind kind = AtenKind::Uint8;
  AtenDevice device;
  NPU_RECORD(TensorOptions, kind, device)
};

// The same types under the names the stored forms of the graph records use.
using AtenDtype = AtenKind;
using TensorOptionsKind = AtenKind;
using TensorOptionsDevice = AtenDevice;

// ---- field types of the attribute table -------------------------------------

using I64 = std::int64_t;
using F64 = double;
using Text = std::string;
using IntList = std::vector<std::int64_t>;
using OptI64 = std::optional<std::int64_t>;
using OptBool = std::optional<bool>;
using OptIntList = std::optional<std::vector<std::int64_t>>;
using OptFloatList = std::optional<std::vector<double>>;
using OptScalar = std::optional<Scalar>;
using OptKind = std::optional<AtenKind>;
// Tensors named from inside the attributes.
using OptTensor = std::optional<TensorIndex>;
using TensorList = std::vector<TensorIndex>;
using OptTensorList = std::optional<std::vector<std::optional<TensorIndex>>>;

}  // namespace npu::ir::aten
