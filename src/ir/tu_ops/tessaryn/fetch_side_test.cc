// Stored forms of the fetch sequencer, the fetch network, the feed buffer and
// the register-file records.

#include <gtest/gtest.h>

#include "ir/tu_ops/tessaryn/feed_buffer.h"
#include "ir/tu_ops/tessaryn/fetch_network.h"
#include "ir/tu_ops/tessaryn/fetch_sequencer.h"
#include "ir/tu_ops/tessaryn/register_file.h"
#include "ir/tu_ops/tessaryn/testing.h"
#include "utils/core/text.h"

namespace npu::ir::tu_ops::tessaryn {
namespace {

using namespace testing;
using stored::decode;
using stored::encode;

constexpr const char* kEof = "io error: unexpected end of file";

std::string index_error(std::uint32_t index, std::uint32_t n) {
  return "invalid value: integer `" + std::to_string(index) +
         "`, expected variant index 0 <= i < " + std::to_string(n);
}

FetchSequencer plain_fetch(bool interleave) {
  FetchSequencer f;
  f.sequencer = sample_sequencer();
  f.interleave = interleave;
  return f;
}

WriteToRegisterFile sample_write() {
  return WriteToRegisterFile{
      RegisterFileType::VectorRegisterFile, sample_shape(), f32(), 1, 2, 3, 4, 3, 32};
}

FetchNetwork sample_network() {
  return FetchNetwork{sample_shape(), f32(), 8, {BroadcastKind::Dim0Broadcast{1, 2, 3}}, 32, true};
}

TEST(FetchSequencerStored, PlainLoopStoresTagsAndIndicesAfterTheSequencer) {
  for (bool interleave : {false, true}) {
    auto expected =
        Bytes().value(sample_sequencer()).u8(0).u32(0).u32(0).u32(0).u8(interleave).u8(0).u8(0);
    EXPECT_EQ(encode(plain_fetch(interleave)), expected.v);
  }
  // The sequencer: shape, type, projection, alignment, then the flag byte.
  Sequencer s = sample_sequencer();
  EXPECT_EQ(
      encode(s),
      Bytes().value(s.source_shape).value(s.element_type).value(s.projection).u64(64).u8(1).v);
}

TEST(FetchSequencerStored, GoldenBytesOfTheEnums) {
  FetchPadding pad{FetchPadding::LastAxisPad{4294967295u, tag_label("W"), {}, {}}};
  EXPECT_EQ(prefix(encode(pad), 8), Bytes().u32(1).raw({0xFF, 0xFF, 0xFF, 0xFF}).v);
  EXPECT_EQ(std::get<FetchPadding::LastAxisPad>(decode<FetchPadding>(encode(pad))->value).pad_value,
            4294967295u);

  FetchMode indirect{IndirectLoop{tag_label("H"), {1, 2, 0x0304}}};
  EXPECT_EQ(encode(indirect),
            Bytes().u32(1).value(tag_label("H")).u64(3).raw({1, 0, 2, 0, 4, 3}).v);

  RightPadding per_axis{RightPadding::ValidCountPerAxis{{5}, tag_label("C")}};
  EXPECT_EQ(encode(per_axis), Bytes().u32(2).u64(1).u64(5).value(tag_label("C")).v);
  LeftPadding left{LeftPadding::Padding{7}};
  EXPECT_EQ(encode(left), Bytes().u32(1).u64(7).v);
  FetchConversion conv{FetchConversion::DequantizePerAxis{f32(), tag_label("C")}};
  EXPECT_EQ(encode(conv), Bytes().u32(2).value(f32()).value(tag_label("C")).v);
}

TEST(FetchSequencerStored, ReadErrors) {
  EXPECT_ERROR(decode<FetchMode>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<FetchPadding>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<LeftPadding>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<RightPadding>(Bytes().u32(3).v), index_error(3, 3));
  EXPECT_ERROR(decode<FetchConversion>(Bytes().u32(3).v), index_error(3, 3));

  auto bytes = encode(plain_fetch(false));
  const std::size_t buffer_tag = encode(sample_sequencer()).size();
  auto bad_tag = bytes;
  bad_tag[buffer_tag] = 2;
  EXPECT_ERROR(decode<FetchSequencer>(bad_tag), "tag for enum is not valid, found 2");
  auto bad_bool = bytes;
  bad_bool[buffer_tag + 13] = 2;
  EXPECT_ERROR(decode<FetchSequencer>(bad_bool),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");

  // Custom bases whose count promises more than the input holds.
  FetchSequencer with_bases = plain_fetch(false);
  with_bases.custom_bases = std::vector<std::uint64_t>{1, 2, 3};
  auto cut = encode(with_bases);
  cut.resize(cut.size() - 4);
  EXPECT_ERROR(decode<FetchSequencer>(cut), kEof);
}

TEST(FetchNetworkStored, BroadcastKindBytesAndSizes) {
  EXPECT_EQ(encode(BroadcastKind{}), Bytes().u32(0).v);
  EXPECT_EQ(encode(BroadcastKind{BroadcastKind::Dim0Broadcast{1, 2, 3}}),
            Bytes().u32(4).u64(1).u64(2).u64(3).v);
  EXPECT_EQ(encode(BroadcastKind{BroadcastKind::TransposedDim1Broadcast{5}}),
            Bytes().u32(7).u64(5).v);
  const BroadcastKind kinds[] = {{BroadcastKind::Direct{}},
                                 {BroadcastKind::InnerBroadcast{1}},
                                 {BroadcastKind::OuterBroadcast{1}},
                                 {BroadcastKind::Transpose{1, 2}},
                                 {BroadcastKind::Dim0Broadcast{1, 2, 3}},
                                 {BroadcastKind::Dim1Broadcast{1, 2}},
                                 {BroadcastKind::InterTranspose{1, 2, 3}},
                                 {BroadcastKind::TransposedDim1Broadcast{1}},
                                 {BroadcastKind::CustomDim1Broadcast{1, 2}}};
  const std::uint64_t sizes[] = {4, 12, 12, 20, 28, 20, 28, 12, 20};
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(kinds[i].value.index(), i);
    EXPECT_EQ(stored::stored_size(kinds[i]), sizes[i]) << i;
  }
  EXPECT_ERROR(decode<BroadcastKind>(Bytes().u32(9).v), index_error(9, 9));

  FetchNetwork n = sample_network();
  EXPECT_EQ(
      encode(n),
      Bytes().value(n.input_shape).value(f32()).u64(8).u32(4).u64(1).u64(2).u64(3).u64(32).u8(1).v);
  auto bad = encode(n);
  bad.back() = 3;
  EXPECT_ERROR(decode<FetchNetwork>(bad),
               "invalid u8 while decoding bool, expected 0 or 1, found 3");
}

TEST(FeedBufferStored, OperationsShiftAndSliding) {
  FeedBuffer fb{sample_shape(), f32(), {}, {}, {}, 1, false, {}};
  EXPECT_EQ(encode(fb), Bytes()
                            .value(sample_shape())
                            .value(f32())
                            .u64(0)
                            .u64(0)
                            .u64(0)
                            .u64(0)
                            .u64(0)
                            .u64(1)
                            .u8(0)
                            .u32(0)
                            .v);
  std::vector<InitialOperation> ops{{InitialOperation::ZeroPadLeft{2}},
                                    {InitialOperation::Slice{5}}};
  EXPECT_EQ(encode(ops), Bytes().u64(2).u32(0).u64(2).u32(1).u64(5).v);
  EXPECT_EQ(encode(OptionInitialShiftDim{OptionInitialShiftDim::Some{3}}), Bytes().u32(1).u64(3).v);
  EXPECT_EQ(encode(Sliding{9, {}, 2}), Bytes().u64(9).u64(0).u64(2).v);
  EXPECT_ERROR(decode<InitialOperation>(Bytes().u32(2).u64(0).v), index_error(2, 2));
  EXPECT_ERROR(decode<OptionInitialShiftDim>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<std::vector<InitialOperation>>(Bytes().u64(2).u32(0).u64(2).u32(1).v), kEof);
}

TEST(RegisterFileStored, GoldenBytes) {
  WriteToRegisterFile w = sample_write();
  EXPECT_EQ(prefix(encode(w), 4), Bytes().u32(1).v);
  EXPECT_EQ(encode(w), Bytes()
                           .u32(1)
                           .value(sample_shape())
                           .value(f32())
                           .u64(1)
                           .u64(2)
                           .u64(3)
                           .u64(4)
                           .u64(3)
                           .u64(32)
                           .v);

  LoadRegisterFile load{sample_network(), w, std::nullopt};
  EXPECT_EQ(encode(load), Bytes().value(load.fetch_network).value(w).u8(0).v);
  load.buffer = Buffer::from_bytes(std::vector<std::uint8_t>{7, 8});
  EXPECT_EQ(encode(load), Bytes().value(load.fetch_network).value(w).u8(1).u64(2).raw({7, 8}).v);
  expect_round_trip(load);

  LoadTensorRegisterFile sub{load, 4, {ExecutionContext::Sub{}}};
  auto sub_bytes = encode(sub);
  EXPECT_EQ(std::vector(sub_bytes.end() - 12, sub_bytes.end()), Bytes().u64(4).u32(1).v);
  LoadTensorRegisterFile main{load, 4, {ExecutionContext::Main{true}}};
  auto main_bytes = encode(main);
  EXPECT_EQ(std::vector(main_bytes.end() - 5, main_bytes.end()), Bytes().u32(0).u8(1).v);

  TensorRegisterFileSequencer seq{sample_sequencer(), 2, RegReadCacheMode::RegReadCacheBypassMode,
                                  true};
  EXPECT_EQ(encode(seq), Bytes().value(sample_sequencer()).u64(2).u32(1).u8(1).v);
  auto bad = encode(seq);
  bad.back() = 2;
  EXPECT_ERROR(decode<TensorRegisterFileSequencer>(bad),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
}

TEST(RegisterFileStored, EnumIndicesNamesAndErrors) {
  EXPECT_EQ(encode(TessarynAlu::ClipMax), Bytes().raw({0x12, 0, 0, 0}).v);
  EXPECT_EQ(to_debug(TessarynAlu::ClipMax), "ClipMax");
  EXPECT_EQ(to_debug(TessarynAlu::FpMul0), "FpMul0");
  EXPECT_EQ(*decode<TessarynAlu>(Bytes().u32(10).v), TessarynAlu::FpFma);
  EXPECT_ERROR(decode<TessarynAlu>(Bytes().u32(19).v), index_error(19, 19));
  EXPECT_ERROR(decode<RegisterFileType>(Bytes().u32(2).v), index_error(2, 2));
  EXPECT_ERROR(decode<RegReadCacheMode>(Bytes().u32(3).v), index_error(3, 3));
  auto load = encode(LoadRegisterFile{sample_network(), sample_write(), std::nullopt});
  load.back() = 5;
  EXPECT_ERROR(decode<LoadRegisterFile>(load), "tag for enum is not valid, found 5");
}

}  // namespace
}  // namespace npu::ir::tu_ops::tessaryn
