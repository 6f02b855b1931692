#include "ir/calibration/qparam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

TEST(Qparam, ReadsBothForms) {
  const Qparam channels{0, {{-1.0, 1.0}, {0.0, 2.5}}};
  struct Case {
    std::string yaml;
    Qparam expected;
  };
  std::vector<Case> cases = {
      {"axis: 0\nranges: [[-1, 1], [0, 2.5]]", channels},
      {"ranges: [[-1.0, 1.0], [0.0, 2.5]]\naxis: 0", channels},
      {"[0, [[-1, 1], [0, 2.5]]]", channels},
      {"{axis: 0, ranges: [[-1, 1], [0, 2.5]], note: [1, {x: y}]}", channels},
      {"ranges: [[-1, 1]]", Qparam{std::nullopt, {{-1.0, 1.0}}}},
      {"axis: ~\nranges: [[-1, 1]]", Qparam{std::nullopt, {{-1.0, 1.0}}}},
      {"axis: null\nranges: [[-1, 1]]", Qparam{std::nullopt, {{-1.0, 1.0}}}},
      {"axis: !!null\nranges: [[-1, 1]]", Qparam{std::nullopt, {{-1.0, 1.0}}}},
      {"[~, [[-1, 1]]]", Qparam{std::nullopt, {{-1.0, 1.0}}}},
      {"axis: -1\nranges: []", Qparam{-1, {}}},
      {"r: &r [[-1, 1], [0, 2.5]]\nranges: *r\naxis: 0", channels},
  };
  for (const Case& c : cases) {
    auto q = parse_qparam(c.yaml);
    ASSERT_TRUE(q) << c.yaml << ": " << q.error().display();
    EXPECT_EQ(*q, c.expected) << c.yaml;
  }
  EXPECT_EQ(to_debug(channels), "Qparam { axis: Some(0), ranges: [(-1.0, 1.0), (0.0, 2.5)] }");
}

TEST(Qparam, ReadErrors) {
  struct Case {
    std::string yaml;
    std::string message;
  };
  std::vector<Case> cases = {
      {"axis: 0", "missing field `ranges`"},
      {"axis: 0\naxis: 1\nranges: []", "duplicate field `axis`"},
      {"ranges: []\nranges: []", "duplicate field `ranges`"},
      {"[]", "invalid length 0, expected struct Qparam with 2 elements"},
      {"[0]", "invalid length 1, expected struct Qparam with 2 elements"},
      {"[0, [], 1]", "invalid length 3, expected sequence of 2 elements"},
      {"ranges: [[0, 1, 2]]", "invalid length 3, expected sequence of 2 elements"},
      {"ranges: [[0]]", "invalid length 1, expected a tuple of size 2"},
      {"axis: x\nranges: []", "invalid type: string \"x\", expected i64"},
      {"axis: 1.5\nranges: []", "invalid type: floating point `1.5`, expected i64"},
      {"axis: !!null 5\nranges: []", "invalid type: integer `5`, expected i64"},
      {"ranges: {a: 1}", "invalid type: map, expected a sequence"},
      {"ranges: [[a, 1]]", "invalid type: string \"a\", expected f64"},
      {"ranges: [['1', 2]]", "invalid type: string \"1\", expected f64"},
      {"5", "invalid type: integer `5`, expected struct Qparam"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    EXPECT_ERROR(parse_qparam(c.yaml), c.message);
  }
}

TEST(Qparam, MetadataMaps) {
  const std::string text = "input: [-1.5, 2]\nconv: {axis: 0, ranges: [[-1, 1], [0, 4]]}\n";
  // The whole text is no mapping of plain pairs, so it reads as one of Qparams...
  EXPECT_FALSE(parse_min_max_map(text));
  auto pairs = parse_min_max_map("input: [-1.5, 2]\nout: [0, 1]\n");
  ASSERT_TRUE(pairs) << pairs.error().display();
  EXPECT_EQ(*pairs, (std::map<std::string, MinMax>{{"input", {-1.5, 2.0}}, {"out", {0.0, 1.0}}}));
  // ...where a plain pair would be the sequence form, of an axis and ranges.
  EXPECT_ERROR(parse_qparam_map(text), "invalid type: floating point `-1.5`, expected i64");
  auto qparams = parse_qparam_map("conv: {axis: 0, ranges: [[-1, 1], [0, 4]]}\nfc: [~, [[0, 1]]]");
  ASSERT_TRUE(qparams) << qparams.error().display();
  EXPECT_EQ(*qparams, (std::map<std::string, Qparam>{{"conv", Qparam{0, {{-1, 1}, {0, 4}}}},
                                                     {"fc", Qparam{std::nullopt, {{0, 1}}}}}));
  EXPECT_ERROR(parse_min_max_map("[1, 2]"), "invalid type: sequence, expected a map");
}

// Each alias repeats the whole value it names: a few kilobytes of text can
// stand for billions of numbers. The read stops once it has visited more
// nodes than the text holds plus a fixed allowance.
TEST(Qparam, AliasExpansionIsBounded) {
  std::string ranges = "[";
  for (int i = 0; i < 2000; ++i) ranges += i == 0 ? "[0, 1]" : ",[0, 1]";
  ranges += "]";
  std::string text = "t0: &q {axis: 0, ranges: " + ranges + "}\n";
  for (int i = 1; i < 400; ++i) text += "t" + std::to_string(i) + ": *q\n";
  EXPECT_LT(text.size(), 20'000u);
  EXPECT_ERROR(parse_qparam_map(text), "YAML aliases expand to more than " +
                                           std::to_string(text.size() + kYamlAliasAllowance) +
                                           " nodes");

  std::string pairs = "a: &p [0, 1]\n";
  for (int i = 0; i < 50'000; ++i) pairs += "b" + std::to_string(i) + ": *p\n";
  EXPECT_TRUE(parse_min_max_map(pairs));  // aliases within the allowance read as usual
}

}  // namespace
}  // namespace npu::ir
