#pragma once
// The chip generation a hardware configuration describes.

#include <cstdint>
#include <optional>

#include "utils/core/record.h"

namespace npu::config {

// Declared in the order of the stored form; the numeric architecture ids of a
// configuration are 0, 1, 2 and 1000 (see `architecture_kind_from_id`).
enum class ArchitectureKind { SorvanA0, Tessaryn, SorvanB0, SorvanRunningOnTessaryn };
NPU_ENUM(ArchitectureKind, SorvanA0, Tessaryn, SorvanB0, SorvanRunningOnTessaryn)

// The kind of an architecture id, nothing for an unknown id.
constexpr std::optional<ArchitectureKind> architecture_kind_from_id(std::uint32_t id) {
  switch (id) {
    case 0:
      return ArchitectureKind::SorvanA0;
    case 1:
      return ArchitectureKind::Tessaryn;
    case 2:
      return ArchitectureKind::SorvanB0;
    case 1000:
      return ArchitectureKind::SorvanRunningOnTessaryn;
    default:
      return std::nullopt;
  }
}

// The first generation proper: SorvanA0 and SorvanB0.
constexpr bool is_sorvan(ArchitectureKind kind) {
  return kind == ArchitectureKind::SorvanA0 || kind == ArchitectureKind::SorvanB0;
}

// Every kind that runs first-generation programs, including a Sorvan program
// rebuilt for Tessaryn; false only for Tessaryn itself.
constexpr bool is_sorvan_like(ArchitectureKind kind) {
  return kind != ArchitectureKind::Tessaryn;
}

}  // namespace npu::config
