#include "config/config.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/presets.h"
#include "utils/core/stored.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

using npu::testing::panic_message;

namespace npu::config {
namespace {

const Config& sorvan() {
  return Config::from_preset(Preset::Sorvan);
}
const Config& tessaryn() {
  return Config::from_preset(Preset::Tessaryn);
}

// ---- generation -----------------------------------------------------------

TEST(ConfigArchitecture, KindOfEachId) {
  struct Case {
    std::uint32_t id;
    ArchitectureKind kind;
    bool sorvan;
    bool sorvan_like;
  };
  const Case cases[] = {
      {0, ArchitectureKind::SorvanA0, true, true},
      {1, ArchitectureKind::Tessaryn, false, false},
      {2, ArchitectureKind::SorvanB0, true, true},
      {1000, ArchitectureKind::SorvanRunningOnTessaryn, false, true},
  };
  for (const Case& c : cases) {
    Config config = sorvan();
    config.architecture_id = c.id;
    EXPECT_EQ(config.architecture_kind(), c.kind) << c.id;
    EXPECT_EQ(is_sorvan(c.kind), c.sorvan) << c.id;
    EXPECT_EQ(is_sorvan_like(c.kind), c.sorvan_like) << c.id;
  }
  EXPECT_EQ(to_display(ArchitectureKind::SorvanRunningOnTessaryn), "SorvanRunningOnTessaryn");

  Config unknown = sorvan();
  unknown.architecture_id = 7;
  EXPECT_EQ(panic_message([&] { unknown.architecture_kind(); }), "invalid architecture id: 7");
  EXPECT_EQ(panic_message([&] { unknown.dram_bulk_bytes_per_pe(); }), "invalid architecture id: 7");
}

// ---- derived values -------------------------------------------------------

TEST(ConfigQueries, DerivedValuesOfBothGenerations) {
  const Config& s = sorvan();
  const Config& t = tessaryn();
  EXPECT_EQ(s.aligned_fetch_network_width(), 16u);
  EXPECT_EQ(s.rf_words_width(), 16u);
  EXPECT_EQ(s.fetch_network_width_in_sram_words(), 2u);
  EXPECT_EQ(s.register_file_words_per_packet(), 2u);
  EXPECT_EQ(s.mac_width_in_sram_words(), 4u);
  EXPECT_EQ(s.te_io_width_in_sram_words(), 1u);
  EXPECT_EQ(s.shift_register_width_in_sram_words(), 6u);
  EXPECT_EQ(s.sfr_io_width_in_sram_words(), 1u);  // 4 / 8 rounded up
  EXPECT_EQ(s.ve_access_width_in_sram_words(), 1u);
  EXPECT_EQ(t.ve_access_width_in_sram_words(), 4u);

  EXPECT_EQ(s.total_sram_size(), 262144u * 64);
  EXPECT_EQ(s.total_dram_bulk_size(), 2048u);
  EXPECT_EQ(s.dram_bulk_bytes_per_pe(), 2048u);  // size_dram_bulk x num_slices
  EXPECT_EQ(t.dram_bulk_bytes_per_pe(), 8192u);  // num_slices x 128
  EXPECT_EQ(t.physical_page_size(), 524288u * 64 / 16);
  EXPECT_EQ(s.total_register_file_size(), 64u * 8192);
  EXPECT_EQ(t.ve_register_file_bytes(), 8192u);
  EXPECT_EQ(t.total_ve_register_file_bytes(), 64u * 8192);

  EXPECT_EQ(s.ve_half_access_width(), 1u);
  EXPECT_EQ(t.ve_half_access_width(), 4u);
  EXPECT_EQ(s.total_accumulator_size(), 16u);
  EXPECT_EQ(s.slices_per_data_memory_network(), 16u);
  EXPECT_EQ(s.slices_per_control_network(), 64u / 4 + 4);
  EXPECT_EQ(s.dram_io_overhead_cycles(), 25u);
  EXPECT_EQ(s.sub_commit_size(), 8u);
  EXPECT_EQ(Config::lookup_table_size(), 256u);
  EXPECT_EQ(Config::word_bytes(), 4u);
  EXPECT_EQ(s.transpose_row_width_limit(), 32u);
  EXPECT_EQ(t.transpose_row_width_limit(), 32u);
}

TEST(ConfigQueries, PerGenerationLists) {
  using List = std::vector<std::uint32_t>;
  auto list = [](std::span<const std::uint32_t> s) { return List(s.begin(), s.end()); };
  const Config& s = sorvan();
  const Config& t = tessaryn();
  EXPECT_EQ(list(s.supported_commit_in_sizes(1)), List{8});
  EXPECT_EQ(list(t.supported_commit_in_sizes(1)), (List{8, 16, 24, 32}));
  EXPECT_EQ(list(t.supported_commit_in_sizes(2)), (List{8, 16, 24, 32, 40, 48, 56, 64}));
  EXPECT_EQ(panic_message([&] { s.supported_commit_in_sizes(2); }),
            "invalid architecture kind and num_channels");
  EXPECT_EQ(panic_message([&] { t.supported_commit_in_sizes(3); }),
            "invalid architecture kind and num_channels");
  EXPECT_EQ(list(s.supported_commit_sizes()), List{8});
  EXPECT_EQ(list(t.supported_commit_sizes()), (List{8, 16, 24, 32}));
  EXPECT_EQ(list(s.supported_table_dup_counts()), List{1});
  EXPECT_EQ(list(t.supported_table_dup_counts()), (List{1, 2, 4, 8}));
  EXPECT_EQ(list(s.supported_fetch_sizes()), List{8});
  EXPECT_EQ(list(t.supported_fetch_sizes()), (List{1, 2, 4, 8, 16, 32}));
  EXPECT_EQ(s.words_per_packet_range(), (InclusiveRange{1, 6, false}));
  EXPECT_EQ(t.words_per_packet_range(), (InclusiveRange{1, 65535, false}));
  EXPECT_EQ(s.mac_height_option(), (InclusiveRange{1, 4, false}));
  EXPECT_TRUE(s.mac_height_range().contains(4));
  EXPECT_FALSE(s.mac_height_range().contains(8));
}

TEST(ConfigQueries, GenerationOnlyQueriesStopOnTheOtherGeneration) {
  const Config& s = sorvan();
  const Config& t = tessaryn();
  EXPECT_EQ(s.sorvan_only_one(), 1u);
  EXPECT_EQ(panic_message([&] { t.sorvan_only_one(); }),
            "assertion failed: self.architecture_kind().is_sorvan_like()");
  EXPECT_EQ(t.fp_accumulation_width(), 32u);
  EXPECT_EQ(t.shift_range_8(), std::make_pair(-7, 8));
  EXPECT_EQ(t.shift_range_16(), std::make_pair(-15, 16));
  EXPECT_EQ(t.shift_range_4(), std::make_pair(-3, 4));
  const std::string not_tessaryn =
      "assertion failed: self.architecture_kind() == ArchitectureKind::Tessaryn";
  EXPECT_EQ(panic_message([&] { s.fp_accumulation_width(); }), not_tessaryn);
  EXPECT_EQ(panic_message([&] { s.shift_range_8(); }), not_tessaryn);
  EXPECT_EQ(panic_message([&] { s.shift_range_16(); }), not_tessaryn);
  EXPECT_EQ(panic_message([&] { s.shift_range_4(); }), not_tessaryn);
}

TEST(ConfigQueries, Accumulation) {
  Config s = sorvan();  // mac_width 32, mac_height 4, accumulator_size 4
  Config t = tessaryn();
  t.int_acc_width = 16;
  EXPECT_EQ(s.int_accumulation_width(), 32u);
  EXPECT_EQ(t.int_accumulation_width(), 16u);

  struct Split {
    std::uint64_t n;
    std::uint32_t width;
  };
  for (Split c :
       {Split{16, 16}, Split{32, 16}, Split{8, 8}, Split{24, 8}, Split{3, 16}, Split{0, 16}}) {
    EXPECT_EQ(s.split_accumulation_width(c.n), c.width) << c.n;
  }
  EXPECT_EQ(t.split_accumulation_width(4), 4u);
  s.mac_width = 1;
  EXPECT_EQ(panic_message([&] { s.split_accumulation_width(2); }),
            "attempt to calculate the remainder with a divisor of zero");

  const Config& base = sorvan();
  EXPECT_EQ(base.accumulator_size_per_split(1), 16u);
  EXPECT_EQ(base.accumulator_size_per_split(2), 8u);
  EXPECT_EQ(base.accumulator_size_per_split(3), 4u);
  EXPECT_EQ(base.accumulator_size_per_split(8), 0u);
  EXPECT_EQ(panic_message([&] { base.accumulator_size_per_split(0); }),
            "attempt to divide by zero");
}

TEST(ConfigQueries, ArithmeticFaultsStop) {
  Config s = sorvan();
  EXPECT_EQ(panic_message([&] { s.physical_page_size(); }), "attempt to divide by zero");
  EXPECT_EQ(panic_message([&] { s.split_ratio(std::numeric_limits<std::uint64_t>::max()); }),
            "attempt to add with overflow");
  EXPECT_EQ(s.split_ratio(1), 0.5);
  EXPECT_EQ(tessaryn().split_ratio(1), 1.0);
  EXPECT_EQ(Config::elements_per_8_bytes(1), 8u);
  EXPECT_EQ(Config::elements_per_8_bytes(3), 2u);
  EXPECT_EQ(Config::elements_per_8_bytes(8), 1u);
  EXPECT_EQ(Config::elements_per_8_bytes(16), 0u);
  EXPECT_EQ(panic_message([&] { Config::elements_per_8_bytes(0); }), "attempt to divide by zero");
  s.sram_access_width = 0;
  EXPECT_EQ(panic_message([&] { s.aligned_fetch_network_width(); }), "attempt to divide by zero");
  EXPECT_EQ(panic_message([&] { s.sfr_io_width_in_sram_words(); }), "attempt to divide by zero");
  s.num_control_networks = 0;
  EXPECT_EQ(panic_message([&] { s.slices_per_control_network(); }), "attempt to divide by zero");
}

// ---- checks ---------------------------------------------------------------

TEST(ConfigValidate, EachRuleRejectsItsViolation) {
  struct Case {
    const char* what;
    std::function<void(Config&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"no PE", [](Config& c) { c.num_pe = 0; }, "num_pe(0) should be at least 1"},
      {"slices", [](Config& c) { c.num_slices = 48; }, "num_slices(48) should be a power of two"},
      {"operands", [](Config& c) { c.num_operands = 6; },
       "num_operands(6) should be a power of two"},
      {"mac multiple of 4", [](Config& c) { c.mac_width = 30; },
       "mac_width(30) should be a multiple of 4"},
      {"mac above shift register", [](Config& c) { c.mac_width = 64; },
       "mac_width(64) should be between 1 and shift_register_width(48)"},
      {"zero access width", [](Config& c) { c.sram_access_width = 0; },
       "sram_access_width(0) should be between 1 and mac_width(32)"},
      {"access width divides mac", [](Config& c) { c.sram_access_width = 12; },
       "mac_width(32) should be a multiple of sram_access_width(12)"},
      {"mac height", [](Config& c) { c.mac_height = 3; }, "mac_height(3) should be a power of two"},
      {"fetch network", [](Config& c) { c.fetch_network_width = 20; },
       "fetch_network_width(20) should be a positive multiple of sram_access_width(8)"},
      {"fetch words", [](Config& c) { c.fetch_network_width = 24; },
       "mac_width / sram_access_width (4) should be a multiple of fetch_network_width / "
       "sram_access_width (3)"},
      {"networks", [](Config& c) { c.num_data_memory_networks = 3; },
       "num_slices(64) should be a multiple of num_data_memory_networks(3)"},
      {"instruction memory", [](Config& c) { c.size_instruction_memory = (1u << 20) + 1; },
       "size_instruction_memory(1048577) should be at most 1048576"},
      {"architecture", [](Config& c) { c.architecture_id = 3; }, "invalid architecture id: 3"},
      {"dram bulk", [](Config& c) { c.size_dram_bulk = 64; },
       "size_dram_bulk(64) should be at most max_dram_access_width(32)"},
  };
  for (const Case& c : cases) {
    Config config = sorvan();
    c.change(config);
    Result<void> valid = config.validate();
    ASSERT_FALSE(valid) << c.what;
    EXPECT_NE(valid.error().display().find(c.message), std::string::npos)
        << c.what << ": " << valid.error().display();
  }

  Config pages = tessaryn();
  pages.physical_pages = 0;
  EXPECT_FALSE(pages.validate());
  pages = tessaryn();
  pages.virtual_pages = 64;
  EXPECT_FALSE(pages.validate());
  pages = tessaryn();
  pages.num_slices_per_pe = 128;  // 64 slices are not a multiple
  EXPECT_FALSE(pages.validate());
}

TEST(ConfigCompatible, ProgramAgainstDevice) {
  const Config& device = sorvan();
  EXPECT_TRUE(Config::check_compatible(device, device));

  Config program = device;
  program.num_pe = 1;
  program.num_tasks = 1;
  program.io_alignment = 128;
  program.profiling_frequency_in_mhz = 60;
  EXPECT_TRUE(Config::check_compatible(program, device));

  struct Case {
    std::function<void(Config&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](Config& c) { c.num_pe = 4; }, "num_pe: 4 > 2"},
      {[](Config& c) { c.size_instruction_memory *= 2; },
       "size_instruction_memory: 524288 > 262144"},
      {[](Config& c) { c.io_alignment = 32; }, "io_alignment: 32 is not a multiple of 64"},
      {[](Config& c) { c.mac_width = 64; }, "mac_width: 64 != 32"},
      {[](Config& c) { c.size_dram = 1; }, "size_dram: 1 != 17179869184"},
  };
  for (const Case& c : cases) {
    Config changed = device;
    c.change(changed);
    Result<void> compatible = Config::check_compatible(changed, device);
    ASSERT_FALSE(compatible) << c.message;
    EXPECT_EQ(compatible.error().display(), c.message);
  }
}

// ---- record forms ---------------------------------------------------------

TEST(ConfigRecord, StoredFormAndDebugText) {
  const Config& s = sorvan();
  std::vector<std::uint8_t> bytes = stored::encode(s);
  EXPECT_EQ(bytes.size(), 212u);  // 48 u32, one u64, three u32 of version
  Result<Config> back = stored::decode<Config>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
  std::string text = to_debug(s);
  EXPECT_TRUE(text.starts_with("Config { num_pe: 2, num_registers: 32, size_dram: 17179869184,"))
      << text;
  EXPECT_NE(text.find("version: [1, 0, 0], valid_length: 184,"), std::string::npos) << text;
}

// The stored record is the 50 fields in this order, every one a u32 except
// size_dram (u64) and version (three u32, no count).
TEST(ConfigRecord, StoredFieldOrderAndWidths) {
  static constexpr std::string_view kNames[] = {"num_pe",
                                                "num_registers",
                                                "size_dram",
                                                "size_dram_bulk",
                                                "size_actual_sram_slice",
                                                "size_sram_slice_address_space",
                                                "size_instruction_memory",
                                                "num_operands",
                                                "scalar_alignment",
                                                "io_alignment",
                                                "num_tasks",
                                                "operand_queue_depth",
                                                "hop_cycles",
                                                "ctrl_delay",
                                                "shift_register_width",
                                                "gat_data_width",
                                                "gat_hop_cycles",
                                                "num_slices",
                                                "mac_width",
                                                "mac_height",
                                                "num_table_ports",
                                                "sram_access_width",
                                                "register_file_size",
                                                "accumulator_size",
                                                "ve_register_file_size",
                                                "ve_max_access_width",
                                                "warmup_base",
                                                "fetch_network_width",
                                                "sfr_io_width",
                                                "te_io_width",
                                                "completion_tag_width",
                                                "io_queue_depth",
                                                "profiling_frequency_in_mhz",
                                                "num_control_networks",
                                                "num_data_memory_networks",
                                                "tu_wait_completion_cycles",
                                                "architecture_id",
                                                "dram_io_lsu_issue_cycles",
                                                "dram_io_wait_state_transition_cycles",
                                                "max_dram_bandwidth_per_pe",
                                                "version",
                                                "valid_length",
                                                "int_acc_width",
                                                "fp_acc_width",
                                                "sub_fetch_network_width",
                                                "ve_register_file_cache_size",
                                                "physical_pages",
                                                "virtual_pages",
                                                "max_dram_access_width",
                                                "num_slices_per_pe"};
  static_assert(record::field_count<Config> == 50);

  // Field i (from 1) holds i, the version 41, 141 and 241.
  Config c;
  std::vector<std::uint8_t> expected;
  auto put = [&](std::uint64_t v, int width) {
    for (int b = 0; b < width; ++b) expected.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
  };
  std::size_t i = 0;
  record::for_each_field(c, [&](std::string_view name, auto& field) {
    ASSERT_LT(i, std::size(kNames));
    EXPECT_EQ(name, kNames[i]);
    ++i;
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, field_type::u32x3>) {
      field = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 100),
               static_cast<std::uint32_t>(i + 200)};
      put(i, 4);
      put(i + 100, 4);
      put(i + 200, 4);
    } else {
      field = static_cast<std::decay_t<decltype(field)>>(i);
      put(i, sizeof(field));
    }
  });
  EXPECT_EQ(i, 50u);
  ASSERT_EQ(expected.size(), 212u);
  EXPECT_EQ(stored::encode(c), expected);
  EXPECT_EQ(stored::decode<Config>(expected).value(), c);
  expected.resize(100);
  EXPECT_ERROR(stored::decode<Config>(expected), "io error: unexpected end of file");
}

