#include "ir_common/tensor_uid.h"

#include <gtest/gtest.h>

#include <set>

#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu {
namespace {

TEST(TensorUid, ReadsText) {
  const std::pair<const char*, TensorUid> rows[] = {
      {"(0, 7)", TensorUid::Tflite{0, 7}},
      {"(0,7)", TensorUid::Tflite{0, 7}},
      {"(0,\t 7)", TensorUid::Tflite{0, 7}},
      {"out(1, 2)x", TensorUid::Tflite{1, 2}},
      {"(conv1, 2)", TensorUid::PyTorch{"conv1", 2}},
      {"(conv_1,\u3000 2)", TensorUid::PyTorch{"conv_1", 2}},  // ideographic space
      {"(свёртка, 2)", TensorUid::PyTorch{"свёртка", 2}},
      {"input_1", TensorUid::Onnx{"input_1"}},
      {"(a b)", TensorUid::Onnx{"(a b)"}},
      {"", TensorUid::Onnx{""}},
  };
  for (const auto& [text, uid] : rows) {
    EXPECT_EQ(TensorUid::from_str(text).value(), uid) << text;
  }
  const std::pair<const char*, const char*> errors[] = {
      {"(12, x)", "fail to parse tensor from (12, x)"},  // no second try as PyTorch
      {"(, 3)", "fail to parse subgraph from (, 3)"},
      {"(conv1, x)", "fail to parse index from (conv1, x)"},
      {"(1, 99999999999999999999)", "fail to parse tensor from (1, 99999999999999999999)"},
  };
  for (const auto& [text, message] : errors) {
    EXPECT_EQ(TensorUid::from_str(text).error().message(), message);
  }
}

TEST(TensorUid, TextForms) {
  EXPECT_EQ(to_display(TensorUid(TensorUid::Tflite{0, 7})), "(0, 7)");
  EXPECT_EQ(to_display(TensorUid(TensorUid::PyTorch{"conv1", 2})), "(conv1, 2)");
  EXPECT_EQ(to_display(TensorUid(TensorUid::Onnx{"x"})), "x");
  EXPECT_EQ(to_debug(TensorUid(TensorUid::Tflite{0, 7})), "Tflite { subgraph: 0, tensor: 7 }");
  EXPECT_EQ(to_debug(TensorUid(TensorUid::PyTorch{"n", 1})), "PyTorch { node: \"n\", index: 1 }");
  TensorUid uid = TensorUid::PyTorch{"conv1", 2};
  EXPECT_EQ(stored::decode<TensorUid>(stored::encode(uid)).value(), uid);
  EXPECT_EQ(stored::encode(uid)[0], 2);  // variant index
}

// Text that would read back as another identifier is refused, not misread.
TEST(TensorUid, TextThatReadsBackDifferentlyIsRefused) {
  EXPECT_EQ(TensorUid(TensorUid::Tflite{0, 7}).to_text().value(), "(0, 7)");
  EXPECT_EQ(TensorUid(TensorUid::PyTorch{"conv1", 2}).to_text().value(), "(conv1, 2)");
  EXPECT_EQ(TensorUid(TensorUid::Onnx{"input_1"}).to_text().value(), "input_1");
  EXPECT_EQ(TensorUid(TensorUid::PyTorch{"12", 3}).to_text().error().message(),
            "tensor identifier PyTorch { node: \"12\", index: 3 } has no text form: (12, 3) does "
            "not read back as it");
  EXPECT_FALSE(TensorUid(TensorUid::Onnx{"out(1, 2)"}).to_text());
  EXPECT_FALSE(TensorUid(TensorUid::Onnx{"(12, x)"}).to_text());
  EXPECT_FALSE(TensorUid(TensorUid::PyTorch{"a b", 3}).to_text());
}

TEST(TensorUid, OrderedForSets) {
  std::set<TensorUid> set = {TensorUid::PyTorch{"a", 1}, TensorUid::Onnx{"b"},
                             TensorUid::Tflite{0, 1}, TensorUid::Onnx{"a"}};
  EXPECT_EQ(to_debug(std::vector<TensorUid>(set.begin(), set.end())),
            "[Onnx { name: \"a\" }, Onnx { name: \"b\" }, Tflite { subgraph: 0, tensor: 1 }, "
            "PyTorch { node: \"a\", index: 1 }]");
}

}  // namespace
}  // namespace npu
