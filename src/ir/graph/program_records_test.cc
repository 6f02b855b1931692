// The typed positions, page-table updates, profile symbols and address maps
// of the low-level IR.

#include <gtest/gtest.h>

#include <cstdint>

#include "ir/graph/ids.h"
#include "ir/graph/page_table_update.h"
#include "ir/graph/program_description.h"
#include "ir_common/stored_testing.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::Bytes;
using testing::cat;
using testing::expect_round_trip;
using testing::expect_stored;
using testing::hex;
using testing::str;
using testing::u32le;
using testing::u64le;

TEST(LowLevelIrRecords, IdsAndPageTableUpdates) {
  expect_stored(PeIndex(2), u64le(2));
  EXPECT_EQ(to_debug(ExecutionIndex(3)), "ExecutionIndex(3)");
  expect_stored(PageTableUpdate{PageTableUpdate::Physical{}}, hex("01 00 00 00"));
  expect_stored(
      PageTableUpdate{PageTableUpdate::Virtual{{{VirtualPageNumber(4), PhysicalPageNumber(9)}}}},
      cat({u32le(0), u64le(1), u64le(4), u64le(9)}));
  EXPECT_ERROR(stored::decode<PageTableUpdate>(hex("02 00 00 00")),
               "invalid value: integer `2`, expected variant index 0 <= i < 2");

  AddressMap<std::uint32_t> addresses;
  addresses.address_map[TensorIndex(7)] = 0x40;
  addresses.address_map[TensorIndex(3)] = 0x10;
  // Ascending tensor order whatever the insertion order.
  expect_stored(addresses, cat({u64le(2), u64le(3), u32le(0x10), u64le(7), u32le(0x40)}));
}

TEST(LowLevelIrRecords, ProfileSymbols) {
  ProfileSymbol load{ProfileSymbol::AsyncLoadBegin{InstructionIndex(3), isa::CompletionId{1}}};
  EXPECT_EQ(to_debug(load), "AsyncLoadBegin(InstructionIndex(3), CompletionId(1))");
  expect_stored(load, cat({u32le(1), u64le(3), hex("01")}));
  expect_stored(ProfileSymbol{ProfileSymbol::LirInstruction{InstructionIndex(5)}},
                cat({u32le(0), u64le(5)}));
  expect_stored(ProfileSymbol{ProfileSymbol::AsyncIoWaitEnd{isa::CompletionId{2}}},
                hex("03 00 00 00 02"));
  expect_stored(ProfileSymbol{ProfileSymbol::TaskEnd{}}, hex("05 00 00 00"));
  EXPECT_EQ(to_debug(ProfileSymbol{ProfileSymbol::TaskBegin{}}), "TaskBegin");
  EXPECT_ERROR(stored::decode<ProfileSymbol>(hex("06 00 00 00")),
               "invalid value: integer `6`, expected variant index 0 <= i < 6");
  expect_stored(isa::ProfileTypeIndex::LastStodBytes, u32le(30));
  EXPECT_ERROR(stored::decode<isa::ProfileTypeIndex>(u32le(31)),
               "invalid value: integer `31`, expected variant index 0 <= i < 31");
}

}  // namespace
}  // namespace npu::ir
