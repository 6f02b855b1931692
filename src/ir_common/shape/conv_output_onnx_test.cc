// Output sizes of convolution, transposed convolution and max pooling checked
// against the shapes that ONNX's own node tests expect. The models are read at
// test time with a small reader of the protobuf wire format.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir_common/shape/labeled_shape.h"
#include "utils/core/testing.h"

namespace npu {
namespace {

using U = std::vector<uint64_t>;

// One field of a protobuf message: its number and its varint or bytes value.
struct Field {
  uint32_t number = 0;
  uint64_t varint = 0;
  std::string_view bytes;
};

std::vector<Field> parse(std::string_view b) {
  std::vector<Field> out;
  size_t i = 0;
  auto varint = [&]() {
    uint64_t r = 0;
    for (int shift = 0; i < b.size(); shift += 7) {
      auto x = static_cast<uint8_t>(b[i++]);
      r |= uint64_t{x & 0x7fu} << shift;
      if (x < 0x80) break;
    }
    return r;
  };
  while (i < b.size()) {
    uint64_t key = varint();
    Field f;
    f.number = static_cast<uint32_t>(key >> 3);
    switch (key & 7) {
      case 0:
        f.varint = varint();
        break;
      case 1:
        i += 8;
        break;
      case 5:
        i += 4;
        break;
      case 2: {
        uint64_t n = varint();
        f.bytes = b.substr(i, n);
        i += n;
        break;
      }
      default:
        ADD_FAILURE() << "unexpected wire type";
        return out;
    }
    out.push_back(f);
  }
  return out;
}

std::vector<std::string_view> all(std::string_view msg, uint32_t number) {
  std::vector<std::string_view> out;
  for (const Field& f : parse(msg))
    if (f.number == number) out.push_back(f.bytes);
  return out;
}

// Repeated int64 values, packed or not.
std::vector<int64_t> ints(std::string_view msg, uint32_t number) {
  std::vector<int64_t> out;
  for (const Field& f : parse(msg)) {
    if (f.number != number) continue;
    if (f.bytes.empty()) {
      out.push_back(static_cast<int64_t>(f.varint));
    } else {
      std::string packed(f.bytes);
      size_t i = 0;
      while (i < packed.size()) {
        uint64_t r = 0;
        for (int shift = 0;; shift += 7) {
          auto x = static_cast<uint8_t>(packed[i++]);
          r |= uint64_t{x & 0x7fu} << shift;
          if (x < 0x80) break;
        }
        out.push_back(static_cast<int64_t>(r));
      }
    }
  }
  return out;
}

struct Model {
  std::string op;
  std::map<std::string, std::vector<int64_t>> int_attrs;
  std::map<std::string, std::string> text_attrs;
  std::map<std::string, U> shapes;  // graph inputs, outputs and initializers
  std::vector<std::string> inputs, outputs;
};

std::optional<Model> read_model(const std::filesystem::path& path) {
  std::string data = testing::read_file(path);
  auto graphs = all(data, 7);
  if (graphs.size() != 1) return std::nullopt;
  std::string_view graph = graphs[0];
  auto nodes = all(graph, 1);
  if (nodes.size() != 1) return std::nullopt;
  Model m;
  for (const Field& f : parse(nodes[0])) {
    if (f.number == 1) m.inputs.emplace_back(f.bytes);
    if (f.number == 2) m.outputs.emplace_back(f.bytes);
    if (f.number == 4) m.op = f.bytes;
    if (f.number == 5) {
      std::string name(all(f.bytes, 1).at(0));
      auto s = all(f.bytes, 4);
      if (!s.empty()) m.text_attrs[name] = std::string(s[0]);
      auto i = ints(f.bytes, 3);
      auto is = ints(f.bytes, 8);
      m.int_attrs[name] = is.empty() ? i : is;
    }
  }
  for (uint32_t number : {11u, 12u}) {
    for (std::string_view value_info : all(graph, number)) {
      std::string name(all(value_info, 1).at(0));
      U dims;
      for (auto type : all(value_info, 2))
        for (auto tensor : all(type, 1))
          for (auto shape : all(tensor, 2))
            for (auto dim : all(shape, 1))
              dims.push_back(static_cast<uint64_t>(ints(dim, 1).at(0)));
      m.shapes[name] = dims;
    }
  }
  for (std::string_view init : all(graph, 5)) {
    std::string name(all(init, 8).at(0));
    U dims;
    for (int64_t d : ints(init, 1)) dims.push_back(static_cast<uint64_t>(d));
    m.shapes[name] = dims;
  }
  return m;
}

U attr(const Model& m, const std::string& name, U fallback) {
  auto it = m.int_attrs.find(name);
  if (it == m.int_attrs.end()) return fallback;
  return U(it->second.begin(), it->second.end());
}

TEST(ConvOutputShape, AgreesWithTheOnnxNodeTests) {
  std::filesystem::path root = "/usr/share/libonnx-testdata/data/node";
  ASSERT_TRUE(std::filesystem::exists(root))
      << "libonnx-testdata is missing (scripts/setup installs it)";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("test_conv", 0) != 0 && name.rfind("test_maxpool", 0) != 0) continue;
    auto m = read_model(entry.path() / "model.onnx");
    if (!m || (m->op != "Conv" && m->op != "ConvTranspose" && m->op != "MaxPool")) continue;
    auto pad_mode = m->text_attrs.find("auto_pad");
    if (pad_mode != m->text_attrs.end() && pad_mode->second != "NOTSET") continue;
    if (attr(*m, "ceil_mode", {0}) != U{0}) continue;
    if (m->int_attrs.contains("output_shape")) continue;
    U output_padding = attr(*m, "output_padding", {});
    if (std::any_of(output_padding.begin(), output_padding.end(),
                    [](uint64_t p) { return p != 0; }))
      continue;

