#pragma once
// Axis tags: the label that says which logical axis an axis of an access
// pattern or a tagged list walks ("H", "H/o", "C/i", "H/f+H/w", ...), optionally
// with a stride; the ways an operation addresses one axis of a list
// (`AxisSelector`); and the named places of a buffer layout (`AxisPosition`).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ir_common/axis/axis.h"
#include "utils/core/error.h"
#include "utils/core/record.h"
#include "utils/core/text.h"

namespace npu {

// The label text of a tag: a base label followed by "/x" suffixes, or two
// labels joined by "+".
//
// g++ 12 warns that the string of a moved-from tag "may be used uninitialized"
// when it inlines the destruction of a tag variant; the string is always
// initialised (a known false positive of that compiler, reported at this
// destructor), so the warning is silenced here and nowhere else.
struct AxisTagLabel {
  std::string inner;
  NPU_RECORD(AxisTagLabel, inner)

  AxisTagLabel() = default;
  AxisTagLabel(std::string text) : inner(std::move(text)) {}  // NOLINT: implicit on purpose
  AxisTagLabel(std::string_view text) : inner(text) {}        // NOLINT
  AxisTagLabel(const char* text) : inner(text) {}             // NOLINT

  // The decimal text of n.
  static AxisTagLabel from_number(std::uint64_t n);

  std::string_view text() const { return inner; }
  // The text before the first "/".
  AxisTagLabel base_label() const;
  // False when either text holds "+"; else whether every "/"-part of this text
  // equals the part at the same place in `other`.
  bool is_prefix_of(const AxisTagLabel& other) const;
  // Same base label, and one ends with "/f" while the other ends with "/w".
  bool is_window_pair(const AxisTagLabel& other) const;
  bool has_filter_suffix() const;
  bool has_window_suffix() const;

  friend auto operator<=>(const AxisTagLabel& a, const AxisTagLabel& b) {
    return a.inner <=> b.inner;
  }
};
inline void npu_display(std::string& out, const AxisTagLabel& l) {
  out += l.inner;
}

struct NoTag {
  NPU_RECORD_NAMED(NoTag, "None")
};
struct LabelTag {
  AxisTagLabel inner;
  NPU_RECORD_NAMED(LabelTag, "Label", inner)
};
struct LabelStrideTag {
  AxisTagLabel label;
  std::uint64_t stride = 0;
  NPU_RECORD_NAMED(LabelStrideTag, "LabelStride", label, stride)
};

class AxisTag {
 public:
  std::variant<NoTag, LabelTag, LabelStrideTag> value;
  NPU_TRANSPARENT(AxisTag, value)

  AxisTag() = default;
  // Copies, moves and destruction are compiled once, in axis_tag.cc: tags sit
  // in every shape, and inlining the variant's members at every use bloats
  // the callers (and makes g++ 12 see a moved-from string as uninitialised).
  AxisTag(const AxisTag&);
  AxisTag(AxisTag&&) noexcept;
  AxisTag& operator=(const AxisTag&);
  AxisTag& operator=(AxisTag&&) noexcept;
  ~AxisTag();
  AxisTag(NoTag t) : value(t) {}                      // NOLINT
  AxisTag(LabelTag t) : value(std::move(t)) {}        // NOLINT
  AxisTag(LabelStrideTag t) : value(std::move(t)) {}  // NOLINT

  bool is_none() const { return std::holds_alternative<NoTag>(value); }
  bool is_label() const { return std::holds_alternative<LabelTag>(value); }
  bool is_label_stride() const { return std::holds_alternative<LabelStrideTag>(value); }

  // The label of a Label or LabelStride tag.
  const AxisTagLabel* label() const;
  AxisTagLabel* label_mut();
  // The label text; empty for None.
  std::string_view label_text() const;
  // The stride of a LabelStride tag.
  std::optional<std::uint64_t> stride() const;

  // The label parsed as an axis letter ("Invalid axis string: " for None).
  Result<Axis> to_axis() const;
  // Label(t) -> LabelStride(base of t, s); LabelStride(t, _) -> LabelStride(t, s).
  std::optional<AxisTag> with_stride(std::uint64_t s) const;
  // Label(t) -> Label(base of t); LabelStride(t, _) -> LabelStride(base of t, 1).
  AxisTag strip_stride() const;
  std::optional<AxisTag> with_s_suffix() const { return with_suffix("/s"); }
  std::optional<AxisTag> with_filter_suffix() const { return with_suffix("/f"); }
  std::optional<AxisTag> with_w_suffix() const { return with_suffix("/w"); }
  std::optional<AxisTag> with_suffix(std::string_view suffix) const;
  // (outer, inner) of a split by factor k.
  std::pair<AxisTag, AxisTag> split(std::uint64_t k) const;
  // Replaces the label (stride kept); stops on a None tag.
  void set_label(AxisTagLabel label);
  // The tag of two merged axes, or nothing.
  std::optional<AxisTag> merge(const AxisTag& other) const;
  // The merged tag, which must exist.
  AxisTag merged(const AxisTag& other) const;

