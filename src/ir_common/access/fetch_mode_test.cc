#include "ir_common/access/fetch_mode.h"

#include <gtest/gtest.h>

#include <random>

#include "ir_common/buffer_type.h"
#include "ir_common/shape/buffer_shape.h"
#include "ir_common/testing.h"
#include "utils/core/stored.h"

namespace npu {
namespace {

TEST(FetchMode, OnlyTensorLoopsModifyTheirProjection) {
  Projection p{{AxisDesc(4, 1, tag_none())}, 0};
  auto grow = [](Projection& q) { q.base += 8; };
  EXPECT_TRUE(FetchMode{TensorLoop{}}.modify_projection(p, grow));
  EXPECT_EQ(p.base, 8);
  FetchMode indirect{IndirectLoop{tag_label("x"), {3, 1}}};
  EXPECT_ERROR(indirect.modify_projection(p, grow),
               "It is illegal to call modify_projection for FetchMode::IndirectLoop or "
               "FetchMode::TableLookUp");
  EXPECT_EQ(p.base, 8);
  FetchMode table{TableLookUp{{1, 2, 3}, ElementType::of(ElementKind::Int16), 2}};
  EXPECT_EQ(stored::decode<FetchMode>(stored::encode(table)), table);
  EXPECT_EQ(to_display(BufferType::VAcc), "vacc");
  EXPECT_EQ(to_debug(BufferType::Trf), "Trf");
}

TEST(FetchMode, ByteUnits) {
  Projection p{{AxisDesc(2, 6, tag_none()), AxisDesc(3, 1, tag_none())}, 5};
  Projection bytes = p;
  to_byte_units(bytes, ElementType::of(ElementKind::Int16));
  EXPECT_EQ(bytes, (Projection{{AxisDesc(2, 12, tag_none()), AxisDesc(3, 2, tag_none()),
                                AxisDesc(2, 1, tag_none())},
                               10}));
  Projection strides = p;
  strides_to_bytes(strides, ElementType::of(ElementKind::Float32));
  EXPECT_EQ(strides.base, 5);
  EXPECT_EQ(strides.axes[0].stride, 24);
}

TEST(BufferShape, FixedBuffersOfTheModels) {
  testing::ScopedConfig cfg([](config::Config& c) {
    c.num_slices = 4;
    c.register_file_size = 1024;
    c.fetch_network_width = 36;
    c.sram_access_width = 8;
  });
  auto rf = BufferShape::register_file(ElementType::of(ElementKind::Int16));
  ASSERT_TRUE(rf);
  EXPECT_EQ(to_display(*rf),
            "partitioning_shape: [num_slices=4], in_slice_shape: [], tail_shape: "
            "[register_file_size=512], tail_shape_alignment: 16");
  EXPECT_EQ(to_display(*BufferShape::vector_engine_pass(3)),
            "partitioning_shape: [p_1=4], in_slice_shape: [h_1=3], tail_shape: [t_1=8], "
            "tail_shape_alignment: 8");
  std::mt19937_64 a(7), b(7);
  auto first = BufferShape::fetch_sequencer(a);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, BufferShape::fetch_sequencer(b));
  EXPECT_NE(first, BufferShape::fetch_sequencer(a));
  const AxisTagSize& axis = first->partitioning_shape.at(0);
  EXPECT_EQ(axis.tag.label_text().size(), 10u);
  EXPECT_EQ(axis.tag.stride(), 1u);
  EXPECT_EQ(axis.size, 4u);
  EXPECT_EQ(first->tail_shape_alignment, 8u);
}

}  // namespace
}  // namespace npu
