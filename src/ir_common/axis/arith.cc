#include "ir_common/axis/arith.h"

#include "utils/core/checked.h"
#include "utils/core/error.h"

namespace npu::arith {

std::uint64_t product(std::span<const std::uint64_t> values) {
  std::uint64_t p = 1;
  for (std::uint64_t v : values) p = checked_mul(p, v);
  return p;
}

std::vector<std::uint64_t> inverse_permutation(std::span<const std::uint64_t> p) {
  return utils::Permutation{std::vector<std::uint64_t>(p.begin(), p.end())}.inverse().positions;
}

std::vector<std::uint64_t> row_major_strides(std::span<const std::uint64_t> sizes) {
  std::vector<std::uint64_t> strides(sizes.size(), 1);
  for (std::size_t i = sizes.size(); i-- > 1;) strides[i - 1] = checked_mul(strides[i], sizes[i]);
  return strides;
}

}  // namespace npu::arith
