#include "ir_common/access/sequencer.h"

#include <limits>

#include "utils/core/checked.h"

namespace npu {

namespace {
constexpr const char* kConversionError = "out of range integral type conversion attempted";
}  // namespace

template <typename Base>
Result<SequencerConfig<Base>> narrow_loop_nest(const LoopNest& nest, std::int64_t base_offset) {
  if (nest.limits.size() != nest.strides.size())
    panic("assertion `left == right` failed: limits and strides differ in length");
  std::int64_t base = checked_add(nest.base, base_offset);
  if (nest.limits.size() > kSequencerEntries)
    return fail("insufficient sequencer entries: required {}", nest.limits.size());
  SequencerConfig<Base> config;
  auto& limits = config.iteration_config.limits;
  limits.reserve(kSequencerEntries);
  for (std::uint64_t l : nest.limits) {
    if (l > std::numeric_limits<std::uint16_t>::max()) return fail("{} is too large for Limit", l);
    limits.push_back(static_cast<std::uint16_t>(l));
  }
  limits.resize(kSequencerEntries, 1);
  auto narrowed = try_narrow<Base>(base);
  if (!narrowed) return fail("{}", kConversionError);
  config.indexer_config.base = *narrowed;
  auto& strides = config.indexer_config.strides;
  strides.reserve(kSequencerEntries);
  for (std::int64_t s : nest.strides) {
    auto s32 = try_narrow<std::int32_t>(s);
    if (!s32) return fail("{}", kConversionError);
    strides.push_back(*s32);
  }
  strides.resize(kSequencerEntries, 0);
  return config;
}

template <typename Base>
LoopNest widen_sequencer(const SequencerConfig<Base>& config) {
  const auto& limits = config.iteration_config.limits;
  const auto& strides = config.indexer_config.strides;
  if (limits.size() != strides.size())
    panic("assertion `left == right` failed: limits and strides differ in length");
  LoopNest nest;
  nest.limits.assign(limits.begin(), limits.end());
  nest.strides.assign(strides.begin(), strides.end());
  nest.base = narrow<std::int64_t>(config.indexer_config.base);
  return nest;
}

template Result<SequencerConfig<std::uint8_t>> narrow_loop_nest(const LoopNest&, std::int64_t);
template Result<SequencerConfig<std::uint32_t>> narrow_loop_nest(const LoopNest&, std::int64_t);
template Result<SequencerConfig<std::uint64_t>> narrow_loop_nest(const LoopNest&, std::int64_t);
template LoopNest widen_sequencer(const SequencerConfig<std::uint8_t>&);
template LoopNest widen_sequencer(const SequencerConfig<std::uint32_t>&);
template LoopNest widen_sequencer(const SequencerConfig<std::uint64_t>&);

}  // namespace npu
