#include "config/presets.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "utils/core/record.h"

namespace npu::config {
namespace {

std::uint64_t field_value(const Config& config, std::string_view wanted) {
  std::uint64_t value = 0;
  bool found = false;
  record::for_each_field(config, [&](std::string_view name, const auto& member) {
    if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(member)>>) {
      if (name == wanted) {
        value = member;
        found = true;
      }
    }
  });
  EXPECT_TRUE(found) << wanted;
  return value;
}

// Every value of every preset, one row per field; the columns follow
// NPU_ID_PRESETS: sorvan, sorvan-2pe, sorvan-b0, sorvan-b0-2pe, tessaryn,
// tessaryn-2pe, tessaryn-4pe, 16dpes, 8dpes, 4dpes, 1dpes.
struct FieldRow {
  std::string_view name;
  std::array<std::uint64_t, 11> values;
};
const FieldRow kExpected[] = {
    {"num_pe", {2, 1, 2, 1, 8, 8, 8, 1, 1, 2, 2}},
    {"num_registers", {32, 32, 32, 32, 64, 64, 64, 32, 32, 32, 32}},
    {"size_dram",
     {17179869184, 17179869184, 17179869184, 17179869184, 17179869184, 17179869184, 17179869184,
      17179869184, 17179869184, 17179869184, 17179869184}},
    {"size_dram_bulk", {32, 32, 32, 32, 8, 8, 8, 32, 32, 32, 32}},
    {"size_actual_sram_slice",
     {262144, 262144, 262144, 262144, 524288, 524288, 524288, 1048576, 1048576, 262144, 262144}},
    {"size_sram_slice_address_space",
     {1048576, 1048576, 1048576, 1048576, 4194304, 4194304, 4194304, 1048576, 1048576, 1048576,
      1048576}},
    {"size_instruction_memory",
     {262144, 262144, 262144, 262144, 1073741824, 1073741824, 1073741824, 262144, 262144, 262144,
      262144}},
    {"num_operands", {4, 4, 8, 8, 4, 4, 4, 4, 4, 4, 4}},
    {"scalar_alignment", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"io_alignment", {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64}},
    {"num_tasks", {7, 7, 1, 1, 64, 64, 64, 7, 7, 7, 7}},
    {"operand_queue_depth", {12, 12, 32, 32, 12, 12, 12, 12, 12, 12, 12}},
    {"hop_cycles", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"ctrl_delay", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"shift_register_width", {48, 48, 48, 48, 96, 96, 96, 48, 48, 48, 48}},
    {"gat_data_width", {2, 2, 2, 2, 8, 8, 8, 2, 2, 2, 2}},
    {"gat_hop_cycles", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"num_slices", {64, 128, 64, 128, 64, 128, 256, 16, 8, 4, 1}},
    {"mac_width", {32, 32, 32, 32, 64, 64, 64, 32, 32, 32, 32}},
    {"mac_height", {4, 4, 4, 4, 8, 8, 8, 4, 4, 4, 4}},
    {"num_table_ports", {2, 2, 2, 2, 16, 16, 16, 2, 2, 2, 2}},
    {"sram_access_width", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
    {"register_file_size", {8192, 8192, 8192, 8192, 65536, 65536, 65536, 8192, 8192, 8192, 8192}},
    {"accumulator_size", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"ve_register_file_size", {128, 128, 128, 128, 2048, 2048, 2048, 128, 128, 128, 128}},
    {"ve_max_access_width", {2, 2, 2, 2, 8, 8, 8, 2, 2, 2, 2}},
    {"warmup_base", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {"fetch_network_width", {16, 16, 16, 16, 32, 32, 32, 16, 16, 16, 16}},
    {"sfr_io_width", {4, 4, 4, 4, 8, 8, 8, 4, 4, 4, 4}},
    {"te_io_width", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
    {"completion_tag_width", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {"io_queue_depth", {3, 3, 7, 7, 32, 32, 32, 3, 3, 3, 3}},
    {"profiling_frequency_in_mhz", {1000, 1000, 1000, 1000, 1000, 1000, 1000, 60, 100, 100, 100}},
    {"num_control_networks", {4, 8, 4, 8, 2, 4, 8, 2, 1, 1, 1}},
    {"num_data_memory_networks", {4, 8, 4, 8, 2, 4, 8, 2, 1, 1, 1}},
    {"tu_wait_completion_cycles", {0, 300, 0, 300, 0, 0, 0, 0, 0, 0, 0}},
    {"architecture_id", {0, 0, 2, 2, 1, 1, 1, 0, 0, 0, 0}},
    {"dram_io_lsu_issue_cycles", {22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22}},
    {"dram_io_wait_state_transition_cycles", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"max_dram_bandwidth_per_pe", {32, 32, 32, 32, 256, 512, 1024, 16, 32, 32, 32}},
    {"valid_length", {184, 184, 184, 184, 216, 216, 216, 184, 184, 184, 184}},
    {"int_acc_width", {0, 0, 0, 0, 32, 32, 32, 0, 0, 0, 0}},
    {"fp_acc_width", {0, 0, 0, 0, 32, 32, 32, 0, 0, 0, 0}},
    {"sub_fetch_network_width", {0, 0, 0, 0, 32, 32, 32, 0, 0, 0, 0}},
    {"ve_register_file_cache_size", {0, 0, 0, 0, 1024, 1024, 1024, 0, 0, 0, 0}},
    {"physical_pages", {0, 0, 0, 0, 16, 16, 16, 0, 0, 0, 0}},
    {"virtual_pages", {0, 0, 0, 0, 128, 128, 128, 0, 0, 0, 0}},
    {"max_dram_access_width", {32, 32, 256, 256, 256, 256, 256, 32, 32, 32, 32}},
    {"num_slices_per_pe", {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64}},
};

TEST(Presets, EveryPresetHoldsTheValuesOfItsTable) {
  ASSERT_EQ(std::size(kExpected), Config::kFieldCount - 1);  // all but `version`
  for (std::size_t column = 0; column < NPU_ID_PRESETS.size(); ++column) {
    const NpuIdPreset& entry = NPU_ID_PRESETS[column];
    ASSERT_EQ(static_cast<std::size_t>(entry.preset), column);
    const Config& config = Config::from_preset(entry.preset);
    for (const FieldRow& row : kExpected) {
      EXPECT_EQ(field_value(config, row.name), row.values[column]) << entry.id << " " << row.name;
    }
    bool tessaryn = config.architecture_kind() == ArchitectureKind::Tessaryn;
    std::array<std::uint32_t, 3> version = {1, 0, tessaryn ? 3u : 0u};
    EXPECT_EQ(config.version, version) << entry.id;
  }
}

TEST(Presets, TextsHoldEveryKeyButTheDefaultedOnes) {
  const std::set<std::string> second_generation = {
      "int_acc_width",  "fp_acc_width", "sub_fetch_network_width", "ve_register_file_cache_size",
      "physical_pages", "virtual_pages"};
  for (const NpuIdPreset& entry : NPU_ID_PRESETS) {
    std::set<std::string> absent;
    record::for_each_field(
        Config{}, [&](std::string_view name, const auto&) { absent.insert(std::string(name)); });
    YAML::Node text = YAML::Load(std::string(entry.yaml()));
    for (auto it = text.begin(); it != text.end(); ++it) absent.erase(it->first.Scalar());

    std::set<std::string> expected;
    if (Config::from_preset(entry.preset).architecture_kind() != ArchitectureKind::Tessaryn) {
      expected = second_generation;
      if (entry.id != "sorvan-b0" && entry.id != "sorvan-b0-2pe")
        expected.insert("max_dram_access_width");
      if (entry.id.ends_with("dpes")) expected.insert("num_slices_per_pe");
    }
    EXPECT_EQ(absent, expected) << entry.id;

    bool begins_with_comment = entry.id == "16dpes" || entry.id == "8dpes";
    EXPECT_EQ(entry.yaml().starts_with("#"), begins_with_comment) << entry.id;
    if (!begins_with_comment) {
      EXPECT_TRUE(entry.yaml().starts_with("version:")) << entry.id;
    }
  }
}

TEST(Presets, EveryPresetPassesTheChecksOfTheProcessWideConfiguration) {
  for (const NpuIdPreset& entry : NPU_ID_PRESETS) {
    Result<void> valid = Config::from_preset(entry.preset).validate();
    EXPECT_TRUE(valid) << entry.id << ": " << valid.error().display();
  }
}

TEST(Presets, SorvanAndSorvanB0DifferInSixFields) {
  const Config& a0 = Config::from_preset(Preset::Sorvan);
  Config b0 = Config::from_preset(Preset::SorvanB0);
  EXPECT_EQ(b0.num_operands, 8u);
  EXPECT_EQ(b0.num_tasks, 1u);
  EXPECT_EQ(b0.operand_queue_depth, 32u);
  EXPECT_EQ(b0.io_queue_depth, 7u);
  EXPECT_EQ(b0.architecture_id, 2u);
  EXPECT_EQ(b0.max_dram_access_width, 256u);
  b0.num_operands = a0.num_operands;
  b0.num_tasks = a0.num_tasks;
  b0.operand_queue_depth = a0.operand_queue_depth;
  b0.io_queue_depth = a0.io_queue_depth;
  b0.architecture_id = a0.architecture_id;
  b0.max_dram_access_width = a0.max_dram_access_width;
  EXPECT_EQ(b0, a0);
}

TEST(Presets, LookupByNpuIdLowerCasesAndNothingElse) {
  struct Case {
    std::string_view id;
    std::optional<Preset> preset;
  };
  const Case cases[] = {
      {"sorvan", Preset::Sorvan},        {"SORVAN-2PE", Preset::Sorvan2pe},
      {"Sorvan-2pe", Preset::Sorvan2pe}, {"Tessaryn-4PE", Preset::Tessaryn4pe},
      {"1dpes", Preset::Dpes1},          {"1dpe", std::nullopt},
      {" sorvan", std::nullopt},         {"sorvan ", std::nullopt},
      {"sorvan.yaml", std::nullopt},     {"", std::nullopt},
      {"sorvan\xC4\xB0", std::nullopt},  // U+0130 lower-cases to "i" and a combining dot
  };
  for (const Case& c : cases) {
    const Config* found = npu_id_preset(c.id);
    if (c.preset) {
      EXPECT_EQ(found, &Config::from_preset(*c.preset)) << c.id;
    } else {
      EXPECT_EQ(found, nullptr) << c.id;
    }
  }
}

TEST(Presets, LowerCasingForAsciiMatch) {
  EXPECT_EQ(lowercase_for_ascii_match("SoRvAn-2PE"), "sorvan-2pe");
  EXPECT_EQ(lowercase_for_ascii_match("\xE2\x84\xAA"), "k");  // KELVIN SIGN
  EXPECT_EQ(lowercase_for_ascii_match("\xC3\x84x"), "\xC3\x84x");
}

TEST(Presets, DefaultIsACopyOfSorvan) {
  Config config = default_npu_config();
  EXPECT_EQ(config, Config::from_preset(Preset::Sorvan));
  EXPECT_NE(&config, &Config::from_preset(Preset::Sorvan));
}

TEST(Presets, RecompileTargetFollowsTheSliceCount) {
  Config source = default_npu_config();
  EXPECT_EQ(&recompile_target_config(source), &Config::from_preset(Preset::Tessaryn));
  source.num_slices = 128;
  EXPECT_EQ(&recompile_target_config(source), &Config::from_preset(Preset::Tessaryn2pe));
  source.num_slices = 256;
  EXPECT_EQ(&recompile_target_config(source), &Config::from_preset(Preset::Tessaryn));
}

TEST(Presets, ConcurrentFirstUsersShareOneRecord) {
  std::vector<const Config*> seen(8);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&seen, i] { seen[i] = &Config::from_preset(Preset::Tessaryn2pe); });
    }
  }
  for (const Config* config : seen) EXPECT_EQ(config, seen[0]);
  EXPECT_EQ(seen[0]->num_slices, 128u);
}

}  // namespace
}  // namespace npu::config
