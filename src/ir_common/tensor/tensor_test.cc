#include "ir_common/tensor/tensor.h"

#include <gtest/gtest.h>

#include <limits>

#include "config/presets.h"
#include "ir_common/testing.h"
#include "utils/core/hash.h"
#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Installs the "sorvan" preset, changed by `edit`, for one test.
testing::ScopedConfig sorvan_with(const testing::ScopedConfig::Edit& edit = {}) {
  return testing::ScopedConfig(config::Config::from_preset(config::Preset::Sorvan), edit);
}

ElementType int8_with(std::vector<QuantizationParameter> params, std::vector<AxisIndex> axes = {}) {
  return ElementType::Int8{QuantizationInfo{std::move(params), std::move(axes)}};
}

TensorShape hw(std::uint64_t h, std::uint64_t w) {
  return LabeledShape::from_dims(std::array<std::uint64_t, 2>{h, w});
}

TEST(Tensor, DefaultAndNew) {
  Tensor t;
  EXPECT_EQ(t.shape, TensorShape::new_labeled());
  EXPECT_TRUE(t.element_type.is_float32());
  EXPECT_TRUE(t.buffer.empty());
  EXPECT_TRUE(t.source.is_unknown());
  EXPECT_FALSE(t.buffer_type.has_value());
  EXPECT_FALSE(t.has_data());

  Tensor u(UnlabeledShape({2, 3}), ElementType::Int16{});
  EXPECT_EQ(u.shape, TensorShape(UnlabeledShape({2, 3})));
  EXPECT_EQ(u.size_in_bytes(), 12u);
  EXPECT_TRUE(u.buffer.empty());
}

TEST(Tensor, ValidateQuantizationCount) {
  // Per-tensor types need exactly one parameter; per-axis types are not
  // counted here.
  Tensor two(hw(1, 1), int8_with({{-1, 1}, {-2, 2}}));
  EXPECT_ERROR(two.validate(),
               "per-tensor quantization(i8\n(axes: [], <(m:-1, M:1) x 2>)\n(s: "
               "0.00784313725490196, o: 0) x 2) should have a single parameter");
  Tensor none(hw(1, 1), ElementType::Uint8{QuantizationInfo{{}, {}}});
  EXPECT_ERROR(none.validate(),
               "per-tensor quantization(u8\n(axes: [], <> x 0)) should have a single parameter");
  Tensor per_axis(hw(1, 2), int8_with({{-1, 1}, {-2, 2}}, {AxisIndex(1)}));
  EXPECT_TRUE(per_axis.validate());
}

TEST(Tensor, ValidateBufferLength) {
  struct Case {
    TensorShape shape;
    ElementType type;
    std::uint64_t bytes;
  };
  auto la = LoweredActivationShape::new_checked(AxisSizeMap{{Axis::Batch, 1},
                                                            {Axis::HeightOuter, 1},
                                                            {Axis::ChannelOuter, 64},
                                                            {Axis::Height, 1},
                                                            {Axis::Channel, 1},
                                                            {Axis::Width, 3}},
                                                3);
  ASSERT_TRUE(la);
  const Case cases[] = {
      {hw(2, 2), ElementType::Float32{}, 16},
      {UnlabeledShape({5}), ElementType::of(ElementKind::Int4), 3},
      {UnlabeledShape({5}), ElementType::RawInt4{}, 3},
      {UnlabeledShape({5}), ElementType::of(ElementKind::Int4Decoded), 5},
      {UnlabeledShape({5}), ElementType::of(ElementKind::DoubleInt4), 5},
      {UnlabeledShape({3}), ElementType::RawInt64{}, 24},
      {UnlabeledShape({3}), ElementType::Bfloat16{}, 6},
      // The innermost axis of 3 is padded to the MAC width of 32.
      {*la, ElementType::of(ElementKind::Int8), 64 * 32},
  };
  for (const Case& c : cases) {
    Tensor t(c.shape, c.type);
    t.buffer = Buffer::create(c.bytes);
    EXPECT_TRUE(t.validate()) << to_display(t);
    EXPECT_TRUE(t.has_data());
    t.buffer = Buffer::create(c.bytes + 1);
    EXPECT_FALSE(t.validate()) << to_display(t);
    EXPECT_PANIC(t.has_data(),
                 fmt::format("assertion `left == right` failed\n  left: {}\n right: {}",
                             c.bytes + 1, c.bytes));
  }

  Tensor f(hw(2, 2), ElementType::Float32{});
  f.buffer = Buffer::create(5);
  EXPECT_ERROR(f.validate(), "Invalid buffer length(5 B) != (16 B) for [2x2] HxW of f32");

  // A dynamic shape takes a buffer of any length.
  Tensor d(DynamicShape{Undetermined{2}}, ElementType::Float32{});
  d.buffer = Buffer::create(7);
  EXPECT_TRUE(d.validate());
  EXPECT_TRUE(d.has_data());
}

