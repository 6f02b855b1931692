#pragma once
// Declarations of the shape record and its kinds (tensor_shape.h), for
// headers that only name them: pass them by reference, return them, or take
// them by value in a declaration.

namespace npu {

class TensorShape;
struct LabeledShape;
struct LoweredActivationShape;
struct LoweredFilterShape;
struct LoweredBiasShape;
struct LoweredTableShape;
struct UnlabeledShape;
struct DynamicShape;
struct ProjectionShape;
struct BufferShape;
struct TaggedShape;
struct StridedShape;
struct WrappedScalarShape;
struct BufferStridedShape;

}  // namespace npu
