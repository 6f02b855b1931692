// Handing buffer bytes over as vectors, and 4-bit packing.
#include <gtest/gtest.h>

#include "ir_common/buffer.h"
#include "numeric/int4.h"
#include "utils/core/error.h"
#include "utils/core/testing.h"

using npu::testing::panic_message;

namespace npu {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes used(const Buffer& b) {
  return Bytes(b.as_slice().begin(), b.as_slice().end());
}

TEST(IntoVec, TakesAdoptedStorageWithoutCopy) {
  std::vector<float> values = {1, 2, 3};
  values.reserve(10);
  const float* storage = values.data();
  std::size_t capacity = values.capacity();
  std::vector<float> back = Buffer::into_vec<float>(Buffer::from_vec(std::move(values)));
  EXPECT_EQ(back.data(), storage);
  EXPECT_EQ(back, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(back.capacity(), capacity);

  Buffer bytes = Buffer::from_vec(Bytes{1, 2, 3, 4});
  const std::uint8_t* data = bytes.mem().data();
  bytes.set_size(2);
  Bytes two = Buffer::into_vec<std::uint8_t>(std::move(bytes));
  EXPECT_EQ(two.data(), data);
  EXPECT_EQ(two, (Bytes{1, 2}));
}

TEST(IntoVec, CopiesWhateverItCannotTake) {
  // Shared memory: copied, and the other holder keeps its bytes.
  Buffer shared = Buffer::from_vec(std::vector<std::int32_t>{7, 8});
  Buffer other = shared;
  std::vector<std::int32_t> copy = Buffer::into_vec<std::int32_t>(std::move(shared));
  EXPECT_NE(copy.data(), reinterpret_cast<const std::int32_t*>(other.mem().data()));
  EXPECT_EQ(copy, (std::vector<std::int32_t>{7, 8}));
  EXPECT_EQ(other.as_slice_of<std::int32_t>()[1], 8);

  // An aligned block, and a vector of another 4-byte type: copied bit for bit.
  Buffer block = Buffer::create(8);
  block.as_mut_slice()[0] = 1;
  EXPECT_EQ(Buffer::into_vec<std::int32_t>(std::move(block)), (std::vector<std::int32_t>{1, 0}));
  std::vector<std::int32_t> bits =
      Buffer::into_vec<std::int32_t>(Buffer::from_vec(std::vector<float>{1.0f}));
  EXPECT_EQ(bits, std::vector<std::int32_t>{0x3F800000});

  EXPECT_TRUE(Buffer::into_vec<float>(Buffer()).empty());
  EXPECT_EQ(panic_message([] { Buffer::into_vec<float>(Buffer::create(6)); }),
            "assertion `left == right` failed\n  left: 2\n right: 0");
}

TEST(Int4Packing, Pairs) {
  EXPECT_EQ(pack_i4_pair(0x01, 0xFE), 0xE1);
  EXPECT_EQ(pack_i4_pair(0x03), 0x03);
  EXPECT_EQ(pack_i4_pair(0xF7, 0x00), 0x07);  // bits 4-7 of a code never count
  const std::pair<std::uint8_t, std::array<std::int8_t, 2>> rows[] = {
      {0x00, {0, 0}}, {0x7F, {-1, 7}}, {0x80, {0, -8}}, {0xFF, {-1, -1}}};
  for (const auto& [byte, pair] : rows) EXPECT_EQ(unpack_i4_pair(byte), pair);
}

TEST(Int4Packing, Buffers) {
  EXPECT_EQ(Buffer::pack_i4(Bytes{}).size(), 0u);
  EXPECT_EQ(used(Buffer::pack_i4(Bytes{0x05})), Bytes{0x05});
  EXPECT_EQ(used(Buffer::pack_i4(Bytes{0x01, 0x02, 0x03})), (Bytes{0x21, 0x03}));
  EXPECT_EQ(used(Buffer::pack_i4(Bytes{0xFF, 0xF8})), Bytes{0x8F});
  EXPECT_EQ(used(Buffer::pack_i4(Bytes{0x1A, 0x2B})), Bytes{0xBA});
  EXPECT_EQ(used(Buffer::pack_i4(4, 0x07)), (Bytes{0x77, 0x77}));
  EXPECT_EQ(used(Buffer::pack_i4(3, 0x0F)), (Bytes{0xFF, 0x0F}));
  EXPECT_EQ(Buffer::pack_i4(0, 0x07).size(), 0u);

  // Values 1, -2, 3 pack to 0xE1 0x03 and unpack with a 0 after the odd count.
  Bytes values = {1, static_cast<std::uint8_t>(-2), 3};
  Buffer packed = Buffer::pack_i4(values);
  EXPECT_EQ(used(packed), (Bytes{0xE1, 0x03}));
  EXPECT_EQ(packed.unpack_i4(), (std::vector<std::int8_t>{1, -2, 3, 0}));
  EXPECT_EQ(Buffer::from_bytes(Bytes{0x21, 0xF8}).unpack_i4(),
            (std::vector<std::int8_t>{1, 2, -8, -1}));

  // Every even-length sequence of values round-trips.
  std::vector<std::uint8_t> all;
  for (int v = -8; v <= 7; ++v) {
    for (int w = -8; w <= 7; ++w) {
      all.push_back(static_cast<std::uint8_t>(v));
      all.push_back(static_cast<std::uint8_t>(w));
    }
  }
  std::vector<std::int8_t> back = Buffer::pack_i4(all).unpack_i4();
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), all);
}

}  // namespace
}  // namespace npu