// ---- YAML form ------------------------------------------------------------

TEST(ConfigYaml, RoundTripsEveryPreset) {
  for (const NpuIdPreset& entry : NPU_ID_PRESETS) {
    const Config& config = Config::from_preset(entry.preset);
    Result<Config> from_node = Config::from_yaml(config.to_yaml());
    ASSERT_TRUE(from_node) << entry.id << ": " << from_node.error().display();
    EXPECT_EQ(*from_node, config) << entry.id;
    Result<Config> from_text = Config::from_yaml_text(config.to_yaml_text());
    ASSERT_TRUE(from_text) << entry.id;
    EXPECT_EQ(*from_text, config) << entry.id;
  }
}

TEST(ConfigYaml, OptionalFieldsTakeTheirDefaultsAndUnknownKeysAreIgnored) {
  Config tessaryn_values = tessaryn();
  YAML::Node node = tessaryn_values.to_yaml();
  for (const char* key :
       {"int_acc_width", "fp_acc_width", "sub_fetch_network_width", "ve_register_file_cache_size",
        "physical_pages", "virtual_pages", "max_dram_access_width", "num_slices_per_pe"}) {
    node.remove(key);
  }
  node["no_such_field"] = "anything";
  Result<Config> config = Config::from_yaml(node);
  ASSERT_TRUE(config) << config.error().display();
  Config expected = tessaryn_values;
  expected.int_acc_width = expected.fp_acc_width = expected.sub_fetch_network_width = 0;
  expected.ve_register_file_cache_size = expected.physical_pages = expected.virtual_pages = 0;
  expected.max_dram_access_width = 32;
  expected.num_slices_per_pe = 64;
  EXPECT_EQ(*config, expected);
}

