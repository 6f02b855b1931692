#include "utils/core/record.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "utils/core/box.h"
#include "utils/core/hash.h"
#include "utils/core/text.h"

namespace npu::record_test {

struct TensorIndex {
  uint64_t value = 0;
  NPU_TUPLE(TensorIndex, value)
};

struct QuantizationParameter {
  double min = 0;
  double max = 0;
  NPU_RECORD(QuantizationParameter, min, max)
};

enum class Color { Red, Green, Blue };
NPU_ENUM(Color, Red, Green, Blue)

struct Empty {
  NPU_RECORD(Empty)
};

struct Label {
  std::string name;
  NPU_TUPLE(Label, name)
};
struct LabelStride {
  std::string name;
  int64_t stride = 0;
  NPU_RECORD(LabelStride, name, stride)
};
struct NoTag {
  NPU_RECORD_NAMED(NoTag, "None")
};

struct AxisTag {
  std::variant<NoTag, Label, LabelStride> value;
  NPU_TRANSPARENT(AxisTag, value)
};

struct Sample {
  std::vector<uint32_t> sizes;
  std::optional<TensorIndex> index;
  std::optional<int> absent;
  std::string name;
  Color color = Color::Red;
  std::vector<AxisTag> tags;
  std::map<int, std::vector<QuantizationParameter>> params;
  std::unordered_set<int> ids;
  std::tuple<int, bool> pair;
  Box<Empty> boxed;
  NPU_RECORD(Sample, sizes, index, absent, name, color, tags, params, ids, pair, boxed)
};

Sample sample() {
  Sample s;
  s.sizes = {2, 3};
  s.index = TensorIndex{3};
  s.name = "a \"b\"\n";
  s.color = Color::Blue;
  s.tags = {AxisTag{NoTag{}}, AxisTag{Label{"N"}}, AxisTag{LabelStride{"C", -2}}};
  s.params = {{1, {{0.0, 1.0}}}, {0, {}}};
  s.ids = {30, 10, 20};
  s.pair = {-1, true};
  return s;
}

TEST(Record, DebugTextTakesTheQuotedForm) {
  EXPECT_EQ(to_debug(TensorIndex{3}), "TensorIndex(3)");
  EXPECT_EQ(to_debug(QuantizationParameter{0.0, 1.0}),
            "QuantizationParameter { min: 0.0, max: 1.0 }");
  EXPECT_EQ(to_debug(std::vector{QuantizationParameter{-0.5, 1e-5}}),
            "[QuantizationParameter { min: -0.5, max: 1e-5 }]");
  EXPECT_EQ(to_debug(Empty{}), "Empty");
  EXPECT_EQ(to_debug(Color::Green), "Green");
  EXPECT_EQ(to_display(Color::Green), "Green");
  EXPECT_EQ(to_debug(sample()),
            "Sample { sizes: [2, 3], index: Some(TensorIndex(3)), absent: None, "
            "name: \"a \\\"b\\\"\\n\", color: Blue, "
            "tags: [None, Label(\"N\"), LabelStride { name: \"C\", stride: -2 }], "
            "params: {0: [], 1: [QuantizationParameter { min: 0.0, max: 1.0 }]}, "
            "ids: {10, 20, 30}, pair: (-1, true), boxed: Empty }");
  EXPECT_EQ(fmt::format("axis({}) not found", dbg(std::optional<int>{})), "axis(None) not found");
  EXPECT_EQ(fmt::format("scale {}", disp(1e20)), "scale 100000000000000000000");
}

struct Compare {
  int operator_ = 0;
  NPU_RECORD(Compare, operator_)
};

TEST(Record, KeywordFieldDropsItsTrailingUnderscore) {
  EXPECT_EQ(to_debug(Compare{2}), "Compare { operator: 2 }");
}

TEST(Record, EqualityAndHashFollowTheFields) {
  Sample a = sample();
  Sample b = sample();
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash_value(a), hash_value(b));
  b.tags[2] = AxisTag{LabelStride{"C", -3}};
  EXPECT_NE(a, b);
  EXPECT_NE(hash_value(a), hash_value(b));

  // Hash containers hash alike whatever their insertion order.
  std::unordered_set<int> x{1, 2, 3, 4, 5}, y{5, 4, 3, 2, 1};
  EXPECT_EQ(hash_value(x), hash_value(y));

  std::unordered_map<TensorIndex, int, Hash> by_index{{TensorIndex{1}, 10}, {TensorIndex{2}, 20}};
  EXPECT_EQ(by_index.at(TensorIndex{2}), 20);
}

TEST(Record, EnumTableNamesEveryVariant) {
  static_assert(record::enum_count<Color> == 3);
  static_assert(record::enum_name(Color::Blue) == "Blue");
  static_assert(record::field_count<Sample> == 10);
}

}  // namespace npu::record_test
