#include "ir_common/buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "config/testing.h"
#include "numeric/half.h"
#include "utils/core/error.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;
using npu::testing::ScopedEnv;

namespace npu {
namespace {

using Bytes = std::vector<std::uint8_t>;

Buffer counting(std::size_t n, int* releases) {
  auto* data = new std::uint8_t[n]();
  std::iota(data, data + n, std::uint8_t{0});
  return Buffer::adopt(data, n,
                       Deallocator::from_closure([releases](std::uint8_t* p, std::uint64_t) {
                         ++*releases;
                         delete[] p;
                       }));
}

TEST(Buffer, CreateIsAlignedAndZeroFilled) {
  Buffer b = Buffer::create(10000);
  EXPECT_EQ(b.size(), 10000u);
  EXPECT_EQ(b.capacity(), 10000u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.mem().data()) % 4096, 0u);
  for (auto byte : b.as_slice()) ASSERT_EQ(byte, 0);
  Buffer zero = Buffer::create(0);
  EXPECT_EQ(zero.size(), 0u);
  EXPECT_EQ(zero.capacity(), 0u);
  EXPECT_EQ(to_debug(zero), "empty");
  Buffer empty;
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(empty.mem().data()) % 4096, 0u);
  EXPECT_EQ(to_debug(empty), "empty");
}

TEST(Buffer, Dump) {
  Bytes bytes(45);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  bytes[0] = 255;
  Buffer b = Buffer::from_bytes(bytes);
  std::string first = "[255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19]\n";
  std::string second =
      "[20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39]\n";
  EXPECT_EQ(to_debug(b), first + second + "[40, 41, 42, 43, 44]\n");
  {
    ScopedEnv env("BUFFER_TRACE_LINE_LIMIT", "2");
    EXPECT_EQ(to_debug(b), first + second + "......\n");
    Buffer forty = Buffer::from_bytes(std::span(bytes).first(40));
    EXPECT_EQ(to_debug(forty), first + second);
  }
  {
    ScopedEnv env("BUFFER_TRACE_LINE_LIMIT", "0");
    EXPECT_EQ(to_debug(b), "......\n");
    EXPECT_EQ(to_debug(Buffer()), "empty");
  }
  {
    ScopedEnv env("BUFFER_TRACE_LINE_LIMIT", "+18446744073709551615");
    EXPECT_EQ(to_debug(b), first + second + "[40, 41, 42, 43, 44]\n");
  }
  const std::pair<const char*, const char*> bad[] = {
      {"x1", "BUFFER_TRACE_LINE_LIMIT:x1 cannot be parsed: invalid digit found in string"},
      {"", "BUFFER_TRACE_LINE_LIMIT: cannot be parsed: cannot parse integer from empty string"},
      {"-1", "BUFFER_TRACE_LINE_LIMIT:-1 cannot be parsed: invalid digit found in string"},
      {"18446744073709551616",
       "BUFFER_TRACE_LINE_LIMIT:18446744073709551616 cannot be parsed: number too large to fit in "
       "target type"},
      {"\xff", "value of BUFFER_TRACE_LINE_LIMIT is not a string"},
  };
  for (const auto& [value, message] : bad) {
    ScopedEnv env("BUFFER_TRACE_LINE_LIMIT", value);
    EXPECT_EQ(panic_message([&] { to_debug(b); }), message);
  }
}

TEST(Buffer, EqualityLooksAtUsedBytesOnly) {
  Bytes bytes = {1, 2, 3};
  Buffer aligned = Buffer::from_bytes(bytes);
  Buffer adopted = Buffer::from_vec(Bytes{1, 2, 3, 4});
  adopted.set_size(3);
  EXPECT_NE(aligned.capacity(), adopted.capacity());
  EXPECT_EQ(aligned, adopted);
  EXPECT_EQ(npu_hash(aligned), npu_hash(adopted));
  adopted.set_size(4);
  EXPECT_NE(aligned, adopted);
  EXPECT_EQ(Buffer(), Buffer::create(0));
}

TEST(Buffer, SetSize) {
  Buffer b = Buffer::from_vec(Bytes{1, 2, 3, 4});
  b.set_size(0);
  EXPECT_TRUE(b.empty());
  b.set_size(4);
  EXPECT_EQ(b.as_slice()[3], 4);
  EXPECT_EQ(panic_message([&] { b.set_size(5); }), "assertion failed: size <= self.mem.capacity");
  EXPECT_EQ(b.size(), 4u);
}

TEST(Buffer, AlignRows) {
  Buffer b = Buffer::from_bytes(Bytes{1, 2, 3, 4, 5, 6});
  Buffer wide = b.align_rows(3, 4);
  EXPECT_EQ(Bytes(wide.as_slice().begin(), wide.as_slice().end()),
            (Bytes{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0}));
  Buffer same = b.align_rows(3, 2);
  EXPECT_EQ(same.mem().data(), b.mem().data());
  EXPECT_EQ(panic_message([] { Buffer::create(7).align_rows(2, 4); }),
            "called `Option::unwrap()` on a `None` value");
  EXPECT_EQ(panic_message([&] { b.align_rows(0, 4); }),
            "attempt to calculate the remainder with a divisor of zero");
  EXPECT_EQ(panic_message([&] { b.align_rows(3, 0); }), "assertion failed: alignment != 0");
}