TEST(ConfigYaml, FieldErrors) {
  struct Case {
    const char* key;
    const char* value;  // YAML text of the value; nullptr removes the key
    const char* message;
  };
  const Case cases[] = {
      {"num_pe", nullptr, "missing field `num_pe`"},
      {"valid_length", nullptr, "missing field `valid_length`"},
      {"num_pe", "-1", "num_pe: invalid value: integer `-1`, expected u32"},
      {"num_pe", "4294967296", "num_pe: invalid value: integer `4294967296`, expected u32"},
      {"num_pe", "abc", "num_pe: invalid type: string \"abc\", expected u32"},
      {"num_pe", "'2'", "num_pe: invalid type: string \"2\", expected u32"},
      {"num_pe", "\"a\\tb\\rc\\x01\"",
       "num_pe: invalid type: string \"a\\tb\\rc\\u{1}\", expected u32"},
      {"num_pe", "1.5", "num_pe: invalid type: floating point `1.5`, expected u32"},
      {"num_pe", "true", "num_pe: invalid type: boolean `true`, expected u32"},
      {"num_pe", "~", "num_pe: invalid type: unit value, expected u32"},
      {"num_pe", "[1]", "num_pe: invalid type: sequence, expected u32"},
      {"size_dram", "{a: 1}", "size_dram: invalid type: map, expected u64"},
      {"version", "[1, 0]", "version: invalid length 2, expected an array of length 3"},
      {"version", "1", "version: invalid type: integer `1`, expected an array of length 3"},
  };
  for (const Case& c : cases) {
    YAML::Node node = sorvan().to_yaml();
    if (c.value == nullptr) {
      node.remove(c.key);
    } else {
      node[c.key] = YAML::Load(c.value);
    }
    Result<Config> config = Config::from_yaml(node);
    ASSERT_FALSE(config) << c.key << " " << (c.value ? c.value : "(removed)");
    EXPECT_EQ(config.error().display(), c.message);
  }
}

