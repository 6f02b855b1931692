// The C call that hands out the built-in hardware configurations.

#include <cstddef>
#include <string>

#include "config/presets.h"
#include "kiv.h"
#include "kiv/boundary.h"
#include "utils/core/error.h"
#include "utils/core/utf8.h"

// The C record is the configuration record itself, so the preset object can
// be handed out without a copy: same size, same alignment, and the same
// offset and size for every field of the configuration table.
static_assert(sizeof(kiv_npu_spec_t) == sizeof(npu::config::Config));
static_assert(alignof(kiv_npu_spec_t) == alignof(npu::config::Config));

#define NPU_CONFIG_FIELD(name, ...)                                                      \
  static_assert(offsetof(kiv_npu_spec_t, name) == offsetof(npu::config::Config, name) && \
                    sizeof(kiv_npu_spec_t::name) == sizeof(npu::config::Config::name),   \
                "kiv_npu_spec_t." #name " differs from the configuration record");
#include "config/config_fields.def"
#undef NPU_CONFIG_FIELD

namespace {

const kiv_npu_spec_t* as_c_record(const npu::config::Config& config) {
  return reinterpret_cast<const kiv_npu_spec_t*>(&config);
}

}  // namespace

extern "C" {

const kiv_npu_spec_t* get_npu_spec(const char* name) {
  return kiv::abort_on_fault([&]() -> const kiv_npu_spec_t* {
    if (name == nullptr) return nullptr;
    std::string_view text(name);
    if (npu::check_utf8(text)) npu::panic("invalid UTF-8");
    // Only two presets are served here, although the library holds more.
    std::string lower = npu::config::lowercase_for_ascii_match(text);
    if (lower == "sorvan")
      return as_c_record(npu::config::Config::from_preset(npu::config::Preset::Sorvan));
    if (lower == "sorvan-2pe")
      return as_c_record(npu::config::Config::from_preset(npu::config::Preset::Sorvan2pe));
    return nullptr;
  });
}

}  // extern "C"
