#pragma once
// Error values and panics shared by every module.
//
// Failures a caller can act on are values: `Result<T>` (an `std::expected`
// over the error report `Error`) or an `std::expected` over a typed error enum.
// A broken invariant stops the operation: `panic` throws `Panic` carrying
// exactly the formatted message.
//
// A failed result is passed on in one way only, `NPU_TRY(expr)`: it evaluates
// `expr` (an `std::expected<T, E>`); on failure it returns that error, moved
// and unchanged, from the enclosing function (whose return type is an
// `std::expected<U, E>`), otherwise it is the value, moved out (for
// `std::expected<void, E>` it is a statement):
//
//   Result<Shape> read_shape(const Node& node) {
//     auto dims = NPU_TRY(read_dims(node));       // Result<std::vector<int>>
//     NPU_TRY(check_rank(dims));                  // Result<void>
//     return Shape(std::move(dims));
//   }
//
// Code that does more than pass the error on says so in the open:
// `if (!r) return fail(std::move(r).error().context("reading the shape"));`.
// `NPU_TRY` is a GNU statement expression (g++ and clang): use it as a
// statement of its own or as the whole right-hand side of an initialisation
// or assignment, not inside a larger expression that holds temporaries of its
// own (leaving such an expression early is where compilers differ).

#include <fmt/core.h>

#include <cstdint>
#include <exception>
#include <expected>
#include <memory>
#include <string>
#include <utility>

#include "utils/core/text_formatter.h"

namespace npu {

class Panic : public std::exception {
 public:
  explicit Panic(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Stops the operation with the formatted message.
template <typename... Args>
[[noreturn]] void panic(fmt::format_string<Args...> format, Args&&... args) {
  throw Panic(fmt::format(format, std::forward<Args>(args)...));
}

// Stops the operation with a message built at run time.
[[noreturn]] void panic_with(std::string message);

// The generic stops of a missing value and of a failed result, used where an
// invariant has no message of its own.
[[noreturn]] void panic_missing();
[[noreturn]] void panic_failed(std::string_view detail);
// The stop of a pairwise walk over two sequences that end at different
// places.
[[noreturn]] void panic_unequal_length();

// The stop of an index at or past the end of a sequence of `len` elements:
// "index out of bounds: the len is <len> but the index is <index>".
[[noreturn]] void panic_out_of_bounds(std::uint64_t len, std::uint64_t index);
// Stops with panic_out_of_bounds unless index < len.
inline void check_index(std::uint64_t index, std::uint64_t len) {
  if (index >= len) [[unlikely]]
    panic_out_of_bounds(len, index);
}

// Checks a condition that must hold; `assertion failed: <text>` otherwise.
#define NPU_ASSERT(cond)                             \
  do {                                               \
    if (!(cond)) [[unlikely]]                        \
      ::npu::panic_with("assertion failed: " #cond); \
  } while (0)

// An error report: a message and an optional chain of causes.
class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Error cause)
      : message_(std::move(message)), cause_(std::make_shared<const Error>(std::move(cause))) {}

  template <typename... Args>
  static Error format(fmt::format_string<Args...> format, Args&&... args) {
    return Error(fmt::format(format, std::forward<Args>(args)...));
  }

  // A new report whose message is `message` and whose cause is this one.
  Error context(std::string message) const& { return Error(std::move(message), *this); }
  Error context(std::string message) && { return Error(std::move(message), std::move(*this)); }

  const std::string& message() const noexcept { return message_; }
  const Error* cause() const noexcept { return cause_.get(); }

  // The message alone.
  const std::string& display() const noexcept { return message_; }
  // Every message of the chain joined by ": ".
  std::string display_chain() const;
  // The message followed by the numbered causes.
  std::string debug() const;

  friend bool operator==(const Error& a, const Error& b);

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

template <typename T>
using Result = std::expected<T, Error>;

namespace detail {
// The error and the value that `NPU_TRY` hands on, both moved out of the
// result. They are functions rather than expressions in the macro because
// g++ 12 then follows the moves (written inline, they draw false
// -Wmaybe-uninitialized warnings on optional and variant members).
template <typename T, typename E>
std::unexpected<E> try_error(std::expected<T, E>& result) {
  return std::unexpected<E>(std::move(result).error());
}
template <typename T, typename E>
T try_value(std::expected<T, E>& result) {
  return *std::move(result);
}
template <typename E>
void try_value(std::expected<void, E>&) noexcept {}
}  // namespace detail

// Passes the error of `expr` on to the caller, or is its value (see the top of
// this file).
#define NPU_TRY(expr)                                   \
  ({                                                    \
    auto npu_try_result_ = (expr);                      \
    if (!npu_try_result_) [[unlikely]]                  \
      return ::npu::detail::try_error(npu_try_result_); \
    ::npu::detail::try_value(npu_try_result_);          \
  })

// `return fail("bad value {}", v);` in a function returning `Result<T>`.
template <typename... Args>
std::unexpected<Error> fail(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(Error(fmt::format(format, std::forward<Args>(args)...)));
}
inline std::unexpected<Error> fail(Error error) {
  return std::unexpected(std::move(error));
}

// The value of a result, or a panic with the error's display text.
template <typename T, typename E>
T unwrap(std::expected<T, E>&& result) {
  if (!result) [[unlikely]] {
    if constexpr (std::is_same_v<E, Error>) {
      panic_with(result.error().display());
    } else {
      panic_failed("called unwrap on an error value");
    }
  }
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace npu

// `{}` of an error report: its message alone.
template <>
struct fmt::formatter<npu::Error> : npu::fmt_detail::TextFormatter {
  auto format(const npu::Error& e, fmt::format_context& ctx) const {
    return write(e.display(), ctx);
  }
};
