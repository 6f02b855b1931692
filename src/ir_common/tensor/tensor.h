#pragma once
// The tensor record: the unit of data of every IR, of the host calculator and
// of the runtime.
//
//   Tensor t(LabeledShape::nchw(1, 3, 8, 8), ElementType::Float32{});   // no data
//   auto d = Tensor::new_with_buffer(shape, type, buffer);              // checked
//
// A tensor is a plain value. Copies share the storage of the buffer (no byte
// is copied) and a write through any holder first makes the storage its own,
// so copies never see each other's writes.
//
// Equality compares every field, the buffer by its used bytes. Debug text:
// the record form; display text (`npu::disp`): the multi-line text form of
// logs and error reports. Stored form: the six fields in order, every one of
// them present (an absent buffer type is its one tag byte 0).
//
// Operations that other parts of the library attach to tensors (typed views,
// permute, slice, pad, lowering, ...) are free functions in their own
// headers taking the tensor as first argument.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ir_common/buffer.h"
#include "ir_common/buffer_type.h"
#include "ir_common/config_align.h"
#include "ir_common/element_type.h"
#include "ir_common/shape/tensor_shape.h"
#include "ir_common/tensor/tensor_index.h"
#include "ir_common/tensor/tensor_source.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/stored.h"

namespace npu {

struct Tensor {
  TensorShape shape;
  ElementType element_type;
  // The data bytes; empty when only shape and type are known.
  Buffer buffer;
  // The name in the source model, possibly with "/"-separated parts; may be
  // empty.
  std::string name;
  TensorSource source;
  // The memory the tensor is placed in; absent while not placed.
  std::optional<BufferType> buffer_type;
  NPU_RECORD(Tensor, shape, element_type, buffer, name, source, buffer_type)

  // An empty labeled shape, Float32, no data, no name, source Unknown.
  Tensor() = default;
  // A tensor without data; nothing is checked. The shape may be given as any
  // shape kind record.
  Tensor(TensorShape shape, ElementType element_type)
      : shape(std::move(shape)), element_type(std::move(element_type)) {}

  // A tensor over `buffer`, checked with `validate`. The error's message is
  // the tensor's text form and its cause the check's error.
  static Result<Tensor> new_with_buffer(TensorShape shape, ElementType element_type, Buffer buffer);
  static Result<Tensor> with_data(TensorShape shape, ElementType element_type, Buffer buffer) {
    return new_with_buffer(std::move(shape), std::move(element_type), std::move(buffer));
  }
  // An SRAM tensor of one 32-byte row (eight little-endian words) per slice:
  // a buffer shape with the partitioning axis "a" of `num_slices` and the tail
  // axis "t" of 32, Int8 over -1..1. Fails like `new_with_buffer` when the row
  // count is not the slice count.
  static Result<Tensor> from_slice_rows(std::span<const std::array<std::uint32_t, 8>> rows);

  // The consistency check:
  // - a per-tensor quantized type needs exactly one parameter:
  //   "per-tensor quantization(<type>) should have a single parameter";
  // - a non-empty buffer of a shape that is not dynamic must hold exactly
  //   `size_in_bytes` bytes: "Invalid buffer length(<n> B) != (<m> B) for
  //   <shape> of <type>".
  Result<void> validate() const;

  // The bytes of the data: the element type's bytes for the aligned volume of
  // the shape ((n + 1) / 2 for the packed 4-bit types). Overflow stops.
  std::uint64_t size_in_bytes() const;
  // Whether the tensor has data; a non-empty buffer of another length than
  // `size_in_bytes` stops on an equality assertion, except under a dynamic
  // shape, which takes data of any length.
  bool has_data() const;
  // The bytes one slice of an SRAM tensor occupies, rounded up to the MAC
  // width, as a count of MAC-width units. Stops when the size is not a
  // multiple of the slice count.
  MacWidthAlignedNum size_in_bytes_per_slice() const;

  // ---- 4-bit forms ----
  // Int4 and RawInt4 pack two values to a byte (element 2k in bits 0-3 of
  // byte k, a zero high half after an odd last element); Int4Decoded holds
  // one sign-extended value per byte; a DoubleInt4 element is one byte of two
  // values, the first in bits 0-3. The conversions change only the variant
  // (the quantization stays), leave tensors of other types untouched and
  // unchecked, and stop when the converted tensor fails `validate`.

  // Int4Decoded into Int4: the bytes in use packed two to a byte (only their
  // low four bits count).
  Tensor encode_i4() &&;
  // Int4 into Int4Decoded: the first aligned-volume values of the packed
  // bytes, one per byte.
  Tensor decode_i4() &&;
  // DoubleInt4 into Int4Decoded: every byte gives two values, and the
  // innermost tail axis of the buffer shape doubles; another shape kind stops
  // with "not implemented".
  Tensor decode_double_i4() &&;

  // ---- zero fills ----
  // A new buffer holding the encoding of the real value 0 for each element of
  // the aligned volume: zero bits for the float types and Bool, the zero
  // point for the quantized types (clamped to -8..7 for the 4-bit ones).
  // Stops for the 8-bit float types ("not yet implemented"), the raw types
  // and per-axis quantized types. Nothing is validated.
  void fill_zeros();
  // A new buffer of zero bits for the stored (unaligned) volume. Stops for the
  // 8-bit float types.
  void fill_zero_bits();
  // A zeroed Int8 (zero point 0, scale 1) scratch tensor of one row of
  // `width` bytes per SRAM slice: a lowered activation N=1, Ho=1, Co=slices,
  // H=1, C=1, W=width with three partition axes.
  static Tensor zeros_per_slice(std::uint64_t width);
};

// The text form: the element type, the shape, one buffer line ("no buffer",
// "buffer value <v>" for one element, else "buffer <n>B"), the buffer type
// when present, the name split at "/" ("name: a", "  /b", ...) and the
// source, each line ending in "\n".
void npu_display(std::string& out, const Tensor& t);

std::uint64_t npu_stored_size(const Tensor& t);
void npu_stored_write(stored::Writer& w, const Tensor& t);
void npu_stored_read(stored::Reader& r, Tensor& t);

}  // namespace npu
