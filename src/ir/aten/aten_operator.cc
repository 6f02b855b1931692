#include "ir/aten/aten_operator.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ir/aten/aten_kinds.h"
#include "utils/core/checked.h"
#include "utils/core/error.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir::aten {

// ---- Scalar -------------------------------------------------------------------

double Scalar::to_f64() const {
  struct ToReal {
    double operator()(const ScalarInt& i) const {
      return static_cast<double>(narrow<std::int32_t>(i.value));
    }
    double operator()(const ScalarFloat& f) const { return f.value; }
    double operator()(const ScalarBool& b) const { return b.value ? 1.0 : 0.0; }
  };
  return std::visit(ToReal{}, value);
}

// ---- tensors named from inside the attributes ------------------------------------

namespace {

// The three forms an attribute that names tensors takes; 0 for any other
// attribute.
template <typename M>
constexpr int tensor_form = 0;
template <>
constexpr int tensor_form<TensorList> = 1;
template <>
constexpr int tensor_form<OptTensor> = 2;
template <>
constexpr int tensor_form<OptTensorList> = 3;

template <typename C, typename M>
constexpr int form_of(const record::Field<C, M>&) {
  return tensor_form<M>;
}

// Whether the attributes of a kind name tensors in one form at most, so that
// the references of one kind never come from two forms.
template <typename K>
constexpr bool single_tensor_form() {
  return std::apply(
      [](const auto&... field) {
        const int forms[] = {0, form_of(field)...};
        int seen = 0;
        for (int form : forms) {
          if (form == 0) continue;
          if (seen != 0 && seen != form) return false;
          seen = form;
        }
        return true;
      },
      record::fields_of<K>);
}

#define NPU_ATEN_KIND(Name, ...)            \
  static_assert(single_tensor_form<Name>(), \
                #Name " names tensors in more than one form of attribute");
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND

// Appends the address of every tensor that one attribute names.
template <typename P, typename M>
void collect_tensors(M& attribute, std::vector<P>& out) {
  using T = std::remove_const_t<M>;
  if constexpr (std::is_same_v<T, TensorList>) {
    for (auto& t : attribute) out.push_back(&t);
  } else if constexpr (std::is_same_v<T, OptTensor>) {
    if (attribute) out.push_back(&*attribute);
  } else if constexpr (std::is_same_v<T, OptTensorList>) {
    if (attribute) {
      for (auto& t : *attribute)
        if (t) out.push_back(&*t);
    }
  }
}

template <typename P, typename Op>
std::vector<P> tensors_of(Op& op) {
  std::vector<P> out;
  op.visit([&](auto& kind) {
    record::for_each_field(
        kind, [&](std::string_view, auto& attribute) { collect_tensors<P>(attribute, out); });
  });
  return out;
}

}  // namespace

std::vector<const TensorIndex*> AtenOperator::tensor_indices() const {
  return tensors_of<const TensorIndex*>(*this);
}

std::vector<TensorIndex*> AtenOperator::tensor_indices_mut() {
  return tensors_of<TensorIndex*>(*this);
}

// ---- special members, equality and the record forms ------------------------------

#define NPU_ATEN_KIND(Name, ...)                                                       \
  static_assert(std::is_nothrow_move_constructible_v<Name>, #Name " moves may throw"); \
  static_assert(alignof(Name) <= alignof(std::max_align_t));                           \
  static_assert(kAtenKinds[aten_kind_index<Name>].attribute_count == record::field_count<Name>);
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND

// The storage of AtenOperator fits the largest kind exactly.
struct AtenOperatorLayout {
  static constexpr std::size_t largest = std::max({
#define NPU_ATEN_KIND(Name, ...) sizeof(Name),
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
  });
  static_assert(largest == AtenOperator::kSize,
                "AtenOperator::kSize must be the size of the largest kind record");
  static_assert(alignof(std::max_align_t) == AtenOperator::kAlign);
};

AtenOperator::AtenOperator() {
  ::new (static_cast<void*>(storage_)) Noop();
}

void AtenOperator::bad_index(std::uint32_t index) {
  panic("AtenOperator holds no kind at index {}", index);
}

AtenOperator::AtenOperator(const AtenOperator& other) : index_(other.index_) {
  other.visit([&]<typename K>(const K& kind) { ::new (static_cast<void*>(storage_)) K(kind); });
}

AtenOperator::AtenOperator(AtenOperator&& other) noexcept : index_(other.index_) {
  other.visit(
      [&]<typename K>(K& kind) { ::new (static_cast<void*>(storage_)) K(std::move(kind)); });
}

AtenOperator& AtenOperator::operator=(const AtenOperator& other) {
  // A copy that fails leaves this value as it was.
  if (this != &other) *this = AtenOperator(other);
  return *this;
}

AtenOperator& AtenOperator::operator=(AtenOperator&& other) noexcept {
  if (this != &other) {
    std::destroy_at(this);
    std::construct_at(this, std::move(other));
  }
  return *this;
}

AtenOperator::~AtenOperator() {
  visit([]<typename K>(K& kind) { std::destroy_at(&kind); });
}

bool AtenOperator::equal(const AtenOperator& a, const AtenOperator& b) {
  if (a.index_ != b.index_) return false;
  return a.visit([&]<typename K>(const K& kind) { return kind == *b.get_if<K>(); });
}

void AtenOperator::write_debug_text(std::string& out, const AtenOperator& op) {
  op.visit([&](const auto& kind) { npu::write_debug(out, kind); });
}

void AtenOperator::write_display_text(std::string& out, const AtenOperator& op) {
  op.visit([&]<typename K>(const K& kind) {
    out += K::npu_record_name;
    record::for_each_field(kind, [&](std::string_view name, const auto& attribute) {
      out += "\n - ";
      out += name;
      out += ": ";
      npu::write_debug(out, attribute);
    });
  });
}

std::uint64_t AtenOperator::hash(const AtenOperator& op) {
  return hash_detail::combine(op.index_,
                              op.visit([](const auto& kind) { return hash_value(kind); }));
}

std::uint64_t AtenOperator::stored_size(const AtenOperator& op) {
  return checked_add<std::uint64_t>(
      4, op.visit([](const auto& kind) { return stored::stored_size(kind); }));
}

void AtenOperator::write(stored::Writer& w, const AtenOperator& op) {
  w.u32(op.index_);
  op.visit([&](const auto& kind) { stored::write(w, kind); });
}

namespace {

template <typename K>
AtenOperator read_kind(stored::Reader& r) {
  K kind{};
  stored::read(r, kind);
  return AtenOperator(std::move(kind));
}

}  // namespace

void AtenOperator::read(stored::Reader& r, AtenOperator& op) {
  using Fn = AtenOperator (*)(stored::Reader&);
  static constexpr Fn readers[] = {
#define NPU_ATEN_KIND(Name, ...) &read_kind<Name>,
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
  };
  std::uint32_t index = r.variant_index(kAtenKindCount);
  op = readers[index](r);
}

}  // namespace npu::ir::aten
