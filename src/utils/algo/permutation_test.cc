#include "utils/algo/permutation.h"

#include <gtest/gtest.h>

#include <list>
#include <ranges>
#include <string>
#include <variant>
#include <vector>

#include "utils/core/text.h"

namespace npu::utils {
namespace {

using Positions = std::vector<std::uint64_t>;
using Seq = std::vector<std::string>;

// Axis tags as the shape code has them: equal when of the same kind with
// equal fields.
struct NoTag {
  NPU_RECORD_NAMED(NoTag, "None")
};
struct Label {
  std::string name;
  NPU_TUPLE(Label, name)
};
struct LabelStride {
  std::string name;
  std::int64_t stride = 0;
  NPU_RECORD(LabelStride, name, stride)
};
struct AxisTag {
  std::variant<NoTag, Label, LabelStride> value;
  NPU_TRANSPARENT(AxisTag, value)
};
struct AxisTagSize {
  AxisTag tag;
  std::uint64_t size = 0;
  NPU_RECORD(AxisTagSize, tag, size)
};

Result<Permutation> sequences(const Seq& from, const Seq& to) {
  return Permutation::from_sequences(from, to);
}
Result<Permutation> matched(const Seq& from, const Seq& to) {
  return Permutation::create(from, to);
}

TEST(Permutation, FromSequences) {
  struct Case {
    Seq from, to;
    Positions expected;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
      {{"a", "b", "c"}, {"c", "a", "b"}, {2, 0, 1}},
      {{"n", "c", "h", "w"}, {"n", "h", "w", "c"}, {0, 2, 3, 1}},
      {{"x", "x", "y"}, {"x", "y", "x"}, {0, 2, 1}},
  };
  for (const auto& c : cases) {
    auto p = sequences(c.from, c.to);
    ASSERT_TRUE(p) << p.error().display();
    EXPECT_EQ(p->positions, c.expected);
  }
}

TEST(Permutation, FromSequencesErrors) {
  struct Case {
    Seq from, to;
    std::string message;
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "z"}, "incompatible sequences"},
      {{"x"}, {"x", "x"}, "incompatible sequences"},
      {{}, {"x"}, "incompatible sequences"},
      {{"a", "b", "c"},
       {"a", "b"},
       "different length of sequences: from_len (3) != "
       "permutation.len() (2)"},
      {{"a", "b", "c"}, {"b", "c"}, "invalid permutation([1, 2])"},
  };
  for (const auto& c : cases) {
    auto p = sequences(c.from, c.to);
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error().display(), c.message);
  }
}

TEST(Permutation, MatchedForm) {
  EXPECT_EQ(matched({}, {})->positions, Positions{});
  EXPECT_EQ(matched({"a", "b", "c"}, {"c", "z", "a", "b"})->positions, (Positions{2, 0, 1}));
  EXPECT_EQ(matched({"a", "b", "c"}, {"b", "a"})->positions, (Positions{1, 0}));
  EXPECT_EQ(matched({"a"}, {"z"})->positions, Positions{});
  EXPECT_EQ(matched({"a", "b"}, {"a", "a", "b"})->positions, (Positions{0, 1}));
  EXPECT_EQ(matched({"a", "b", "c"}, {"c", "a"}).error().display(), "invalid permutation");
}

TEST(Permutation, FromPositions) {
  EXPECT_EQ(Permutation::create(Positions{2, 0, 1})->positions, (Positions{2, 0, 1}));
  EXPECT_TRUE(Permutation::create(Positions{}));
  for (const Positions& bad : {Positions{0, 0, 2}, Positions{0, 3, 1}, Positions{1}}) {
    EXPECT_FALSE(is_permutation(bad));
    EXPECT_EQ(Permutation::create(bad).error().display(), "invalid permutation");
  }
  EXPECT_TRUE(is_permutation(Positions{}));
  EXPECT_EQ(to_debug(Permutation{{2, 0, 1}}), "Permutation([2, 0, 1])");
}

