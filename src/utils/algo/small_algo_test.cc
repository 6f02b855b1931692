#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/algo/binary_search.h"
#include "utils/algo/chunks.h"
#include "utils/core/testing.h"

using npu::testing::panic_message;

namespace npu::utils {
namespace {

TEST(BinarySearch, LastValueThatHolds) {
  int calls = 0;
  EXPECT_EQ(binary_search(0, 1, [&](std::uint64_t) { return ++calls, true; }), 0u);
  EXPECT_EQ(calls, 0);
  std::vector<std::uint64_t> seen;
  EXPECT_EQ(binary_search(0, 10, [&](std::uint64_t x) { return seen.push_back(x), x <= 6; }), 6u);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{5, 7, 6}));
  EXPECT_EQ(binary_search(0, 10, [](std::uint64_t) { return false; }), 0u);
  EXPECT_EQ(binary_search(0, 10, [](std::uint64_t) { return true; }), 9u);
  EXPECT_EQ(
      panic_message([] { binary_search(~0ull - 4, ~0ull, [](std::uint64_t) { return true; }); }),
      "attempt to add with overflow");
}

struct Slices : ::testing::Test {
  std::vector<std::uint8_t> a{'a', 'b', 'c', 'd'}, b{'e', 'f', 'g', 'h'}, c{'i', 'j', 'k', 'l'};
  std::vector<std::span<std::uint8_t>> mutable_slices() { return {a, b, c}; }
  std::vector<std::span<const std::uint8_t>> slices() { return {a, b, c}; }
  static std::vector<std::uint8_t> bytes(std::string s) { return {s.begin(), s.end()}; }
};

TEST_F(Slices, Gather) {
  EXPECT_EQ(gather_chunks(slices(), 0, 1, 6, 3, 1), bytes("bcfgjk"));
  EXPECT_EQ(gather_chunks(slices(), 0, 0, 4, 2, 2), bytes("abij"));
  EXPECT_EQ(panic_message([&] { gather_chunks(slices(), 0, 0, 4, 0, 1); }),
            "attempt to calculate the remainder with a divisor of zero");
  EXPECT_EQ(panic_message([&] { gather_chunks(slices(), 0, 0, 7, 2, 1); }),
            "assertion failed: checked_rem(total, count) == 0");
  EXPECT_EQ(panic_message([&] { gather_chunks(slices(), 1, 0, 4, 2, 2); }),
            "index out of bounds: the len is 3 but the index is 3");
  EXPECT_EQ(panic_message([&] { gather_chunks(slices(), 0, 3, 6, 3, 1); }),
            "range end index 5 out of range for slice of length 4");
  // Even empty chunks need their slices to exist.
  EXPECT_EQ(panic_message([&] { gather_chunks(slices(), 0, 5, 0, 1, 1); }),
            "range end index 5 out of range for slice of length 4");
}

TEST_F(Slices, ScatterIsTheInverse) {
  scatter_chunks(mutable_slices(), 0, 0, 0, {});
  auto source = bytes("wxyz");
  scatter_chunks(mutable_slices(), 1, 2, 2, source);
  EXPECT_EQ(a, bytes("abcd"));
  EXPECT_EQ(b, bytes("efwx"));
  EXPECT_EQ(c, bytes("ijyz"));

  auto image = bytes("ABCDEF");
  scatter_chunks(mutable_slices(), 0, 1, 3, image);
  EXPECT_EQ(gather_chunks(slices(), 0, 1, 6, 3, 1), image);
  EXPECT_EQ(panic_message([&] { scatter_chunks(mutable_slices(), 2, 0, 2, source); }),
            "index out of bounds: the len is 3 but the index is 3");
}

}  // namespace
}  // namespace npu::utils