TEST(Tensor, NewWithBuffer) {
  // An empty buffer is never checked against the shape.
  EXPECT_TRUE(Tensor::new_with_buffer(hw(4, 4), ElementType::Float32{}, Buffer()));

  auto bad = Tensor::new_with_buffer(hw(2, 2), ElementType::Float32{}, Buffer::create(5));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(), "f32\n[2x2] HxW\nbuffer 5B\nname: \nsource: unknown\n");
  ASSERT_NE(bad.error().cause(), nullptr);
  EXPECT_EQ(bad.error().cause()->message(),
            "Invalid buffer length(5 B) != (16 B) for [2x2] HxW of f32");

  auto two = Tensor::new_with_buffer(hw(1, 1), int8_with({{-1, 1}, {-2, 2}}), Buffer());
  ASSERT_FALSE(two);
  EXPECT_TRUE(two.error().cause()->message().starts_with("per-tensor quantization(i8\n"));

  auto ok = Tensor::with_data(hw(1, 2), ElementType::Int16{},
                              Buffer::from_vec(std::vector<std::int16_t>{1, -1}));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->buffer.as_slice_of<std::int16_t>()[1], -1);
}

TEST(Tensor, CopiesShareStorageUntilWritten) {
  Tensor a = Tensor::new_with_buffer(hw(1, 4), ElementType::RawUint8{},
                                     Buffer::from_bytes(Bytes{1, 2, 3, 4}))
                 .value();
  a.name = "a";
  a.source = TensorSource::some({TensorUid::Onnx{"x"}});
  Tensor b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(hash_value(a), hash_value(b));
  EXPECT_EQ(a.buffer.mem().data(), b.buffer.mem().data());
  b.buffer.as_mut_slice()[0] = 9;
  EXPECT_EQ(a.buffer.as_slice()[0], 1);
  EXPECT_EQ(b.buffer.as_slice()[0], 9);
  EXPECT_NE(a, b);
}

TEST(Tensor, ValueLine) {
  struct Case {
    ElementType type;
    Bytes bytes;
    const char* line;
  };
  const Case cases[] = {
      {ElementType::Float32{}, {0x00, 0x00, 0xC0, 0x3F}, "buffer value 1.5"},
      {ElementType::Float32{}, {0x00, 0x00, 0x80, 0x3F}, "buffer value 1"},
      {ElementType::Float32{}, {0x00, 0x00, 0xC0, 0x7F}, "buffer value NaN"},
      {ElementType::Float64{}, {0, 0, 0, 0, 0, 0, 0xF0, 0xFF}, "buffer value -inf"},
      {ElementType::Float16{}, {0x00, 0x3E}, "buffer value 1.5"},
      {ElementType::Bfloat16{}, {0xC0, 0xBF}, "buffer value -1.5"},
      {ElementType::Float8e4m3{}, {0x38}, "buffer value 1"},
      {ElementType::Float8e5m2{}, {0x7C}, "buffer value inf"},
      {ElementType::Bool{}, {1}, "buffer value true"},
      {ElementType::Bool{}, {0}, "buffer value false"},
      {ElementType::RawUint8{}, {200}, "buffer value 200"},
      {ElementType::RawInt8{}, {200}, "buffer value -56"},
      {ElementType::RawInt16{}, {0xFE, 0xFF}, "buffer value -2"},
      {ElementType::RawInt32{}, {0x00, 0x00, 0x00, 0x80}, "buffer value -2147483648"},
      {ElementType::RawInt64{}, {1, 0, 0, 0, 0, 0, 0, 0}, "buffer value 1"},
      {ElementType::RawInt4{}, {0x0F}, "buffer value 15"},
      {ElementType::of(ElementKind::Int4Decoded), {0xF9}, "buffer value -7"},
      {ElementType::of(ElementKind::DoubleInt4), {0x8F}, "buffer value -1/-8"},
      // Bytes that are not whole elements fall back to the length line.
      {ElementType::Float32{}, {1, 2, 3}, "buffer 3B"},
      {ElementType::Float32{}, {1, 2, 3, 4, 5, 6}, "buffer 6B"},
  };
  for (const Case& c : cases) {
    Tensor t(UnlabeledShape({1}), c.type);
    t.buffer = Buffer::from_bytes(c.bytes);
    std::string text = to_display(t);
    // The buffer line follows the shape line "[1]".
    std::size_t start = text.find("[1]\n") + 4;
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), c.line) << to_debug(c.type);
  }
}