TEST(Buffer, ReleaseRunsOnceAfterTheLastHolder) {
  int releases = 0;
  {
    Buffer a = counting(8, &releases);
    Buffer b = a;
    a.reset();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(b.size(), 8u);
    EXPECT_EQ(b.as_slice()[7], 7);
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(releases, 1);
}

// ---- copy-on-write -------------------------------------------------------------

TEST(CopyOnWrite, SoleOwnerWritesInPlace) {
  Buffer b = Buffer::from_bytes(Bytes{1, 2, 3});
  const std::uint8_t* before = b.mem().data();
  b.as_mut_slice()[0] = 9;
  EXPECT_EQ(b.mem().data(), before);
  EXPECT_EQ(b.as_slice()[0], 9);
}

TEST(CopyOnWrite, WriterNeverChangesAnotherHoldersBytes) {
  int releases = 0;
  Buffer original = counting(6, &releases);
  original.set_size(4);  // the copy takes the whole capacity all the same
  Buffer writer = original;
  EXPECT_TRUE(original.is_shared());
  writer.as_mut_slice()[0] = 100;
  EXPECT_NE(writer.mem().data(), original.mem().data());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(writer.mem().data()) % 4096, 0u);
  EXPECT_EQ(writer.as_slice()[0], 100);
  EXPECT_EQ(original.as_slice()[0], 0);
  EXPECT_FALSE(original.is_shared());
  EXPECT_FALSE(writer.is_shared());
  EXPECT_EQ(writer.capacity(), 6u);
  writer.set_size(6);
  EXPECT_EQ(writer.as_slice()[5], 5);
  // The lent memory stays with the other holder and is released with it.
  EXPECT_EQ(releases, 0);
  original = Buffer();
  EXPECT_EQ(releases, 1);
}

TEST(CopyOnWrite, TypedWriteAndEmptyMemory) {
  Buffer a = Buffer::from_slice<float>(std::vector<float>{1, 2});
  Buffer b = a;
  b.as_mut_slice_of<float>()[1] = 5;
  EXPECT_EQ(a.as_slice_of<float>()[1], 2.0f);
  EXPECT_EQ(b.as_slice_of<float>()[1], 5.0f);

  Buffer e1;
  Buffer e2 = e1;
  EXPECT_TRUE(e2.as_mut_slice().empty());
  EXPECT_EQ(e2.capacity(), 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e2.mem().data()) % 4096, 0u);
}

TEST(CopyOnWrite, WritersOnOtherThreads) {
  Buffer shared = Buffer::create(1 << 16);
  std::vector<Buffer> copies(4, shared);
  std::vector<std::jthread> threads;
  for (std::size_t t = 0; t < copies.size(); ++t) {
    threads.emplace_back([&copies, t] {
      auto bytes = copies[t].as_mut_slice();
      std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(t + 1));
    });
  }
  threads.clear();
  for (std::size_t t = 0; t < copies.size(); ++t) {
    EXPECT_EQ(copies[t].as_slice()[12345], t + 1);
  }
  for (auto byte : shared.as_slice()) ASSERT_EQ(byte, 0);
}

// ---- typed access and stored form ------------------------------------------------

TEST(Buffer, TypedSlices) {
  std::vector<float> values;
  values.reserve(8);
  values = {1.5f, -2.0f, 3.0f};
  values.reserve(8);
  std::size_t capacity = values.capacity();
  const float* storage = values.data();
  Buffer b = Buffer::from_vec(std::move(values));
  EXPECT_EQ(b.size(), 12u);
  EXPECT_EQ(b.capacity(), capacity * 4);
  EXPECT_EQ(reinterpret_cast<const float*>(b.mem().data()), storage);  // no copy
  EXPECT_EQ(to_debug(b), "[0, 0, 192, 63, 0, 0, 0, 192, 0, 0, 64, 64]\n");
  auto floats = b.as_slice_of<float>();
  ASSERT_EQ(floats.size(), 3u);
  EXPECT_EQ(floats[1], -2.0f);
  b.set_size(capacity * 4);
  EXPECT_EQ(b.as_slice_of<float>().back(), 0.0f);

  Buffer six = Buffer::create(6);
  EXPECT_EQ(panic_message([&] { six.as_slice_of<float>(); }),
            "assertion `left == right` failed\n  left: 2\n right: 0");
  EXPECT_EQ(panic_message([&] { six.as_mut_slice_of<std::int32_t>(); }),
            "assertion `left == right` failed\n  left: 2\n right: 0");
  EXPECT_EQ(six.as_slice_of<f16>().size(), 3u);
}

TEST(Buffer, MisalignedLentMemoryIsRefused) {
  alignas(8) static std::uint8_t storage[16] = {};
  Buffer b = Buffer::adopt(storage + 1, 8, Deallocator());
  EXPECT_EQ(panic_message([&] { b.as_slice_of<std::int32_t>(); }),
            "buffer data is not aligned to 4 bytes");
  EXPECT_EQ(b.as_slice_of<std::uint8_t>().size(), 8u);
}

TEST(Buffer, StoredForm) {
  Buffer b = Buffer::from_bytes(Bytes{7, 8, 9});
  Bytes bytes = stored::encode(b);
  EXPECT_EQ(bytes, (Bytes{3, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}));
  EXPECT_EQ(stored::decode<Buffer>(bytes).value(), b);
  EXPECT_EQ(stored::encode(Buffer()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
  // Only the bytes in use are written, whatever the capacity behind them.
  Bytes roomy{5, 6};
  roomy.reserve(64);
  Buffer partial = Buffer::from_vec(std::move(roomy));
  ASSERT_GT(partial.capacity(), partial.size());
  EXPECT_EQ(stored::encode(partial), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 5, 6}));
  Bytes truncated = {4, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9};
  EXPECT_EQ(stored::decode<Buffer>(truncated).error().message(),
            "io error: unexpected end of file");
}

}  // namespace
}  // namespace npu
