// The tensor store of a graph: index order, the next index, lookups.
#include "ir_common/tensor/tensor_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ir_common/testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using Sizes = std::vector<std::uint64_t>;

Tensor named(std::string name) {
  Tensor t(UnlabeledShape(Sizes{1}), ElementType::Float32{});
  t.name = std::move(name);
  return t;
}

std::vector<std::uint64_t> indices(const TensorMap& map) {
  std::vector<std::uint64_t> out;
  for (const auto& [index, tensor] : map) out.push_back(index.value);
  return out;
}

TEST(TensorMap, PushTakesTheGreatestIndexPlusOne) {
  TensorMap map;
  EXPECT_EQ(map.push(named("a")), TensorIndex(0));
  EXPECT_EQ(map.push(named("b")), TensorIndex(1));
  map.inner.inner.emplace(TensorIndex(5), named("f"));
  EXPECT_EQ(map.push(named("g")), TensorIndex(6));
  // A freed top index is handed out again; a freed inner one is not.
  ASSERT_TRUE(map.remove(TensorIndex(6)).has_value());
  EXPECT_EQ(map.push(named("h")), TensorIndex(6));
  EXPECT_EQ(map.remove(TensorIndex(1))->name, "b");
  EXPECT_FALSE(map.remove(TensorIndex(1)).has_value());
  EXPECT_EQ(map.push(named("i")), TensorIndex(7));
  EXPECT_EQ(map.get(TensorIndex(6)).name, "h");
}

TEST(TensorMap, IteratesInIndexOrderNotInsertionOrder) {
  TensorMap map;
  map.inner.inner.emplace(TensorIndex(9), named("nine"));
  map.inner.inner.emplace(TensorIndex(2), named("two"));
  map.push(named("ten"));
  map.remove(TensorIndex(2));
  map.inner.inner.emplace(TensorIndex(4), named("four"));
  EXPECT_EQ(indices(map), (std::vector<std::uint64_t>{4, 9, 10}));
  // Equal contents give equal stored bytes whatever the insertion order.
  TensorMap other;
  other.inner.inner.emplace(TensorIndex(10), named("ten"));
  other.inner.inner.emplace(TensorIndex(4), named("four"));
  other.inner.inner.emplace(TensorIndex(9), named("nine"));
  EXPECT_EQ(map, other);
  EXPECT_EQ(stored::encode(map), stored::encode(other));
  EXPECT_EQ(stored::decode<TensorMap>(stored::encode(map)), map);
}

TEST(TensorMap, MissingIndex) {
  TensorMap map;
  map.push(named("a"));
  EXPECT_ERROR(map.try_get(TensorIndex(17)), "no tensor exists for 17");
  EXPECT_ERROR(map.try_get_mut(TensorIndex(17)), "no tensor exists for 17");
  EXPECT_PANIC(map.get(TensorIndex(17)), "no tensor exists for 17");
  EXPECT_PANIC(map.get_mut(TensorIndex(17)), "no tensor exists for 17");
  EXPECT_EQ(map.size(), 1u);
  unwrap(map.try_get_mut(TensorIndex(0)))->name = "b";
  EXPECT_EQ(unwrap(map.try_get(TensorIndex(0)))->name, "b");
}

TEST(TensorMap, PushPastTheLastIndexStops) {
  TensorMap map;
  map.inner.inner.emplace(TensorIndex(std::numeric_limits<std::uint64_t>::max()), named("last"));
  EXPECT_PANIC(map.push(named("x")), "attempt to add with overflow");
  EXPECT_EQ(map.size(), 1u);
}

TEST(TensorMap, DebugText) {
  TensorMap map;
  Tensor t = named("a");
  map.push(t);
  EXPECT_EQ(to_debug(map),
            "TensorMap { inner: IndexedMap({TensorIndex(0): " + to_debug(t) + "}) }");
  EXPECT_EQ(to_debug(TensorMap()), "TensorMap { inner: IndexedMap({}) }");
}

}  // namespace
}  // namespace npu
