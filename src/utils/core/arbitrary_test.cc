#include "utils/core/arbitrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "utils/core/box.h"
#include "utils/core/record.h"

namespace npu::testing {
namespace {

enum class Colour { Red, Green, Blue };
NPU_ENUM(Colour, Red, Green, Blue)

struct Leaf {
  std::int32_t value = 0;
  NPU_TUPLE(Leaf, value)
};
struct Node;
// An expression tree: leaves, and nodes holding further trees.
struct Tree {
  std::variant<Leaf, Box<Node>> inner;
  NPU_TRANSPARENT(Tree, inner)
};
struct Node {
  std::vector<Tree> children;
  std::optional<Colour> colour;
  NPU_RECORD(Node, children, colour)
};

struct Everything {
  bool flag = false;
  std::uint8_t byte = 0;
  std::int64_t wide = 0;
  double real = 0;
  float single = 0;
  std::string text;
  std::vector<std::uint16_t> numbers;
  std::map<std::uint32_t, std::string> names;
  std::unordered_map<std::string, std::int8_t> hashed;
  std::set<std::int16_t> members;
  std::array<Colour, 3> colours{};
  std::pair<std::uint64_t, bool> pair;
  Tree tree;
  NPU_RECORD(Everything, flag, byte, wide, real, single, text, numbers, names, hashed, members,
             colours, pair, tree)
};

TEST(Arbitrary, ValuesOfEveryStoredShapeRoundTrip) {
  Arbitrary a(7);
  EXPECT_TRUE(round_trips<Everything>(a, 200));
  EXPECT_TRUE(round_trips<Tree>(a, 200));
}

TEST(Arbitrary, TheSameSeedGivesTheSameValues) {
  Arbitrary a(42), b(42);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(stored::encode(a.make<Everything>()), stored::encode(b.make<Everything>()));
}

TEST(Arbitrary, RecursiveRecordsEndAtTheDepthLimit) {
  Arbitrary a(3, 2);
  for (int i = 0; i < 100; ++i) {
    Tree t = a.make<Tree>();
    if (auto* n = std::get_if<Box<Node>>(&t.inner)) {
      for (const Tree& c : (*n)->children) {
        if (auto* m = std::get_if<Box<Node>>(&c.inner)) {
          EXPECT_TRUE((*m)->children.empty());
        }
      }
    }
  }
}

TEST(Arbitrary, DamagedInputReadsAsValuesOrErrors) {
  Arbitrary a(11);
  std::size_t values = read_damaged<Everything>(a, 20000);
  // Some damage leaves a readable value (a flipped byte inside a number), most does not.
  EXPECT_GT(values, 0u);
  EXPECT_LT(values, 20000u);
  read_damaged<Tree>(a, 20000);
}

}  // namespace
}  // namespace npu::testing
