#include "utils/core/lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "utils/core/hash.h"

namespace npu::utils {
namespace {

struct TensorIndex {
  std::uint64_t value = 0;
  NPU_TUPLE(TensorIndex, value)
};

TEST(Lookup, TryGet) {
  std::unordered_map<TensorIndex, std::string, Hash> tensors{{TensorIndex{3}, "t3"}};
  EXPECT_EQ(**try_get(tensors, TensorIndex{3}), "t3");
  EXPECT_EQ(try_get(tensors, TensorIndex{12}).error().display(),
            "no element exists for TensorIndex(12)");
  std::unordered_map<TensorIndex, std::string, Hash> empty;
  EXPECT_EQ(try_get(empty, TensorIndex{0}).error().display(),
            "no element exists for TensorIndex(0)");

  **try_get_mut(tensors, TensorIndex{3}) = "changed";
  EXPECT_EQ(tensors.at(TensorIndex{3}), "changed");

  std::map<std::uint64_t, int> plain{{1, 10}};
  EXPECT_EQ(try_get(plain, std::uint64_t{3}).error().display(), "no element exists for 3");
}

TEST(Lookup, TryIndex) {
  std::vector<std::string> list{"a", "b", "c", "d"};
  EXPECT_EQ(**try_index(list, TensorIndex{3}), "d");
  EXPECT_EQ(try_index(list, TensorIndex{4}).error().display(),
            "index out of bounds: the len is 4 but the index is TensorIndex(4)");
  EXPECT_EQ(try_index(std::vector<int>{}, TensorIndex{0}).error().display(),
            "index out of bounds: the len is 0 but the index is TensorIndex(0)");

  std::span<std::string> slice(list);
  **try_index(slice, std::size_t{1}) = "B";
  EXPECT_EQ(list[1], "B");
  const std::vector<std::string>& cref = list;
  static_assert(std::is_same_v<decltype(try_index(cref, 0))::value_type, const std::string*>);
  EXPECT_EQ(try_index(cref, -1).error().display(),
            "index out of bounds: the len is 4 but the index is -1");
}

}  // namespace
}  // namespace npu::utils
