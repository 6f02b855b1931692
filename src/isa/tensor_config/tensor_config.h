#pragma once
// `TensorConfig`: the tensor configuration of a macro instruction, exactly one
// of the twenty kinds of tensor_configs.def, from which the stream compiler
// derives register-map writes and tensor-unit commands.
//
//   TensorConfig c = TensorConfig::ResetMax{ResetMaxConfig{fetch}};
//
// Stored form: the u32 variant index, then the payload (`ResetMax` is the
// index 15 followed directly by the two parts of its `FetchConfig`). Debug
// text: "ResetMax(ResetMaxConfig(FetchConfig { .. }))".

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "isa/sfr/register_map.h"
#include "isa/tensor_config/memory_movement.h"
#include "isa/tensor_config/tensor_operation.h"
#include "isa/variant_record.h"
#include "utils/core/record.h"

namespace npu::isa {

class TensorConfig {
 public:
#define NPU_TENSOR_CONFIG(V, Payload) \
  struct V {                          \
    Payload inner;                    \
    NPU_TUPLE(V, inner)               \
  };
#include "isa/tensor_config/tensor_configs.def"
#undef NPU_TENSOR_CONFIG

  using Variant = detail::VariantOf<void
#define NPU_TENSOR_CONFIG(V, Payload) , V
#include "isa/tensor_config/tensor_configs.def"
#undef NPU_TENSOR_CONFIG
                                    >::type;

  Variant value;
  NPU_TRANSPARENT(TensorConfig, value)

  // An `ExecuteTensorOperation` with every field zero.
  TensorConfig() = default;
  template <typename V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, TensorConfig> &&
           std::is_constructible_v<Variant, V&&>)
      TensorConfig(V&& v)  // NOLINT: implicit on purpose
      : value(std::forward<V>(v)) {}

  NPU_ISA_VARIANT_RECORD(TensorConfig)
};

// The number of kinds.
inline constexpr std::size_t kTensorConfigCount = std::variant_size_v<TensorConfig::Variant>;

}  // namespace npu::isa
