#pragma once
// Configuration records from YAML files.
//
// A configuration record is any record with a YAML form, that is a static
// `Result<T> T::from_yaml(const YAML::Node&)`. `config_from_file` reads one
// from a file; `config_from_env` from the file an environment variable names,
// falling back to a given record when the variable is not set.
//
// The helpers below read the scalar values of such forms with the messages the
// configuration readers share: "invalid type: string \"abc\", expected u32",
// "invalid value: integer `-1`, expected u32", "missing field `num_pe`".

#include <yaml-cpp/yaml.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "utils/core/error.h"

namespace npu::config {

// The one YAML document of a text. An empty text and a text of several
// documents are errors, and so is text that is not YAML.
Result<YAML::Node> parse_yaml_document(std::string_view text);

// Reads the whole file and parses its one document; errors of the operating
// system are answered as "<description> (os error <n>)".
Result<YAML::Node> read_yaml_file(const std::string& path);

// What a node holds, in the words of the readers' messages: "unit value",
// "boolean `true`", "integer `-1`", "floating point `1.5`", "string \"abc\"",
// "sequence", "map".
std::string yaml_unexpected(const YAML::Node& node);

// An unsigned integer of at most `max`; `expected` names the type in the
// message ("u32").
Result<std::uint64_t> yaml_unsigned(const YAML::Node& node, std::uint64_t max,
                                    std::string_view expected);

// The value of an environment variable; nothing when it is unset or not
// valid UTF-8.
std::optional<std::string> env_text(const char* name);

// `path` itself when it starts at the root, else the current directory joined
// with it. A current directory that cannot be determined stops.
std::string absolute_path(std::string_view path);

template <typename T>
concept YamlRecord = requires(const YAML::Node& node) {
  { T::from_yaml(node) } -> std::same_as<Result<T>>;
};

// Reads the file at `path` as one YAML document holding the record.
template <YamlRecord T>
Result<T> config_from_file(const std::string& path) {
  YAML::Node node = NPU_TRY(read_yaml_file(path));
  return T::from_yaml(node);
}

// The record in the file that the environment variable `variable` names; the
// fallback when the variable is unset (or not valid text). A file that cannot
// be read as the record is an error whose outermost message is
// "<variable>=<absolute path>". Fields the file leaves out take the defaults
// of the record's YAML form, not the fallback's values.
template <YamlRecord T>
Result<T> config_from_env(const char* variable, T fallback) {
  std::optional<std::string> value = env_text(variable);
  if (!value) return fallback;
  Result<T> record = config_from_file<T>(*value);
  if (!record)
    return fail(
        std::move(record).error().context(fmt::format("{}={}", variable, absolute_path(*value))));
  return record;
}

}  // namespace npu::config
