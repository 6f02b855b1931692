#pragma once
// `AtenOperator`: one ATen operator overload with its attributes, the inner
// record of an ATen node of the dataflow graph. The node's ordinary tensor
// inputs and outputs live on the node; optional tensor arguments and tensor
// lists are held here, as `TensorIndex` values (`tensor_indices`).
//
// The kinds, their order (the stored variant index) and their attributes come
// from one table, aten_kinds.def: each line gives the kind's record in this
// namespace (`aten::Convolution`, `aten::Copy_`), its position (`AtenKindId`)
// and its line of `kAtenKinds`.
//
// Forms:
// - debug: `Abs`, `Copy_ { non_blocking: true }`;
// - display: the name, then one line " - <attribute>: <debug text>" per
//   attribute ("Copy_\n - non_blocking: true");
// - stored: the u32 variant index, then the attributes in table order;
// - equality: same kind and equal attributes (a NaN is unequal to itself).
//
// Copying, comparing, hashing, printing and the stored form run one dispatch
// over the 192 kinds; they are compiled once, in aten_operator.cc. This
// header only declares the kind records (the class stores any of them in
// place), so that records holding an ATen operator stay cheap to include;
// aten_kinds.h defines them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/aten/aten_fwd.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/record.h"

namespace npu::stored {
class Writer;
class Reader;
}  // namespace npu::stored

namespace npu::ir::aten {

// ---- the kind records -------------------------------------------------------

template <typename T>
inline constexpr bool is_aten_kind = false;
template <typename T>
inline constexpr std::uint32_t aten_kind_index = 0;

// The kinds by position: AtenKindId::Convolution is 33.
enum class AtenKindId : std::uint32_t {
#define NPU_ATEN_KIND(Name, ...) Name,
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
};

// The kind records are declared here and defined in aten_kinds.h, which code
// that builds or reads the attributes of a kind includes.
#define NPU_ATEN_COUNT_ONE_(ctx, field) +1
#define NPU_ATEN_KIND(Name, ...)                         \
  struct Name;                                           \
  template <>                                            \
  inline constexpr bool is_aten_kind<Name> = true;       \
  template <>                                            \
  inline constexpr std::uint32_t aten_kind_index<Name> = \
      static_cast<std::uint32_t>(AtenKindId::Name);
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND

// A record of one ATen kind.
template <typename T>
concept AtenKindRecord = is_aten_kind<T>;

// ---- the kind table ----------------------------------------------------------

struct AtenKindInfo {
  std::string_view name;
  std::size_t attribute_count;
};

inline constexpr std::array kAtenKinds{
#define NPU_ATEN_KIND(Name, ...) \
  AtenKindInfo{#Name, 0 NPU_PP_FOR_EACH(NPU_ATEN_COUNT_ONE_, ~, __VA_ARGS__)},
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
};
#undef NPU_ATEN_COUNT_ONE_
inline constexpr std::size_t kAtenKindCount = kAtenKinds.size();

// ---- AtenOperator ------------------------------------------------------------

// One kind record, held in place with the kind's index. A tagged union of its
// own rather than a std::variant: a variant over 192 records names all of them
// in every symbol of its machinery, which makes objects of hundreds of
// megabytes; here every dispatch is one switch over the table and each symbol
// names one kind.
class AtenOperator {
 public:
  // Noop.
  AtenOperator();
  template <AtenKindRecord K>
  AtenOperator(K kind)  // NOLINT: implicit
      : index_(aten_kind_index<K>) {
    ::new (static_cast<void*>(storage_)) K(std::move(kind));
  }

  AtenOperator(const AtenOperator& other);
  AtenOperator(AtenOperator&& other) noexcept;
  AtenOperator& operator=(const AtenOperator& other);
  AtenOperator& operator=(AtenOperator&& other) noexcept;
  ~AtenOperator();

  // The stored variant index, the position of the kind in aten_kinds.def.
  std::uint32_t kind_index() const { return index_; }
  const AtenKindInfo& kind_info() const { return kAtenKinds[index_]; }
  std::string_view name() const { return kind_info().name; }
  bool has_attributes() const { return kind_info().attribute_count != 0; }

  template <AtenKindRecord K>
  bool is() const {
    return index_ == aten_kind_index<K>;
  }
  template <AtenKindRecord K>
  const K* get_if() const {
    return is<K>() ? std::launder(reinterpret_cast<const K*>(storage_)) : nullptr;
  }
  template <AtenKindRecord K>
  K* get_if() {
    return is<K>() ? std::launder(reinterpret_cast<K*>(storage_)) : nullptr;
  }

  // Calls f with the kind record; f must take every kind.
  template <typename F>
  decltype(auto) visit(F&& f) const {
    switch (index_) {
#define NPU_ATEN_KIND(Name, ...) \
  case aten_kind_index<Name>:    \
    return std::forward<F>(f)(*std::launder(reinterpret_cast<const Name*>(storage_)));
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
    }
    bad_index(index_);
  }
  template <typename F>
  decltype(auto) visit(F&& f) {
    switch (index_) {
#define NPU_ATEN_KIND(Name, ...) \
  case aten_kind_index<Name>:    \
    return std::forward<F>(f)(*std::launder(reinterpret_cast<Name*>(storage_)));
#include "ir/aten/aten_kinds.def"
#undef NPU_ATEN_KIND
    }
    bad_index(index_);
  }

  // Every tensor named from inside the attributes: the entries of a tensor
  // list, then the present optional tensors in declaration order, then the
  // present entries of a present list of optional tensors. No kind holds more
  // than one of these forms (checked where the table is compiled).
  std::vector<const TensorIndex*> tensor_indices() const;
  // The same places, writable, so that a rewrite can renumber tensors.
  std::vector<TensorIndex*> tensor_indices_mut();

  // Same kind and equal attributes.
  friend bool operator==(const AtenOperator& a, const AtenOperator& b) {
    return equal(a, b);
  }

  // The hooks of the record forms, as hidden friends, so that a kind record
  // never reaches them through the implicit conversion.
  friend void npu_debug(std::string& out, const AtenOperator& op) {
    write_debug_text(out, op);
  }
  friend void npu_display(std::string& out, const AtenOperator& op) {
    write_display_text(out, op);
  }
  friend std::uint64_t npu_hash(const AtenOperator& op) {
    return hash(op);
  }
  friend std::uint64_t npu_stored_size(const AtenOperator& op) {
    return stored_size(op);
  }
  friend void npu_stored_write(stored::Writer& w, const AtenOperator& op) {
    write(w, op);
  }
  friend void npu_stored_read(stored::Reader& r, AtenOperator& op) {
    read(r, op);
  }

 private:
  [[noreturn]] static void bad_index(std::uint32_t index);
  static bool equal(const AtenOperator& a, const AtenOperator& b);
  static void write_debug_text(std::string& out, const AtenOperator& op);
  static void write_display_text(std::string& out, const AtenOperator& op);
  static std::uint64_t hash(const AtenOperator& op);
  static std::uint64_t stored_size(const AtenOperator& op);
  static void write(stored::Writer& w, const AtenOperator& op);
  static void read(stored::Reader& r, AtenOperator& op);

  // The size of the largest kind record (Convolution); aten_operator.cc
  // checks that it is exactly that, so a larger kind asks for a new number.
  static constexpr std::size_t kSize = 128;
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  friend struct AtenOperatorLayout;

  alignas(kAlign) unsigned char storage_[kSize];
  std::uint32_t index_ = 0;
};

}  // namespace npu::ir::aten