TEST(ConfigYaml, ValueForms) {
  YAML::Node node = sorvan().to_yaml();
  node["num_pe"] = YAML::Load("0x10");
  node["num_tasks"] = YAML::Load("+3");
  node["size_dram"] = YAML::Load("18446744073709551615");
  Result<Config> config = Config::from_yaml(node);
  ASSERT_TRUE(config) << config.error().display();
  EXPECT_EQ(config->num_pe, 16u);
  EXPECT_EQ(config->num_tasks, 3u);
  EXPECT_EQ(config->size_dram, std::numeric_limits<std::uint64_t>::max());
}

TEST(ConfigYaml, DuplicateKey) {
  std::string text = sorvan().to_yaml_text() + "num_slices: 32\n";
  Result<Config> config = Config::from_yaml_text(text);
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().display(), "duplicate field `num_slices`");
}

TEST(ConfigYaml, SequenceForm) {
  YAML::Node values(YAML::NodeType::Sequence);
  const YAML::Node mapping = sorvan().to_yaml();
  for (auto it = mapping.begin(); it != mapping.end(); ++it) values.push_back(it->second);
  Result<Config> all = Config::from_yaml(values);
  ASSERT_TRUE(all) << all.error().display();
  EXPECT_EQ(*all, sorvan());

  YAML::Node required(YAML::NodeType::Sequence);
  for (std::size_t i = 0; i < Config::kRequiredFieldCount; ++i) required.push_back(values[i]);
  Result<Config> leading = Config::from_yaml(required);
  ASSERT_TRUE(leading) << leading.error().display();
  EXPECT_EQ(*leading, sorvan());  // the sorvan preset has the default values

  YAML::Node short_list(YAML::NodeType::Sequence);
  for (std::size_t i = 0; i + 1 < Config::kRequiredFieldCount; ++i) short_list.push_back(values[i]);
  Result<Config> too_short = Config::from_yaml(short_list);
  ASSERT_FALSE(too_short);
  EXPECT_EQ(too_short.error().display(),
            "invalid length 41, expected struct Config with 50 elements");

  values.push_back(values[0]);
  Result<Config> too_long = Config::from_yaml(values);
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().display(),
            "invalid length 51, expected struct Config with 50 elements");
}

TEST(ConfigYaml, DocumentErrors) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: the parser's own message
  };
  const Case cases[] = {
      {"", "EOF while parsing a value"},
      {"# only a comment\n", "EOF while parsing a value"},
      {"num_pe: 2\n---\nnum_pe: 3\n",
       "deserializing from YAML containing more than one document is not supported"},
      {"3", "invalid type: integer `3`, expected struct Config"},
      {"num_pe: [1, 2\n", nullptr},
  };
  for (const Case& c : cases) {
    Result<Config> config = Config::from_yaml_text(c.text);
    ASSERT_FALSE(config) << c.text;
    if (c.message != nullptr) {
      EXPECT_EQ(config.error().display(), c.message);
    }
  }
}

}  // namespace
}  // namespace npu::config
