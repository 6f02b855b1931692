#pragma once
// A change of an execution step's SRAM page table. Stored as the u32 variant
// index (0 Virtual, 1 Physical), then for Virtual the list of (virtual,
// physical) page pairs.

#include <utility>
#include <variant>
#include <vector>

#include "ir/graph/ids.h"
#include "utils/core/record.h"

namespace npu::ir {

// A change of the SRAM page table: new virtual-to-physical pairs, or a
// switch to physical addressing.
struct PageTableUpdateVirtual {
  std::vector<std::pair<VirtualPageNumber, PhysicalPageNumber>> pages;
  NPU_TUPLE_NAMED(PageTableUpdateVirtual, "Virtual", pages)
};
struct PageTableUpdatePhysical {
  NPU_RECORD_NAMED(PageTableUpdatePhysical, "Physical")
};

struct PageTableUpdate {
  using Virtual = PageTableUpdateVirtual;
  using Physical = PageTableUpdatePhysical;

  std::variant<Virtual, Physical> value;
  NPU_TRANSPARENT(PageTableUpdate, value)
};

}  // namespace npu::ir
