// Records whose field lists leave a data member out must not compile. Built
// with -fsyntax-only once per case: with -DCASE_<Name> the file adds the
// record <Name>, and the build must fail naming it; with no case it holds only
// complete records and must compile without a warning.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "utils/core/box.h"
#include "utils/core/record.h"

namespace record_field_list {

// Complete records of the shapes the check must accept.
struct Empty {
  NPU_RECORD(Empty)
};
struct Padded {
  std::int8_t a = 0;
  std::int64_t b = 0;
  std::int8_t c = 0;
  NPU_RECORD(Padded, a, b, c)
};
struct Owning {
  std::string name;
  npu::Box<Padded> boxed;
  std::vector<Owning> children;
  NPU_RECORD(Owning, name, boxed, children)
};
struct Transparent {
  std::variant<Empty, Padded> value;
  NPU_TRANSPARENT(Transparent, value)
};
class WithPrivate {
 public:
  WithPrivate() = default;
  NPU_TUPLE(WithPrivate, a, b)

 private:
  std::int32_t a = 0;
  std::optional<std::int64_t> b;
};
template <typename T>
struct Generic {
  T value{};
  bool flag = false;
  NPU_RECORD(Generic, value, flag)
};
static_assert(npu::record::field_count<Generic<std::string>> == 2);
// A record whose fields come from a table (here a list macro stands in for the
// included table file).
#define TABLE_FIELDS(X) X(a) X(b)
struct Tabled {
#define TABLE_MEMBER(name) std::int32_t name = 0;
  TABLE_FIELDS(TABLE_MEMBER)
  NPU_RECORD_TABLE_BEGIN(Tabled)
#define TABLE_FIELD(name) NPU_RECORD_TABLE_FIELD(Tabled, name)
  TABLE_FIELDS(TABLE_FIELD)
  NPU_RECORD_TABLE_END(Tabled)
};
static_assert(npu::record::field_count<Tabled> == 2);

#if defined(CASE_TrailingMember)
struct TrailingMember {
  std::int32_t a = 0;
  std::string b;
  NPU_RECORD(TrailingMember, a)
};
#elif defined(CASE_MiddleMember)
struct MiddleMember {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t c = 0;
  NPU_RECORD(MiddleMember, a, c)
};
#elif defined(CASE_OutOfOrder)
struct OutOfOrder {
  std::int32_t a = 0;
  std::int32_t b = 0;
  NPU_RECORD(OutOfOrder, b, a)
};
#elif defined(CASE_InPadding)
// The layout alone passes: `hidden` sits where `b`'s alignment leaves a gap.
struct InPadding {
  std::int8_t a = 0;
  bool hidden = false;
  std::int32_t b = 0;
  NPU_RECORD(InPadding, a, b)
};
#elif defined(CASE_InTailPadding)
// The layout alone passes: `hidden` sits in the padding up to the alignment.
struct InTailPadding {
  double a = 0;
  std::int32_t b = 0;
  std::int8_t hidden = 0;
  NPU_RECORD(InTailPadding, a, b)
};
#elif defined(CASE_WithConstructor)
struct WithConstructor {
  explicit WithConstructor(std::string a) : a(std::move(a)) {}
  std::string a;
  std::vector<int> b;
  NPU_RECORD(WithConstructor, a)
};
#elif defined(CASE_Template)
template <typename T>
struct Template {
  T value{};
  std::int64_t count = 0;
  NPU_RECORD(Template, value)
};
static_assert(npu::record::field_count<Template<std::string>> == 1);
#elif defined(CASE_Table)
struct Table {
  TABLE_FIELDS(TABLE_MEMBER)
  std::int64_t extra = 0;
  NPU_RECORD_TABLE_BEGIN(Table)
#define TABLE_FIELD_OF_TABLE(name) NPU_RECORD_TABLE_FIELD(Table, name)
  TABLE_FIELDS(TABLE_FIELD_OF_TABLE)
  NPU_RECORD_TABLE_END(Table)
};
#endif

}  // namespace record_field_list
