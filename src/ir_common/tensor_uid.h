#pragma once
// The identifier of a tensor in the model a graph was imported from: an ONNX
// tensor by name, a TensorFlow Lite tensor by (subgraph, tensor), a PyTorch
// tensor by (node, output index).
//
// Text form: the name itself, "(0, 7)" or "(conv1, 2)". Reading text tries
// "(digits, word)" first (TensorFlow Lite), then "(word, word)" (PyTorch),
// each anywhere in the text; any other text is an ONNX name.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

namespace tensor_uid {
struct Onnx {
  std::string name;
  NPU_RECORD(Onnx, name)
  friend auto operator<=>(const Onnx&, const Onnx&) = default;
};
struct Tflite {
  std::uint64_t subgraph = 0;
  std::uint64_t tensor = 0;
  NPU_RECORD(Tflite, subgraph, tensor)
  friend auto operator<=>(const Tflite&, const Tflite&) = default;
};
struct PyTorch {
  std::string node;
  std::uint64_t index = 0;
  NPU_RECORD(PyTorch, node, index)
  friend auto operator<=>(const PyTorch&, const PyTorch&) = default;
};
}  // namespace tensor_uid

struct TensorUid {
  using Onnx = tensor_uid::Onnx;
  using Tflite = tensor_uid::Tflite;
  using PyTorch = tensor_uid::PyTorch;
  using Variant = std::variant<Onnx, Tflite, PyTorch>;

  Variant value;
  NPU_TRANSPARENT(TensorUid, value)

  TensorUid() = default;
  TensorUid(Onnx v) : value(std::move(v)) {}     // NOLINT: implicit on purpose
  TensorUid(Tflite v) : value(std::move(v)) {}   // NOLINT: implicit on purpose
  TensorUid(PyTorch v) : value(std::move(v)) {}  // NOLINT: implicit on purpose

  // The identifier a text stands for, or "fail to parse ... from <text>".
  static Result<TensorUid> from_str(std::string_view text);

  // The text form for text that is read back (stored metadata): refused when
  // it would not read back as this identifier (a PyTorch node of digits only
  // reads as TensorFlow Lite numbers, an ONNX name holding "(1, 2)" likewise).
  Result<std::string> to_text() const;

  friend auto operator<=>(const TensorUid& a, const TensorUid& b) { return a.value <=> b.value; }
};

// The text form (for reports; `to_text` for text that is read back).
void npu_display(std::string& out, const TensorUid& uid);

}  // namespace npu
