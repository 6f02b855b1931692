#include "ir_common/tensor/tensor.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "config/global_config.h"
#include "numeric/float8.h"
#include "numeric/half.h"
#include "utils/core/checked.h"
#include "utils/core/text.h"

namespace npu {

namespace {

// The aligned volume, or nothing for a dynamic shape whose sizes are not
// known.
std::optional<std::uint64_t> known_aligned_volume(const TensorShape& shape) {
  if (const auto* d = shape.get_if<DynamicShape>(); d != nullptr && !d->is_determined()) {
    return std::nullopt;
  }
  return shape.aligned_volume();
}

template <typename T>
T read_first(std::span<const std::uint8_t> bytes) {
  T value;
  std::memcpy(&value, bytes.data(), sizeof(T));
  return value;
}

// The first element of the buffer in its text form, or nothing when the
// buffer does not hold whole elements of the type.
std::optional<std::string> first_element_text(const ElementType& type,
                                              std::span<const std::uint8_t> bytes) {
  std::uint64_t width = info_of(type.kind()).bytes;
  if (width == 0) width = 1;  // packed 4-bit: the first byte
  if (bytes.size() < width || bytes.size() % width != 0) return std::nullopt;
  std::string out;
  switch (type.kind()) {
    case ElementKind::Float32:
      append_real_display(out, read_first<float>(bytes));
      break;
    case ElementKind::Float64:
      append_real_display(out, read_first<double>(bytes));
      break;
    case ElementKind::Bfloat16:
      append_real_display(out, bf16::from_bits(read_first<std::uint16_t>(bytes)).to_f32());
      break;
    case ElementKind::Float16:
      append_real_display(out, f16::from_bits(read_first<std::uint16_t>(bytes)).to_f32());
      break;
    case ElementKind::Float8e4m3:
      append_real_display(out, f8_e4::from_bits(bytes[0]).to_f32());
      break;
    case ElementKind::Float8e5m2:
      append_real_display(out, f8_e5::from_bits(bytes[0]).to_f32());
      break;
    case ElementKind::Uint8:
    case ElementKind::RawUint8:
      out += std::to_string(bytes[0]);
      break;
    case ElementKind::Int8:
    case ElementKind::RawInt8:
    case ElementKind::Int4:
    case ElementKind::Int4Decoded:
    case ElementKind::RawInt4:
      out += std::to_string(static_cast<std::int8_t>(bytes[0]));
      break;
    case ElementKind::Int16:
    case ElementKind::RawInt16:
      out += std::to_string(read_first<std::int16_t>(bytes));
      break;
    case ElementKind::Int32:
    case ElementKind::RawInt32:
      out += std::to_string(read_first<std::int32_t>(bytes));
      break;
    case ElementKind::RawInt64:
      out += std::to_string(read_first<std::int64_t>(bytes));
      break;
    case ElementKind::Bool:
      out += bytes[0] != 0 ? "true" : "false";
      break;
    case ElementKind::DoubleInt4: {
      di4 pair(bytes[0]);
      out += std::to_string(pair.lo().to_i32());
      out += '/';
      out += std::to_string(pair.hi().to_i32());
      break;
    }
  }
  return out;
}

// The element type's text form. A quantized type without any parameter has
// no scale or zero point to show; it is written with an empty parameter list
// so that the check's message and the tensor text can still be produced.
void append_element_type(std::string& out, const ElementType& type) {
  const QuantizationInfo* info = type.quantization_info();
  if (info == nullptr || !info->quantization_parameters.empty()) {
    write_display(out, type);
    return;
  }
  out += type.name();
  out += "\n(axes: ";
  write_debug(out, info->axes);
  out += ", <> x 0)";
}

std::string element_type_text(const ElementType& type) {
  std::string out;
  append_element_type(out, type);
  return out;
}

}  // namespace

Result<Tensor> Tensor::new_with_buffer(TensorShape shape, ElementType element_type, Buffer buffer) {
  Tensor t(std::move(shape), std::move(element_type));
  t.buffer = std::move(buffer);
  if (auto ok = t.validate(); !ok) return fail(std::move(ok).error().context(to_display(t)));
  return t;
}

Result<Tensor> Tensor::from_slice_rows(std::span<const std::array<std::uint32_t, 8>> rows) {
  const config::Config& cfg = config::global_config();
  BufferShape shape =
      NPU_TRY(BufferShape::new_checked({AxisTagSize(LabelTag{"a"}, cfg.num_slices)}, {},
                                       {AxisTagSize(LabelTag{"t"}, 32)}, cfg.sram_access_width));
  auto type = ElementType::new_int8_from_min_max(-1.0, 1.0);
  if (!type) panic_failed(type.error().debug());
  std::vector<std::int32_t> words;
  words.reserve(rows.size() * 8);
  for (const auto& row : rows) {
    for (std::uint32_t word : row) words.push_back(std::bit_cast<std::int32_t>(word));
  }
  Tensor t = NPU_TRY(
      new_with_buffer(std::move(shape), std::move(*type), Buffer::from_vec(std::move(words))));
  t.buffer_type = BufferType::Sram;
  return t;
}

Result<void> Tensor::validate() const {
  if (const QuantizationInfo* info = element_type.quantization_info();
      info != nullptr && info->axes.empty() && info->quantization_parameters.size() != 1) {
    return fail("per-tensor quantization({}) should have a single parameter",
                element_type_text(element_type));
  }
  if (buffer.empty()) return {};
  if (shape.is_dynamic()) return {};
  std::uint64_t expected = size_in_bytes();
  if (buffer.size() != expected) {
    return fail("Invalid buffer length({} B) != ({} B) for {} of {}", buffer.size(), expected,
                disp(shape), element_type_text(element_type));
  }
  return {};
}

std::uint64_t Tensor::size_in_bytes() const {
  return element_type.bytes_for_elements(shape.aligned_volume());
}

bool Tensor::has_data() const {
  if (buffer.empty()) return false;
  // A dynamic shape takes data of any length (see validate).
  if (shape.is_dynamic()) return true;
  std::uint64_t expected = size_in_bytes();
  if (buffer.size() != expected) panic_not_equal(buffer.size(), expected);
  return true;
}

MacWidthAlignedNum Tensor::size_in_bytes_per_slice() const {
  const config::Config& cfg = config::global_config();
  std::uint64_t slices = cfg.num_slices;
  std::uint64_t size = size_in_bytes();
  if (checked_rem(size, slices) != 0) {
    panic(
        "self.size_in_bytes() ({}) should be a multiple of num_slices ({}); make sure only SRAM "
        "tensors are passed",
        size, slices);
  }
  std::uint64_t per_slice = utils::align_up(size / slices, cfg.mac_width);
  auto n = utils::align::aligned_div<MacWidthAligned>(per_slice);
  if (!n) panic_failed(to_debug(n.error()));
  return *n;
}

void npu_display(std::string& out, const Tensor& t) {
  append_element_type(out, t.element_type);
  out += '\n';
  write_display(out, t.shape);
  out += '\n';
  if (t.buffer.empty()) {
    out += "no buffer\n";
  } else {
    std::optional<std::string> value;
    if (known_aligned_volume(t.shape) == 1) {
      value = first_element_text(t.element_type, t.buffer.as_slice());
    }
    if (value) {
      out += "buffer value ";
      out += *value;
      out += '\n';
    } else {
      out += "buffer ";
      out += std::to_string(t.buffer.size());
      out += "B\n";
    }
  }
  if (t.buffer_type) {
    write_display(out, *t.buffer_type);
    out += '\n';
  }
  std::string_view name = t.name;
  std::size_t slash = name.find('/');
  out += "name: ";
  out += name.substr(0, slash);
  out += '\n';
  while (slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
    slash = name.find('/');
    out += "  /";
    out += name.substr(0, slash);
    out += '\n';
  }
  out += "source: ";
  write_display(out, t.source);
  out += '\n';
}

std::uint64_t npu_stored_size(const Tensor& t) {
  std::uint64_t n = 0;
  record::for_each_field(
      t, [&](std::string_view, const auto& f) { n = checked_add(n, stored::stored_size(f)); });
  return n;
}

void npu_stored_write(stored::Writer& w, const Tensor& t) {
  record::for_each_field(t, [&](std::string_view, const auto& f) { stored::write(w, f); });
}

void npu_stored_read(stored::Reader& r, Tensor& t) {
  stored::read(r, t.shape);
  stored::read(r, t.element_type);
  stored::read(r, t.buffer);
  stored::read(r, t.name);
  stored::read(r, t.source);
  stored::read(r, t.buffer_type);
}

}  // namespace npu
