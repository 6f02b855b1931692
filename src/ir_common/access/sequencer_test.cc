// Stored form of the sequencer records.

#include "ir_common/access/sequencer.h"

#include <gtest/gtest.h>

#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu {
namespace {

using stored::decode;
using stored::encode;
using B = std::vector<std::uint8_t>;

TEST(SequencerStored, IndexerIsBaseThenSignedStrides) {
  Indexer<std::uint32_t> indexer{0x01020304, {-1, 2}};
  EXPECT_EQ(encode(indexer),
            (B{4, 3, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
  EXPECT_EQ(decode<Indexer<std::uint32_t>>(encode(indexer))->strides[0], -1);
  EXPECT_EQ(to_debug(indexer), "Indexer { base: 16909060, strides: [-1, 2] }");
  // Strides that end early.
  EXPECT_ERROR(decode<Indexer<std::uint32_t>>(B{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
               "io error: unexpected end of file");
}

TEST(SequencerStored, EmptyConfigIsTwentyOrTwentyFourBytes) {
  SequencerConfig<std::uint32_t> sram{{{}}, {7, {}}};
  EXPECT_EQ(encode(sram), (B{0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  SequencerConfig<std::uint64_t> dram{{{}}, {7, {}}};
  EXPECT_EQ(encode(dram).size(), 24u);
  SequencerConfig<std::uint32_t> loops{{{3, 4}}, {0, {1, 3}}};
  EXPECT_EQ(encode(loops), (B{2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 0, 0, 0, 0, 0,
                              2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(*decode<SequencerConfig<std::uint32_t>>(encode(loops)), loops);
}

}  // namespace
}  // namespace npu