  bool same_base(const AxisTag& other) const;
  bool has_filter_suffix() const;
  bool has_w_suffix() const;
  bool has_s_suffix() const;
  bool has_window_suffix() const;
  bool is_window_pair(const AxisTag& other) const;
};

AxisTag tag_none();
AxisTag tag_label(AxisTagLabel label);
AxisTag tag_label_stride(AxisTagLabel label, std::uint64_t stride);
AxisTag tag_of(Axis a);

// "None", the label text, or "{label}_{stride}".
void npu_display(std::string& out, const AxisTag& t);

// Both None, or the same variant and the same label text (stride ignored).
bool label_eq(const AxisTag& a, const AxisTag& b);
// a is LabelStride and b too, or a is Label and b Label or LabelStride; and a's
// label is a prefix of b's.
bool optional_identifier_eq(const AxisTag& a, const AxisTag& b);
// Order of tags: variant, then label text, then stride.
std::strong_ordering compare_tags(const AxisTag& a, const AxisTag& b);

// ---- selectors ----------------------------------------------------------------

struct SelectIndex {
  std::uint64_t index = 0;
  NPU_TUPLE_NAMED(SelectIndex, "Index", index)
};
struct SelectTag {
  AxisTag tag;
  NPU_TUPLE_NAMED(SelectTag, "Tag", tag)
};
struct SelectLast {
  NPU_RECORD_NAMED(SelectLast, "Last")
};
struct SelectLastIndex {
  std::uint64_t count = 0;
  NPU_TUPLE_NAMED(SelectLastIndex, "LastIndex", count)
};
struct SelectAfterLast {
  NPU_RECORD_NAMED(SelectAfterLast, "AfterLast")
};

// Addresses one axis of a list of n axes.
struct AxisSelector {
  std::variant<SelectIndex, SelectTag, SelectLast, SelectLastIndex, SelectAfterLast> value;
  NPU_TRANSPARENT(AxisSelector, value)

  static AxisSelector index(std::uint64_t i) { return {SelectIndex{i}}; }
  static AxisSelector tag(AxisTag t) { return {SelectTag{std::move(t)}}; }
  static AxisSelector last() { return {SelectLast{}}; }
  static AxisSelector last_index(std::uint64_t k) { return {SelectLastIndex{k}}; }
  static AxisSelector after_last() { return {SelectAfterLast{}}; }

  // The position in a list of n axes whose tags `tag_at(i)` gives, or nothing.
  template <typename TagAt>
  std::optional<std::size_t> resolve(std::size_t n, TagAt&& tag_at) const {
    return std::visit(
        [&]<typename S>(const S& s) -> std::optional<std::size_t> {
          if constexpr (std::is_same_v<S, SelectIndex>) {
            if (s.index < n) return static_cast<std::size_t>(s.index);
            return std::nullopt;
          } else if constexpr (std::is_same_v<S, SelectTag>) {
            for (std::size_t i = 0; i < n; ++i)
              if (tag_at(i) == s.tag) return i;
            return std::nullopt;
          } else if constexpr (std::is_same_v<S, SelectLast>) {
            if (n > 0) return n - 1;
            return std::nullopt;
          } else if constexpr (std::is_same_v<S, SelectLastIndex>) {
            if (s.count < n) return static_cast<std::size_t>(n - 1 - s.count);
            return std::nullopt;
          } else {
            static_assert(std::is_same_v<S, SelectAfterLast>, "a selector without a rule");
            return n;
          }
        },
        value);
  }
};

// ---- positions in a buffer layout ------------------------------------------------

struct WithInnerAxis {
  AxisTag tag;
  NPU_RECORD(WithInnerAxis, tag)
};
struct InnerMostTail {
  NPU_RECORD(InnerMostTail)
};
struct InnerMostInSlice {
  NPU_RECORD(InnerMostInSlice)
};
struct AxisPosition {
  std::variant<WithInnerAxis, InnerMostTail, InnerMostInSlice> value;
  NPU_TRANSPARENT(AxisPosition, value)
};

}  // namespace npu
