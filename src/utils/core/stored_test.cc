#include "utils/core/stored.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "utils/core/box.h"

namespace npu::stored_test {

using namespace npu::stored;

using Bytes = std::vector<uint8_t>;

struct Inner {
  int32_t a = 0;
  std::string s;
  NPU_RECORD(Inner, a, s)
};

struct Wrapper {
  uint64_t value = 0;
  NPU_TUPLE(Wrapper, value)
};

enum class Three { A, B, C };
NPU_ENUM(Three, A, B, C)

struct Unit {
  NPU_RECORD(Unit)
};
struct WithValue {
  uint16_t v = 0;
  NPU_TUPLE(WithValue, v)
};
struct WithFields {
  bool flag = false;
  std::optional<uint32_t> maybe;
  NPU_RECORD(WithFields, flag, maybe)
};
using Choice = std::variant<Unit, WithValue, WithFields>;

struct Everything {
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  bool b = false;
  std::string text;
  std::vector<Inner> list;
  std::map<uint64_t, std::string> ordered;
  std::unordered_map<std::string, int32_t> hashed;
  std::unordered_set<uint32_t> set;
  std::optional<Wrapper> opt;
  std::array<uint32_t, 3> fixed{};
  std::pair<int8_t, Three> tuple{};
  std::vector<Choice> choices;
  std::shared_ptr<const Inner> shared;
  Box<Inner> boxed;
  NPU_RECORD(Everything, u8, i16, u32, i64, f32, f64, b, text, list, ordered, hashed, set, opt,
             fixed, tuple, choices, shared, boxed)
};

Everything everything() {
  Everything e;
  e.u8 = 200;
  e.i16 = -300;
  e.u32 = 0xdeadbeef;
  e.i64 = -1;
  e.f32 = 1.5f;
  e.f64 = -0.0;
  e.b = true;
  e.text = "héllo";
  e.list = {{1, "x"}, {-2, ""}};
  e.ordered = {{5, "five"}, {1, "one"}};
  for (int i = 0; i < 50; ++i) e.hashed["k" + std::to_string(i)] = i;
  e.set = {9, 3, 7, 1};
  e.opt = Wrapper{7};
  e.fixed = {1, 2, 3};
  e.tuple = {-5, Three::C};
  e.choices = {Unit{}, WithValue{9}, WithFields{true, 4}};
  e.shared = std::make_shared<const Inner>(Inner{3, "s"});
  e.boxed = Inner{4, "b"};
  return e;
}

// Values that hold themselves, for the nesting limit.
struct Nest {
  std::vector<Nest> inner;
  NPU_RECORD(Nest, inner)
};
struct Chain {
  std::optional<Box<Chain>> next;
  NPU_RECORD(Chain, next)
};
struct Expr;
struct Literal {
  int32_t value = 0;
  NPU_TUPLE(Literal, value)
};
struct Negate {
  Box<Expr> operand;
  NPU_TUPLE(Negate, operand)
};
struct Expr {
  std::variant<Literal, Negate> value;
  NPU_TRANSPARENT(Expr, value)
};

// `n` Nests, each the one element of the list of the one before.
Bytes nest_bytes(std::size_t n) {
  Bytes bytes;
  for (std::size_t i = 1; i < n; ++i) bytes.insert(bytes.end(), {1, 0, 0, 0, 0, 0, 0, 0});
  bytes.insert(bytes.end(), 8, 0);
  return bytes;
}
// A chain of `n` links.
Bytes chain_bytes(std::size_t n) {
  Bytes bytes(n - 1, 1);
  bytes.push_back(0);
  return bytes;
}
// The literal 7 under `n` negations.
Bytes expr_bytes(std::size_t n) {
  Bytes bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.insert(bytes.end(), {1, 0, 0, 0});
  bytes.insert(bytes.end(), {0, 0, 0, 0, 7, 0, 0, 0});
  return bytes;
}

template <typename T>
std::string decode_error(const Bytes& bytes) {
  auto r = decode<T>(bytes);
  return r ? "(decoded)" : r.error().display();
}

TEST(Stored, ExampleBytes) {
  EXPECT_EQ(encode(uint32_t{5}), (Bytes{5, 0, 0, 0}));
  EXPECT_EQ(encode(std::string("abc")), (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(encode(std::vector<uint32_t>{}), Bytes(8, 0));
  EXPECT_EQ(encode(std::optional<uint32_t>{}), (Bytes{0}));
  EXPECT_EQ(encode(std::optional<uint32_t>{7}), (Bytes{1, 7, 0, 0, 0}));
  EXPECT_EQ(encode(Three::C), (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(encode(Wrapper{1}), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(encode(Choice{WithValue{0x0102}}), (Bytes{1, 0, 0, 0, 2, 1}));
  EXPECT_EQ(encode(Choice{Unit{}}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(encode(std::array<uint8_t, 2>{4, 5}), (Bytes{4, 5}));
  EXPECT_EQ(encode(-1.0), (Bytes{0, 0, 0, 0, 0, 0, 0xf0, 0xbf}));
}

TEST(Stored, RoundTripAndExactSize) {
  Everything e = everything();
  Bytes bytes = encode(e);
  EXPECT_EQ(stored_size(e), bytes.size());
  auto back = decode<Everything>(bytes);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(back->u32, e.u32);
  EXPECT_EQ(back->text, e.text);
  EXPECT_EQ(back->hashed, e.hashed);
  EXPECT_EQ(back->set, e.set);
  EXPECT_EQ(back->choices, e.choices);
  EXPECT_EQ(*back->shared, *e.shared);
  EXPECT_EQ(*back->boxed, *e.boxed);
  EXPECT_EQ(encode(*back), bytes);

  // Writing into a buffer that held a longer value leaves exactly the bytes.
  Bytes reused(bytes.size() + 100, 0xAA);
  encode_into(e, reused);
  EXPECT_EQ(reused, bytes);
}

TEST(Stored, HashContainersWriteSortedSoEqualValuesGiveEqualBytes) {
  std::unordered_set<uint32_t> a, b;
  for (uint32_t i = 0; i < 1000; ++i) a.insert(i * 7919 % 1000);
  for (uint32_t i = 1000; i-- > 0;) b.insert(i);
  EXPECT_EQ(encode(a), encode(b));
  Bytes bytes = encode(std::unordered_set<uint32_t>{3, 1, 2});
  EXPECT_EQ(bytes, (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(Stored, SurplusBytesAreIgnored) {
  Bytes bytes = encode(Inner{1, "x"});
  bytes.push_back(0xff);
  bytes.push_back(0xee);
  auto r = decode<Inner>(bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (Inner{1, "x"}));
}

TEST(Stored, FailuresNameWhatWentWrong) {
  const std::string eof = "io error: unexpected end of file";
  EXPECT_EQ(decode_error<uint32_t>({}), eof);
  EXPECT_EQ(decode_error<uint64_t>({1, 2, 3}), eof);
  EXPECT_EQ(decode_error<std::vector<uint32_t>>({1, 0, 0}), eof);
  EXPECT_EQ(decode_error<std::optional<uint8_t>>({}), eof);
  EXPECT_EQ(decode_error<Three>({1, 0}), eof);
  EXPECT_EQ(decode_error<bool>({2}), "invalid u8 while decoding bool, expected 0 or 1, found 2");
  EXPECT_EQ(decode_error<std::optional<uint8_t>>({2, 0}), "tag for enum is not valid, found 2");
  EXPECT_EQ(decode_error<Three>({3, 0, 0, 0}),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_EQ(decode_error<Choice>({7, 0, 0, 0}),
            "invalid value: integer `7`, expected variant index 0 <= i < 3");
  EXPECT_EQ(decode_error<std::string>({5, 0, 0, 0, 0, 0, 0, 0, 'a'}), "io error: ");
  EXPECT_EQ(decode_error<std::string>({2, 0, 0, 0, 0, 0, 0, 0, 'a', 0x80}),
            "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 1");
  EXPECT_EQ(decode_error<std::string>({2, 0, 0, 0, 0, 0, 0, 0, 'a', 0xe2}),
            "string is not valid utf8: incomplete utf-8 byte sequence from index 1");
  EXPECT_EQ(decode_error<std::string>({3, 0, 0, 0, 0, 0, 0, 0, 0xe2, 0x82, 'x'}),
            "string is not valid utf8: invalid utf-8 sequence of 2 bytes from index 0");
}

TEST(Stored, HugeCountsFailWithoutReservingTheirSize) {
  // A claimed 2^40 elements with two present: the read fails at the third
  // element instead of reserving memory for the count.
  Bytes records = {0, 0, 0, 0, 0, 1, 0, 0};
  for (int i = 0; i < 2; ++i) {
    Bytes one = encode(Inner{i, "r"});
    records.insert(records.end(), one.begin(), one.end());
  }
  EXPECT_EQ(decode_error<std::vector<Inner>>(records), "io error: unexpected end of file");
  EXPECT_EQ(decode_error<std::vector<uint64_t>>(records), "io error: unexpected end of file");
  Bytes map = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ((decode_error<std::unordered_map<uint32_t, uint32_t>>(map)),
            "io error: unexpected end of file");

  // Elements that store as no bytes cost no input: a huge count of them ends
  // the read instead of looping and growing the container for ever. Up to the
  // limit they are read.
  const std::string too_many =
      "invalid length 1099511627776, expected at most 1048576 elements that store as no bytes";
  Bytes claim = {0, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(decode_error<std::vector<std::monostate>>(claim), too_many);
  EXPECT_EQ(decode_error<std::set<std::monostate>>(claim), too_many);
  EXPECT_EQ((decode_error<std::map<std::monostate, std::monostate>>(claim)), too_many);
  Bytes some = {0, 1, 0, 0, 0, 0, 0, 0};
  auto read = decode<std::vector<std::monostate>>(some);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 256u);
}

TEST(Stored, ValuesNestAtMostMaxDepthLevels) {
  const std::string too_deep = "recursion limit exceeded";
  // A Nest is one level (its list is none): n levels for n Nests.
  EXPECT_EQ(decode_error<Nest>(nest_bytes(kMaxDepth)), "(decoded)");
  EXPECT_EQ(decode_error<Nest>(nest_bytes(kMaxDepth + 1)), too_deep);
  // A link is two levels (the record and its box), the last one one: 2n - 1.
  EXPECT_EQ(decode_error<Chain>(chain_bytes(kMaxDepth / 2)), "(decoded)");
  EXPECT_EQ(decode_error<Chain>(chain_bytes(kMaxDepth / 2 + 1)), too_deep);
  // A negation is three levels (variant, record, box), the literal two: 3n + 2.
  EXPECT_EQ(decode_error<Expr>(expr_bytes((kMaxDepth - 2) / 3)), "(decoded)");
  EXPECT_EQ(decode_error<Expr>(expr_bytes((kMaxDepth - 2) / 3 + 1)), too_deep);
  // Input crafted a million levels deep stops at the limit, not at the end of
  // the stack.
  EXPECT_EQ(decode_error<Chain>(chain_bytes(1'000'000)), too_deep);
  EXPECT_EQ(decode_error<Expr>(expr_bytes(1'000'000)), too_deep);

  // What reads at the limit writes back the same bytes.
  Bytes nest = nest_bytes(kMaxDepth);
  EXPECT_EQ(encode(*decode<Nest>(nest)), nest);
  Bytes chain = chain_bytes(kMaxDepth / 2);
  EXPECT_EQ(encode(*decode<Chain>(chain)), chain);
  Bytes expr = expr_bytes((kMaxDepth - 2) / 3);
  EXPECT_EQ(encode(*decode<Expr>(expr)), expr);
}

TEST(Stored, RepeatedMapKeysKeepTheLastValue) {
  Bytes bytes = {2, 0, 0, 0, 0, 0, 0, 0, 1, 10, 1, 20};
  auto ordered = decode<std::map<uint8_t, uint8_t>>(bytes);
  ASSERT_TRUE(ordered);
  EXPECT_EQ(ordered->at(1), 20);
  auto hashed = decode<std::unordered_map<uint8_t, uint8_t>>(bytes);
  ASSERT_TRUE(hashed);
  EXPECT_EQ(hashed->size(), 1u);
  EXPECT_EQ(hashed->at(1), 20);
}

}  // namespace npu::stored_test
