#pragma once
// Declarations of the tensor record and the records it is made of
// (tensor.h), for headers that only name them: the operations attached to
// tensors take a `Tensor&` and need not pull in its whole world.

#include <cstdint>

#include "ir_common/shape/shape_fwd.h"

namespace npu {

struct Tensor;
class Buffer;
class ElementType;
struct TensorSource;
enum class BufferType : std::uint8_t;

}  // namespace npu