TEST(Tensor, TextForm) {
  Tensor t(hw(2, 3), ElementType::RawInt8{});
  t.buffer = Buffer::create(6);
  EXPECT_EQ(to_display(t), "raw_i8\n[2x3] HxW\nbuffer 6B\nname: \nsource: unknown\n");

  t.buffer = Buffer();
  t.buffer_type = BufferType::Sram;
  t.name = "model/conv/out";
  t.source = TensorSource::None{};
  EXPECT_EQ(to_display(t),
            "raw_i8\n[2x3] HxW\nno buffer\nsram\nname: model\n  /conv\n  /out\nsource: none\n");

  t.buffer_type.reset();
  t.name = "a/";
  std::set<TensorUid> uids;
  for (std::uint64_t i = 0; i < 5; ++i) uids.insert(TensorUid::Tflite{0, i});
  t.source = TensorSource::some(uids);
  EXPECT_EQ(to_display(t),
            "raw_i8\n[2x3] HxW\nno buffer\nname: a\n  /\n"
            "source: {(0, 0), (0, 1), (0, 2), (0, 3),\n(0, 4)}\n");

  EXPECT_EQ(to_display(TensorSource::some({})), "{}");
  EXPECT_EQ(to_display(TensorSource()), "unknown");

  const std::pair<BufferType, const char*> names[] = {
      {BufferType::Dram, "dram"}, {BufferType::Tcm, "tcm"}, {BufferType::Sram, "sram"},
      {BufferType::Trf, "trf"},   {BufferType::Vrf, "vrf"}, {BufferType::Acc, "acc"},
      {BufferType::VAcc, "vacc"},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(to_display(type), name);
  EXPECT_EQ(to_debug(BufferType::VAcc), "VAcc");
}

TEST(Tensor, StoredForm) {
  Tensor t(hw(1, 2), ElementType::of(ElementKind::Int8));
  t.buffer = Buffer::from_bytes(Bytes{7, 8});
  t.name = "x";
  t.source = TensorSource::some({TensorUid::Tflite{0, 3}, TensorUid::Onnx{"in"}});
  t.buffer_type = BufferType::Vrf;
  Bytes bytes = stored::encode(t);
  EXPECT_EQ(stored::decode<Tensor>(bytes).value(), t);
  // The buffer type is the last field: 1, then the variant number 4.
  EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), (Bytes{1, 4, 0, 0, 0}));

  // An absent buffer type and an unknown source: variant 2, no payload, then 0.
  t.buffer_type.reset();
  t.source = TensorSource();
  bytes = stored::encode(t);
  EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), (Bytes{2, 0, 0, 0, 0}));
  Tensor back = stored::decode<Tensor>(bytes).value();
  EXPECT_EQ(back, t);
  EXPECT_FALSE(back.buffer_type.has_value());

  // Every field is required: a record that ends before the buffer type's tag
  // byte is cut short, not a tensor without a buffer type.
  t.buffer_type = BufferType::Dram;
  bytes = stored::encode(t);
  bytes.resize(bytes.size() - 5);
  EXPECT_ERROR(stored::decode<Tensor>(bytes), "io error: unexpected end of file");
  bytes.resize(bytes.size() - 1);
  EXPECT_FALSE(stored::decode<Tensor>(bytes));
}

TEST(TensorIndex, AddIsChecked) {
  EXPECT_EQ(TensorIndex(5).add(2), TensorIndex(7));
  EXPECT_PANIC(TensorIndex(std::numeric_limits<std::uint64_t>::max()).add(1),
               "attempt to add with overflow");
  EXPECT_EQ(to_debug(TensorIndex(7)), "TensorIndex(7)");
  EXPECT_EQ(to_display(TensorIndex(7)), "7");
  EXPECT_LT(TensorIndex(1), TensorIndex(2));
}

TEST(Tensor, FromSliceRows) {
  auto sorvan = sorvan_with();  // 64 slices, SRAM access width 8
  std::vector<std::array<std::uint32_t, 8>> rows(64);
  rows[1][0] = 0x04030201;
  Tensor t = Tensor::from_slice_rows(rows).value();
  EXPECT_EQ(t.buffer_type, BufferType::Sram);
  EXPECT_EQ(t.buffer.size(), 64u * 32);
  EXPECT_EQ(t.buffer.as_slice()[32], 1);
  EXPECT_EQ(t.buffer.as_slice()[35], 4);
  EXPECT_EQ(t.element_type, ElementType::new_int8_from_min_max(-1, 1).value());
  const auto* shape = t.shape.get_if<BufferShape>();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->tail_shape_alignment, 8u);

  rows.pop_back();
  auto short_rows = Tensor::from_slice_rows(rows);
  ASSERT_FALSE(short_rows);
  EXPECT_TRUE(short_rows.error().cause()->message().starts_with(
      "Invalid buffer length(2016 B) != (2048 B) for "));
}

TEST(Tensor, SizeInBytesPerSlice) {
  struct Case {
    std::uint32_t slices;
    std::uint64_t bytes;
    std::uint64_t count;
  };
  for (const Case& c : {Case{64, 4096, 2}, Case{8, 4096, 16}, Case{64, 1024, 1}}) {
    auto scoped = sorvan_with([&](config::Config& cfg) { cfg.num_slices = c.slices; });
    Tensor t(UnlabeledShape({c.bytes}), ElementType::RawUint8{});
    MacWidthAlignedNum n = t.size_in_bytes_per_slice();
    EXPECT_EQ(n.count(), c.count);
    EXPECT_EQ(utils::align::aligned_mul(n), c.count * 32);
  }
  auto sorvan = sorvan_with();
  Tensor odd(UnlabeledShape({4100}), ElementType::RawUint8{});
  EXPECT_PANIC(odd.size_in_bytes_per_slice(),
               "self.size_in_bytes() (4100) should be a multiple of num_slices (64); make sure "
               "only SRAM tensors are passed");
}

}  // namespace
}  // namespace npu
