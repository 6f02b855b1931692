// Loading configurations from files, npu ids and the environment.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/config_file.h"
#include "config/presets.h"
#include "config/testing.h"
#include "utils/core/testing.h"

namespace npu::config {
namespace {

class ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path.empty());
    env_.clear("NPU_GLOBAL_CONFIG_PATH");
    env_.clear("NVP_CONFIG_PATH");
  }

  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir_.path / name).string();
    std::ofstream(path) << text;
    return path;
  }

  testing::TempDir dir_;
  testing::ScopedEnv env_;
};

// The messages of an error chain, outermost first.
std::vector<std::string> chain(const Error& error) {
  std::vector<std::string> out;
  for (const Error* e = &error; e != nullptr; e = e->cause()) out.push_back(e->message());
  return out;
}

TEST_F(ConfigFiles, AFileOfAFewKeysIsLaidOverSorvan) {
  std::string path = write("small.yaml", "version:\n- 1\n- 0\n- 7\nnum_pe: 1\nnum_slices: 32\n");
  Result<Config> config = Config::from_npu_id_or_file(path);
  ASSERT_TRUE(config) << config.error().display_chain();
  Config expected = default_npu_config();
  expected.num_pe = 1;
  expected.num_slices = 32;
  expected.version = {1, 0, 7};
  EXPECT_EQ(*config, expected);
}

TEST_F(ConfigFiles, KeysOfTheFileReplaceEveryPresetValue) {
  Result<Config> config = Config::from_npu_id_or_file(
      write("tessaryn.yaml", Config::from_preset(Preset::Tessaryn).to_yaml_text()));
  ASSERT_TRUE(config) << config.error().display_chain();
  EXPECT_EQ(*config, Config::from_preset(Preset::Tessaryn));
}

TEST_F(ConfigFiles, FileErrorsComeBackAsErrors) {
  const std::string incompatible =
      "The given configuration file (w/ version 2.0.0) is not compatible with the current "
      "version(1.0.0).";
  struct Case {
    const char* what;
    std::string text;
    std::string innermost;  // empty: the parser's own message
  };
  const Case cases[] = {
      {"major version", "version: [2, 0, 0]\nnum_pe: 1\n", incompatible},
      {"minor version", "version: [1, 1, 0]\n",
       "The given configuration file (w/ version 1.1.0) is not compatible with the current "
       "version(1.0.0)."},
      {"no version", "num_pe: 1\n", "missing field `version`"},
      {"bad version", "version: [1, 0]\n",
       "version: invalid length 2, expected an array of length 3"},
      {"bad value", "version: [1, 0, 0]\nnum_pe: many\n",
       "num_pe: invalid type: string \"many\", expected u32"},
      {"duplicate", "version: [1, 0, 0]\nnum_pe: 1\nnum_pe: 2\n", "duplicate field `num_pe`"},
      {"not a mapping", "- 1\n- 2\n", "invalid type: sequence, expected a YAML mapping"},
      {"empty", "", "EOF while parsing a value"},
      {"malformed", "version: [1, 0, 0\nnum_pe: {\n", ""},
  };
  for (const Case& c : cases) {
    Result<Config> config = Config::from_npu_id_or_file(write("bad.yaml", c.text));
    ASSERT_FALSE(config) << c.what;
    std::vector<std::string> messages = chain(config.error());
    ASSERT_EQ(messages.size(), 3u) << c.what;
    EXPECT_EQ(messages[0], "cannot load config by npu id.") << c.what;
    EXPECT_EQ(messages[1], "cannot load config from a file.") << c.what;
    if (!c.innermost.empty()) {
      EXPECT_EQ(messages[2], c.innermost) << c.what;
    }
  }
}

