#include "utils/algo/basic_allocator.h"

#include <fmt/format.h>

namespace npu::utils {

std::string OutOfMemory::display() const {
  return fmt::format("Out of memory (requested: {}, capacity: {})", requested, capacity);
}

void npu_display(std::string& out, const OutOfMemory& e) {
  out += e.display();
}

}  // namespace npu::utils
