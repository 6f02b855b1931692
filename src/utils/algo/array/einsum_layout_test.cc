#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "utils/algo/array/einsum.h"
#include "utils/core/checked.h"

namespace npu::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using U = std::vector<std::uint64_t>;
using Pairs = std::vector<LabelLength>;

TEST(LabeledArray, ToLabelOrderTables) {
  std::vector<int> memory(6);
  auto fresh = [&] { return LabeledArray<int>(NdView<int>::from_slice(memory, {2, 3}), {0, 1}); };
  struct Case {
    Pairs target;
    U shape;
    std::vector<std::int64_t> strides;
    U labels;
  };
  for (const Case& c :
       std::vector<Case>{{{{1, 3}, {0, 2}}, {3, 2}, {1, 3}, {1, 0}},
                         {{{2, 4}, {0, 2}, {1, 3}}, {4, 2, 3}, {0, 3, 1}, {2, 0, 1}},
                         {{{0, 2}, {1, 3}}, {2, 3}, {3, 1}, {0, 1}}}) {
    LabeledArray<int> l = fresh();
    l.to_label_order(c.target);
    EXPECT_THAT(l.view.shape(), ::testing::ElementsAreArray(c.shape));
    EXPECT_THAT(l.view.strides(), ::testing::ElementsAreArray(c.strides));
    EXPECT_EQ(l.labels, c.labels);
    EXPECT_EQ(l.view.data(), memory.data());
  }
  struct Failure {
    Pairs target;
    const char* message;
  };
  for (const Failure& f : std::vector<Failure>{
           {{{0, 2}}, "invalid permutation from: [0, 1], to [0]"},
           {{{0, 2}, {0, 2}, {1, 3}}, "invalid permutation from: [0, 1], to [0, 0, 1]"},
           {{{2, 4}}, "invalid permutation from: [0, 1, 2], to [2]"},
           {{{0, 5}, {1, 3}}, "label 0 has length 2 but the target order gives it length 5"}}) {
    LabeledArray<int> l = fresh();
    EXPECT_THAT([&] { l.to_label_order(f.target); }, ThrowsMessage<Panic>(StrEq(f.message)));
    // A failed alignment leaves the array as it was.
    EXPECT_THAT(l.view.shape(), ElementsAre(2, 3));
    EXPECT_EQ(l.labels, (U{0, 1}));
  }
  int one = 3;
  LabeledArray<int> scalar(
      NdView<int>::from_slice(std::span<const int>(&one, 1), std::span<const std::uint64_t>()), {});
  scalar.to_label_order(Pairs{{4, 6}});
  EXPECT_EQ(scalar.view.to_vec(), (std::vector<int>(6, 3)));
  EXPECT_THAT(scalar.view.strides(), ElementsAre(0));
}

TEST(ChunkShapes, SplitsAtTheBound) {
  ChunkShapes c = chunk_shapes(U{2, 3, 4}, U{5}, 6);
  EXPECT_EQ(c.grid, (U{2, 3, 4, 1}));
  EXPECT_EQ(c.result_block, (U{1, 1, 4, 1}));
  EXPECT_EQ(c.operand_block, (U{1, 1, 4, 5}));
  ChunkShapes m = chunk_shapes(U{2, 3}, U{5, 6}, ~std::uint64_t{0});
  EXPECT_EQ(m.grid, (U{2, 3, 1, 1}));
  EXPECT_EQ(m.result_block, (U{1, 1, 1, 1}));
  EXPECT_EQ(m.operand_block, (U{1, 1, 5, 6}));
  const std::uint64_t big = std::uint64_t{1} << 40;
  EXPECT_THAT(
      [&] {
        chunk_shapes(U{big, big}, U{}, ~std::uint64_t{0});
      },
      ThrowsMessage<Panic>(StrEq("attempt to multiply with overflow")));
}

}  // namespace
}  // namespace npu::utils