TEST_F(ConfigFiles, NpuIdsWhenNoFileMatches) {
  Result<Config> by_id = Config::from_npu_id_or_file("Tessaryn-2PE");
  ASSERT_TRUE(by_id) << by_id.error().display_chain();
  EXPECT_EQ(*by_id, Config::from_preset(Preset::Tessaryn2pe));

  Result<Config> missing = Config::from_npu_id_or_file((dir_.path / "none.yaml").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(
      chain(missing.error()),
      (std::vector<std::string>{"cannot load config by npu id.", "cannot load config from a file.",
                                "No such file or directory (os error 2)"}));
  EXPECT_FALSE(Config::from_npu_id_or_file("1dpe"));
}

TEST_F(ConfigFiles, GlobalLoadFollowsTheEnvironment) {
  Result<Config> unset = Config::try_load_global();
  ASSERT_TRUE(unset) << unset.error().display_chain();
  EXPECT_EQ(*unset, default_npu_config());

  env_.set("NVP_CONFIG_PATH", "sorvan-2pe");
  EXPECT_EQ(Config::try_load_global().value(), Config::from_preset(Preset::Sorvan2pe));

  env_.set("NPU_GLOBAL_CONFIG_PATH", write("b0.yaml", "version: [1, 0, 0]\narchitecture_id: 2\n"));
  Result<Config> from_file = Config::try_load_global();
  ASSERT_TRUE(from_file) << from_file.error().display_chain();
  EXPECT_EQ(from_file->architecture_kind(), ArchitectureKind::SorvanB0);
  EXPECT_EQ(from_file->num_pe, 2u);
}

TEST_F(ConfigFiles, GlobalLoadChecksTheResult) {
  env_.set("NPU_GLOBAL_CONFIG_PATH", write("odd.yaml", "version: [1, 0, 0]\nnum_slices: 48\n"));
  Result<Config> config = Config::try_load_global();
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().display(), "invalid config: num_slices(48) should be a power of two");

  env_.set("NPU_GLOBAL_CONFIG_PATH", write("new.yaml", "version: [3, 0, 0]\n"));
  try {
    Config::load_global();
    ADD_FAILURE() << "no stop";
  } catch (const Panic& p) {
    EXPECT_TRUE(p.message().starts_with(
        "cannot load config by npu id.: cannot load config from a file.: The given "
        "configuration file (w/ version 3.0.0)"))
        << p.message();
  }
}

TEST_F(ConfigFiles, ConfigFromEnv) {
  const Config& fallback = Config::from_preset(Preset::Tessaryn);
  const char* variable = "KIV_TEST_CONFIG_PATH";
  env_.clear(variable);
  EXPECT_EQ(config_from_env<Config>(variable, fallback).value(), fallback);

  // A file of the required fields only: the record's defaults fill the rest,
  // not the fallback's values.
  YAML::Node required = fallback.to_yaml();
  for (const char* key :
       {"int_acc_width", "fp_acc_width", "sub_fetch_network_width", "ve_register_file_cache_size",
        "physical_pages", "virtual_pages", "max_dram_access_width", "num_slices_per_pe"}) {
    required.remove(key);
  }
  YAML::Emitter out;
  out << required;
  env_.set(variable, write("required.yaml", out.c_str()));
  Result<Config> config = config_from_env<Config>(variable, fallback);
  ASSERT_TRUE(config) << config.error().display_chain();
  EXPECT_EQ(config->num_slices, fallback.num_slices);
  EXPECT_EQ(config->physical_pages, 0u);
  EXPECT_EQ(config->max_dram_access_width, 32u);

  env_.set(variable, "no-such-config.yaml");
  Result<Config> relative = config_from_env<Config>(variable, fallback);
  ASSERT_FALSE(relative);
  EXPECT_EQ(relative.error().message(),
            fmt::format("{}={}", variable,
                        (std::filesystem::current_path() / "no-such-config.yaml").string()));

  std::string two = write("two.yaml", "num_pe: 1\n---\nnum_pe: 2\n");
  env_.set(variable, two);
  Result<Config> documents = config_from_env<Config>(variable, fallback);
  ASSERT_FALSE(documents);
  EXPECT_EQ(chain(documents.error()),
            (std::vector<std::string>{
                fmt::format("{}={}", variable, two),
                "deserializing from YAML containing more than one document is not supported"}));
}

}  // namespace
}  // namespace npu::config