    const U& x = m->shapes.at(m->inputs.at(0));
    const U& y = m->shapes.at(m->outputs.at(0));
    size_t spatial = x.size() - 2;
    U kernel, w;
    uint64_t channels = x[1];
    if (m->op != "MaxPool") {
      w = m->shapes.at(m->inputs.at(1));
      channels = m->op == "Conv" ? w[0] : w[1] * attr(*m, "group", {1})[0];
      kernel = U(w.begin() + 2, w.end());
    }
    kernel = attr(*m, "kernel_shape", kernel);
    U strides = attr(*m, "strides", U(spatial, 1));
    U dilations = attr(*m, "dilations", U(spatial, 1));
    U pads = attr(*m, "pads", U(2 * spatial, 0));
    SCOPED_TRACE(name);

    U got;
    if (spatial == 2) {
      LabeledShape in = LabeledShape::nchw(x[0], x[1], x[2], x[3]);
      HeightWidth k{kernel[0], kernel[1]}, s{strides[0], strides[1]}, d{dilations[0], dilations[1]};
      Padding p{pads[0], pads[1], pads[2], pads[3]};
      auto out = m->op == "ConvTranspose" ? in.conv_transpose_output_shape(k, channels, s, p, d)
                                          : in.conv_output_shape(k, channels, s, p, d);
      ASSERT_TRUE(out) << out.error().display();
      got = out->axis_size_map.sizes();
    } else {
      std::vector<GeneralPadding> paddings;
      for (size_t i = 0; i < spatial; ++i) paddings.push_back({pads[i], pads[i + spatial]});
      UnlabeledShape in(x);
      got = (m->op == "ConvTranspose"
                 ? in.conv_transpose_output_shape(kernel, channels, strides, paddings, dilations)
                 : in.conv_output_shape(kernel, channels, strides, paddings, dilations))
                .sizes;
    }
    EXPECT_EQ(got, y);
    ++checked;
  }
  // Conv, ConvTranspose and MaxPool cases in 1, 2 and 3 dimensions.
  EXPECT_GE(checked, 15);
}

}  // namespace
}  // namespace npu