TEST(Permutation, AxisTagEquality) {
  std::vector<AxisTag> from{{Label{"C"}}, {LabelStride{"C", 2}}, {NoTag{}}};
  std::vector<AxisTag> to{{NoTag{}}, {Label{"C"}}, {LabelStride{"C", 2}}};
  EXPECT_EQ(Permutation::from_sequences(from, to)->positions, (Positions{2, 0, 1}));
  // A label and a label with stride of the same text differ, and so do strides.
  EXPECT_FALSE(Permutation::from_sequences(std::vector<AxisTag>{{Label{"C"}}},
                                           std::vector<AxisTag>{{LabelStride{"C", 1}}}));
  EXPECT_FALSE(Permutation::from_sequences(std::vector<AxisTag>{{LabelStride{"C", 1}}},
                                           std::vector<AxisTag>{{LabelStride{"C", 2}}}));

  // The tags of tagged sizes match whatever the sizes, read in place.
  std::vector<AxisTagSize> a{{{Label{"H"}}, 4}, {{Label{"W"}}, 8}};
  std::vector<AxisTagSize> b{{{Label{"W"}}, 1}, {{Label{"H"}}, 2}};
  auto tag = [](const AxisTagSize& s) -> const AxisTag& { return s.tag; };
  EXPECT_EQ(
      Permutation::from_sequences(a | std::views::transform(tag), b | std::views::transform(tag))
          ->positions,
      (Positions{1, 0}));
  // Whole entries compare sizes too.
  EXPECT_FALSE(Permutation::from_sequences(a, b));
  // A sequence that yields values, walked once.
  auto idx = std::views::iota(0u, 3u);
  EXPECT_EQ(Permutation::from_sequences(idx, std::vector<unsigned>{1, 2, 0})->positions,
            (Positions{1, 2, 0}));
}

TEST(Permutation, ApplyInPlace) {
  std::vector<std::string> list{"a", "b", "c"};
  Permutation{{2, 0, 1}}.apply_in_place(list);
  EXPECT_EQ(list, (Seq{"c", "a", "b"}));

  std::vector<int> values{10, 20, 30};
  apply_permutation_in_place(Permutation{{1, 2, 0}}, values);
  EXPECT_EQ(values, (std::vector<int>{20, 30, 10}));

  std::vector<int> empty;
  Permutation{}.apply_in_place(empty);
  std::vector<int> pq{1, 2};
  Permutation{{0, 1}}.apply_in_place(pq);
  EXPECT_EQ(pq, (std::vector<int>{1, 2}));
  Permutation{{1, 0}}.apply_in_place(pq);
  EXPECT_EQ(pq, (std::vector<int>{2, 1}));

  // Moves without copying.
  std::vector<std::unique_ptr<int>> owned;
  for (int i = 0; i < 4; ++i) owned.push_back(std::make_unique<int>(i));
  Permutation{{3, 2, 0, 1}}.apply_in_place(owned);
  EXPECT_EQ(*owned[0], 3);
  EXPECT_EQ(*owned[3], 1);

  std::vector<int> short_list{1, 2};
  try {
    Permutation{{2, 0, 1}}.apply_in_place(short_list);
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "index out of bounds: the len is 2 but the index is 2");
  }
}

TEST(Permutation, AgreesWithFromSequences) {
  // Applying the permutation built from the current labels to the requested
  // labels turns the current labels into the requested ones.
  Seq current{"b", "d", "a", "c", "e"};
  Seq requested{"e", "a", "c", "b", "d"};
  auto p = sequences(current, requested);
  ASSERT_TRUE(p);
  p->apply_in_place(current);
  EXPECT_EQ(current, requested);
}

TEST(Permutation, InverseAndRotation) {
  EXPECT_EQ(Permutation({{2, 0, 1}}).inverse().positions, (Positions{1, 2, 0}));
  EXPECT_EQ(Permutation({{3, 0, 2, 1}}).inverse().inverse().positions, (Positions{3, 0, 2, 1}));
  try {
    (void)Permutation({{0, 5}}).inverse();
    FAIL();
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), "index out of bounds: the len is 2 but the index is 5");
  }

  using R = std::pair<bool, std::size_t>;
  EXPECT_EQ(Permutation({{2, 3, 0, 1}}).as_rotation(), R(true, 2));
  EXPECT_EQ(Permutation({{1, 0}}).as_rotation(), R(true, 1));
  EXPECT_EQ(Permutation({{0, 1, 2}}).as_rotation(), R(true, 0));
  EXPECT_EQ(Permutation({{0}}).as_rotation(), R(true, 0));
  EXPECT_EQ(Permutation({}).as_rotation(), R(true, 0));
  EXPECT_FALSE(Permutation({{0, 2, 1}}).as_rotation().first);
  EXPECT_FALSE(Permutation({{1, 0, 3, 2}}).as_rotation().first);
}

}  // namespace
}  // namespace npu::utils
