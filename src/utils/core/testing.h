#pragma once
// Expectations on stops and error values, shared by the tests of every module.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "utils/core/error.h"

namespace npu::testing {

// Runs f and answers the message of the panic it stops with, or "<no panic>".
template <typename F>
std::string panic_message(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const Panic& p) {
    return p.message();
  }
  return "<no panic>";
}

// A fresh directory below the system's temporary directory, removed with all
// it holds when the object goes. The path is empty when none could be made.
struct TempDir {
  std::filesystem::path path;

  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "npu_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace npu::testing

// Runs `stmt` and expects it to stop with exactly `expected_text`.
#define EXPECT_PANIC(stmt, expected_text)                          \
  do {                                                             \
    try {                                                          \
      stmt;                                                        \
      ADD_FAILURE() << "no panic, expected: " << (expected_text);  \
    } catch (const ::npu::Panic& npu_panic_) {                     \
      EXPECT_EQ(npu_panic_.message(), std::string(expected_text)); \
    }                                                              \
  } while (0)

// Expects `expr` to be an error value whose message is `expected_text`.
#define EXPECT_ERROR(expr, expected_text)                                   \
  do {                                                                      \
    auto npu_result_ = (expr);                                              \
    if (npu_result_) {                                                      \
      ADD_FAILURE() << "no error, expected: " << (expected_text);           \
    } else {                                                                \
      EXPECT_EQ(npu_result_.error().display(), std::string(expected_text)); \
    }                                                                       \
  } while (0)
