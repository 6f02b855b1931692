#include "ir_common/tensor_uid.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <memory>
#include <optional>

#include "utils/core/text.h"

namespace npu {
namespace {

// Word characters and white space in the Unicode sense.
constexpr const char* kWord = "[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\p{Join_Control}]";
constexpr const char* kSpace = "[\\p{White_Space}]";

std::unique_ptr<icu::RegexPattern> compile(const std::string& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parse_error;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parse_error, status));
  if (U_FAILURE(status)) panic("invalid pattern {}: {}", pattern, u_errorName(status));
  return compiled;
}

// "(digits, word)" and "(word, word)".
const icu::RegexPattern& tflite_pattern() {
  static const auto pattern =
      compile(std::string("\\(([0-9]*),") + kSpace + "*(" + kWord + "*)\\)");
  return *pattern;
}
const icu::RegexPattern& pytorch_pattern() {
  static const auto pattern =
      compile(std::string("\\((") + kWord + "*)," + kSpace + "*(" + kWord + "*)\\)");
  return *pattern;
}

// The two groups of the first match of `pattern` in `text`, if any.
std::optional<std::pair<std::string, std::string>> search(const icu::RegexPattern& pattern,
                                                          const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  if (U_FAILURE(status)) panic("regex matcher: {}", u_errorName(status));
  if (!matcher->find(status) || U_FAILURE(status)) return std::nullopt;
  std::pair<std::string, std::string> groups;
  matcher->group(1, status).toUTF8String(groups.first);
  matcher->group(2, status).toUTF8String(groups.second);
  if (U_FAILURE(status)) panic("regex group: {}", u_errorName(status));
  return groups;
}

// An unsigned decimal number: an optional '+' and at least one ASCII digit.
std::optional<std::uint64_t> parse_u64(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

Result<TensorUid> TensorUid::from_str(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (auto groups = search(tflite_pattern(), unicode)) {
    auto subgraph = parse_u64(groups->first);
    if (!subgraph) return fail("fail to parse subgraph from {}", text);
    auto tensor = parse_u64(groups->second);
    if (!tensor) return fail("fail to parse tensor from {}", text);
    return TensorUid(Tflite{*subgraph, *tensor});
  }
  if (auto groups = search(pytorch_pattern(), unicode)) {
    auto index = parse_u64(groups->second);
    if (!index) return fail("fail to parse index from {}", text);
    return TensorUid(PyTorch{std::move(groups->first), *index});
  }
  return TensorUid(Onnx{std::string(text)});
}

Result<std::string> TensorUid::to_text() const {
  std::string text = to_display(*this);
  auto back = from_str(text);
  if (!back || *back != *this) {
    return fail("tensor identifier {} has no text form: {} does not read back as it", dbg(*this),
                text);
  }
  return text;
}

void npu_display(std::string& out, const TensorUid& uid) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, TensorUid::Onnx>) {
          out += v.name;
        } else if constexpr (std::is_same_v<V, TensorUid::Tflite>) {
          fmt::format_to(std::back_inserter(out), "({}, {})", v.subgraph, v.tensor);
        } else {
          fmt::format_to(std::back_inserter(out), "({}, {})", v.node, v.index);
        }
      },
      uid.value);
}

}  // namespace npu
