#include "ir_common/axis/axis_tag.h"

#include <vector>

#include "utils/core/checked.h"

namespace npu {

AxisTag::AxisTag(const AxisTag&) = default;
AxisTag::AxisTag(AxisTag&&) noexcept = default;
AxisTag& AxisTag::operator=(const AxisTag&) = default;
AxisTag& AxisTag::operator=(AxisTag&&) noexcept = default;
AxisTag::~AxisTag() = default;

// ---- AxisTagLabel ---------------------------------------------------------------

AxisTagLabel AxisTagLabel::from_number(std::uint64_t n) {
  return AxisTagLabel(std::to_string(n));
}

AxisTagLabel AxisTagLabel::base_label() const {
  return AxisTagLabel(std::string(inner.substr(0, inner.find('/'))));
}

namespace {

std::string_view base_of(std::string_view t) {
  return t.substr(0, t.find('/'));
}

bool ends_with(std::string_view t, std::string_view suffix) {
  return t.size() >= 2 && t.ends_with(suffix);
}

}  // namespace

bool AxisTagLabel::is_prefix_of(const AxisTagLabel& other) const {
  std::string_view a = inner, b = other.inner;
  if (a.find('+') != std::string_view::npos || b.find('+') != std::string_view::npos) return false;
  while (true) {
    std::size_t ea = a.find('/'), eb = b.find('/');
    if (a.substr(0, ea) != b.substr(0, eb)) return false;
    if (ea == std::string_view::npos) return true;
    if (eb == std::string_view::npos) return false;
    a.remove_prefix(ea + 1);
    b.remove_prefix(eb + 1);
  }
}

bool AxisTagLabel::is_window_pair(const AxisTagLabel& other) const {
  std::string_view x = inner, y = other.inner;
  if (base_of(x) != base_of(y) || x.size() < 2) return false;
  if (x.ends_with("/f")) return ends_with(y, "/w");
  if (x.ends_with("/w")) return ends_with(y, "/f");
  return false;
}

bool AxisTagLabel::has_filter_suffix() const {
  return ends_with(inner, "/f");
}

bool AxisTagLabel::has_window_suffix() const {
  return ends_with(inner, "/f") || ends_with(inner, "/w");
}

// ---- AxisTag ----------------------------------------------------------------------

AxisTag tag_none() {
  return AxisTag(NoTag{});
}
AxisTag tag_label(AxisTagLabel label) {
  return AxisTag(LabelTag{std::move(label)});
}
AxisTag tag_label_stride(AxisTagLabel label, std::uint64_t stride) {
  return AxisTag(LabelStrideTag{std::move(label), stride});
}
AxisTag tag_of(Axis a) {
  return tag_label(AxisTagLabel(axis_text(a)));
}

const AxisTagLabel* AxisTag::label() const {
  if (const auto* l = std::get_if<LabelTag>(&value)) return &l->inner;
  if (const auto* l = std::get_if<LabelStrideTag>(&value)) return &l->label;
  return nullptr;
}

AxisTagLabel* AxisTag::label_mut() {
  if (auto* l = std::get_if<LabelTag>(&value)) return &l->inner;
  if (auto* l = std::get_if<LabelStrideTag>(&value)) return &l->label;
  return nullptr;
}

std::string_view AxisTag::label_text() const {
  const AxisTagLabel* l = label();
  return l ? std::string_view(l->inner) : std::string_view();
}

std::optional<std::uint64_t> AxisTag::stride() const {
  if (const auto* l = std::get_if<LabelStrideTag>(&value)) return l->stride;
  return std::nullopt;
}

Result<Axis> AxisTag::to_axis() const {
  return axis_from_str(label_text());
}

std::optional<AxisTag> AxisTag::with_stride(std::uint64_t s) const {
  if (const auto* l = std::get_if<LabelTag>(&value))
    return tag_label_stride(l->inner.base_label(), s);
  if (const auto* l = std::get_if<LabelStrideTag>(&value)) return tag_label_stride(l->label, s);
  return std::nullopt;
}

AxisTag AxisTag::strip_stride() const {
  if (const auto* l = std::get_if<LabelTag>(&value)) return tag_label(l->inner.base_label());
  if (const auto* l = std::get_if<LabelStrideTag>(&value))
    return tag_label_stride(l->label.base_label(), 1);
  return tag_none();
}

std::optional<AxisTag> AxisTag::with_suffix(std::string_view suffix) const {
  if (is_none()) return std::nullopt;
  AxisTag t = *this;
  t.label_mut()->inner += suffix;
  return t;
}

std::pair<AxisTag, AxisTag> AxisTag::split(std::uint64_t k) const {
  if (const auto* l = std::get_if<LabelTag>(&value))
    return {tag_label(l->inner.inner + "/o"), tag_label(l->inner.inner + "/i")};
  if (const auto* l = std::get_if<LabelStrideTag>(&value))
    return {tag_label_stride(l->label, checked_mul(l->stride, k)), *this};
  return {tag_none(), tag_none()};
}

void AxisTag::set_label(AxisTagLabel label) {
  AxisTagLabel* l = label_mut();
  if (l == nullptr) panic_missing();
  *l = std::move(label);
}

std::optional<AxisTag> AxisTag::merge(const AxisTag& other) const {
  if (is_none()) return other;
  if (other.is_none()) return *this;
  if (is_label() && other.is_label())
    return tag_label(std::string(label_text()) + "+" + std::string(other.label_text()));
  if (is_label_stride() && other.is_label_stride()) {
    const auto& a = std::get<LabelStrideTag>(value);
    const auto& b = std::get<LabelStrideTag>(other.value);
    if (a.label == b.label) return tag_label_stride(a.label, std::min(a.stride, b.stride));
    if (a.stride != b.stride) return std::nullopt;
    if (a.label.is_window_pair(b.label))
      return tag_label_stride(a.label.inner + "+" + b.label.inner, a.stride);
    return std::nullopt;
  }
  return std::nullopt;
}

AxisTag AxisTag::merged(const AxisTag& other) const {
  auto m = merge(other);
  if (!m) panic_missing();
  return *std::move(m);
}

bool AxisTag::same_base(const AxisTag& other) const {
  if (value.index() != other.value.index()) return false;
  return base_of(label_text()) == base_of(other.label_text());
}

bool AxisTag::has_filter_suffix() const {
  return !is_none() && ends_with(label_text(), "/f");
}
bool AxisTag::has_w_suffix() const {
  return !is_none() && ends_with(label_text(), "/w");
}
bool AxisTag::has_s_suffix() const {
  return !is_none() && ends_with(label_text(), "/s");
}
bool AxisTag::has_window_suffix() const {
  return has_filter_suffix() || has_w_suffix();
}

bool AxisTag::is_window_pair(const AxisTag& other) const {
  if (is_none() || value.index() != other.value.index()) return false;
  return label()->is_window_pair(*other.label());
}

void npu_display(std::string& out, const AxisTag& t) {
  if (t.is_none()) {
    out += "None";
    return;
  }
  out += t.label_text();
  if (auto s = t.stride()) {
    out += '_';
    out += std::to_string(*s);
  }
}

bool label_eq(const AxisTag& a, const AxisTag& b) {
  return a.value.index() == b.value.index() && a.label_text() == b.label_text();
}

bool optional_identifier_eq(const AxisTag& a, const AxisTag& b) {
  bool kinds = (a.is_label_stride() && b.is_label_stride()) || (a.is_label() && !b.is_none());
  return kinds && a.label()->is_prefix_of(*b.label());
}

std::strong_ordering compare_tags(const AxisTag& a, const AxisTag& b) {
  if (auto c = a.value.index() <=> b.value.index(); c != 0) return c;
  if (auto c = a.label_text() <=> b.label_text(); c != 0) return c;
  return a.stride().value_or(0) <=> b.stride().value_or(0);
}

}  // namespace npu
