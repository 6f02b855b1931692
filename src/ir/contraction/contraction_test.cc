#include "ir/contraction/contraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/pass_ops/stored_testing.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::bad_index;
using testing::decode_error;
using testing::expect_round_trip;
using testing::LeBytes;

TEST(ContractionStored, GoldenBytes) {
  ElementType f32 = ElementType::Float32{};
  ElementType i8 = ElementType::Int8{QuantizationInfo{{{-1, 1}}, {}}};
  TuContraction empty;
  empty.input_element_type = f32;
  empty.filter_element_type = i8;
  EXPECT_EQ(stored::encode(empty),
            LeBytes().add(stored::encode(f32)).add(stored::encode(i8)).zeros(104).v);
  EXPECT_EQ(stored::encode(TuContractionAxis{AxisTag{}, 9, true, false, true}),
            LeBytes().u32(0).u64(9).u8(1).u8(0).u8(1).v);
  EXPECT_EQ(stored::encode(LoweredSlide{1, 2, 3, 4, 5, 6}),
            LeBytes().u64(1).u64(2).u64(3).u64(4).u64(5).u64(6).v);
  EXPECT_EQ(stored::encode(VAccInputInfo{7, 8, 9, true}), LeBytes().u64(7).u64(8).u64(9).u8(1).v);
  using enum EinsumBroadcast;
  EXPECT_EQ(stored::encode(std::vector{Broadcast, Directcast, Broadcast}),
            LeBytes().u64(3).u32(0).u32(1).u32(0).v);
}

TEST(ContractionStored, ReadErrors) {
  const std::string bad_bool = "invalid u8 while decoding bool, expected 0 or 1, found 2";
  EXPECT_EQ(decode_error<TuContractionAxis>(LeBytes().u32(0).u64(1).u8(0).u8(2).u8(0)), bad_bool);
  EXPECT_EQ(decode_error<VAccInputInfo>(LeBytes().u64(0).u64(0).u64(0).u8(2)), bad_bool);
  EXPECT_EQ(decode_error<EinsumBroadcast>(LeBytes().u32(2)), bad_index(2, 2));
  EXPECT_EQ(decode_error<LoweredSlide>(LeBytes().zeros(47)), "io error: unexpected end of file");
}

TEST(ContractionStored, RoundTrip) {
  TuContractionAxis c{tag_label_stride(AxisTagLabel{"C"}, 1), 64, true, true, true};
  TuContractionAxis w{tag_label_stride(AxisTagLabel{"W"}, 64), 8, true, false, false};
  TuContraction t;
  t.input_element_type = ElementType::Int8{QuantizationInfo{{{-2, 2}}, {}}};
  t.segments = {w};
  t.acc = {c, w};
  t.dpe_reg_tile = {c};
  t.lat = {w};
  expect_round_trip(t);
  expect_round_trip(LoweredSlide{4, 1, 3, 2, 1, 1});
  expect_round_trip(VAccInputInfo{2, 16, 4, false});
}

}  // namespace
}  // namespace npu::ir
