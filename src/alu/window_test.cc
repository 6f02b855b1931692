#include "alu/window.h"

#include <gtest/gtest.h>

#include <tuple>

#include "utils/core/error.h"

namespace npu::alu {
namespace {

void expect_panic(auto&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no panic, expected: " << message;
  } catch (const Panic& p) {
    EXPECT_EQ(p.message(), message);
  }
}

TEST(Window, OutputSizes) {
  // input, kernel, stride, dilation -> positions
  const std::tuple<uint64_t, uint64_t, uint64_t, uint64_t, uint64_t> cases[] = {
      {5, 3, 1, 1, 3},     {5, 3, 2, 1, 2},  {6, 3, 2, 1, 2},  {7, 3, 1, 2, 3},
      {224, 7, 2, 1, 109}, {3, 3, 10, 1, 1}, {4, 3, 10, 1, 1}, {5, 3, 3, 0, 2},
  };
  for (auto [input, kernel, stride, dilation, out] : cases)
    EXPECT_EQ(sliding_window_output_size(input, kernel, stride, dilation), out)
        << input << " " << kernel << " " << stride << " " << dilation;
}

TEST(Window, InputSizes) {
  EXPECT_EQ(sliding_window_input_size(2, 3, 2, 1), (std::pair<uint64_t, uint64_t>(5, 6)));
  EXPECT_EQ(sliding_window_input_size(1, 3, 1, 1), (std::pair<uint64_t, uint64_t>(3, 3)));
  EXPECT_EQ(sliding_window_input_size(1, 1, 5, 1), (std::pair<uint64_t, uint64_t>(1, 5)));
}

TEST(Window, StopsWithTheirMessages) {
  expect_panic([] { sliding_window_output_size(0, 3, 1, 1); }, "input(0) >= kernel(3)");
  expect_panic([] { sliding_window_output_size(4, 3, 1, 2); }, "input(4) >= kernel(5)");
  expect_panic([] { sliding_window_output_size(4, 0, 1, 1); }, "kernel(0) > 0");
  expect_panic([] { sliding_window_output_size(4, 3, 0, 1); }, "attempt to subtract with overflow");
  expect_panic([] { sliding_window_input_size(0, 3, 1, 1); }, "output should be greater than 0");
  expect_panic([] { sliding_window_input_size(1, 0, 0, 1); }, "assertion failed: stride >= 1");
}

}  // namespace
}  // namespace npu::alu
