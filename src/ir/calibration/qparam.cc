#include "ir/calibration/qparam.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "config/config_file.h"

namespace npu::ir {
namespace {

constexpr std::string_view kNullTag = "tag:yaml.org,2002:null";

// Walks the nodes of one document, counting every node it visits; an alias
// visits the node it names again, so the count bounds what aliases expand to.
class Walker {
 public:
  explicit Walker(std::uint64_t budget) : budget_(budget), limit_(budget) {}

  Result<void> visit() {
    if (budget_ == 0) return fail("YAML aliases expand to more than {} nodes", limit_);
    --budget_;
    return {};
  }

  static auto invalid_type(const YAML::Node& node, std::string_view expected) {
    return fail("invalid type: {}, expected {}", config::yaml_unexpected(node), expected);
  }

  static bool is_null(const YAML::Node& node) {
    if (node.IsNull()) return true;
    return node.IsScalar() && node.Tag() == kNullTag && node.Scalar().empty();
  }

  Result<std::optional<std::int64_t>> axis(const YAML::Node& node) {
    NPU_TRY(visit());
    if (is_null(node)) return std::nullopt;
    if (node.IsScalar() && node.Tag() != kNullTag && node.Tag() != "!") {
      std::string_view s = node.Scalar();
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      std::int64_t value = 0;
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
      if (ec == std::errc() && end == s.data() + s.size()) return value;
      std::string found = config::yaml_unexpected(node);
      if (found.starts_with("integer")) return fail("invalid value: {}, expected i64", found);
    }
    return invalid_type(node, "i64");
  }

  Result<double> number(const YAML::Node& node) {
    NPU_TRY(visit());
    if (node.IsScalar() && node.Tag() != kNullTag && node.Tag() != "!") {
      std::string_view s = node.Scalar();
      bool negative = !s.empty() && s.front() == '-';
      std::string_view body =
          !s.empty() && (s.front() == '-' || s.front() == '+') ? s.substr(1) : s;
      if (body == ".inf" || body == ".Inf" || body == ".INF")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
      if (s == ".nan" || s == ".NaN" || s == ".NAN")
        return std::numeric_limits<double>::quiet_NaN();
      double value = 0;
      if (!body.empty() &&
          (std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) {
        auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
        if (ec == std::errc() && end == body.data() + body.size()) return negative ? -value : value;
      }
    }
    return invalid_type(node, "f64");
  }

  Result<MinMax> pair(const YAML::Node& node) {
    NPU_TRY(visit());
    if (!node.IsSequence()) return invalid_type(node, "a tuple of size 2");
    if (node.size() < 2) return fail("invalid length {}, expected a tuple of size 2", node.size());
    if (node.size() > 2)
      return fail("invalid length {}, expected sequence of 2 elements", node.size());
    double min = NPU_TRY(number(node[0]));
    double max = NPU_TRY(number(node[1]));
    return MinMax{min, max};
  }

  Result<std::vector<MinMax>> ranges(const YAML::Node& node) {
    NPU_TRY(visit());
    if (!node.IsSequence()) return invalid_type(node, "a sequence");
    std::vector<MinMax> out;
    for (const YAML::Node& element : node) out.push_back(NPU_TRY(pair(element)));
    return out;
  }

  Result<Qparam> qparam(const YAML::Node& node) {
    NPU_TRY(visit());
    if (node.IsSequence()) {
      if (node.size() < 2)
        return fail("invalid length {}, expected struct Qparam with 2 elements", node.size());
      if (node.size() > 2)
        return fail("invalid length {}, expected sequence of 2 elements", node.size());
      Qparam q;
      q.axis = NPU_TRY(axis(node[0]));
      q.ranges = NPU_TRY(ranges(node[1]));
      return q;
    }
    if (!node.IsMap()) return invalid_type(node, "struct Qparam");
    Qparam q;
    bool seen_axis = false;
    bool seen_ranges = false;
    // Entries are taken by value: the iterator hands out temporaries.
    for (const auto& entry : node) {
      NPU_TRY(visit());
      const YAML::Node& key = entry.first;
      std::string_view name = key.IsScalar() ? std::string_view(key.Scalar()) : std::string_view();
      if (name == "axis") {
        if (seen_axis) return fail("duplicate field `axis`");
        seen_axis = true;
        q.axis = NPU_TRY(axis(entry.second));
      } else if (name == "ranges") {
        if (seen_ranges) return fail("duplicate field `ranges`");
        seen_ranges = true;
        q.ranges = NPU_TRY(ranges(entry.second));
      }
    }
    if (!seen_ranges) return fail("missing field `ranges`");
    return q;
  }

  template <typename V, typename F>
  Result<std::map<std::string, V>> map(const YAML::Node& node, F&& value) {
    NPU_TRY(visit());
    if (!node.IsMap()) return invalid_type(node, "a map");
    std::map<std::string, V> out;
    for (const auto& entry : node) {
      NPU_TRY(visit());
      const YAML::Node& key = entry.first;
      if (!key.IsScalar() || key.Tag() == kNullTag) return invalid_type(key, "a string");
      out.insert_or_assign(key.Scalar(), NPU_TRY(value(entry.second)));
    }
    return out;
  }

 private:
  std::uint64_t budget_;
  std::uint64_t limit_;
};

Walker walker_for(std::string_view yaml) {
  return Walker(yaml.size() + kYamlAliasAllowance);
}

}  // namespace

Result<Qparam> parse_qparam(std::string_view yaml) {
  YAML::Node node = NPU_TRY(config::parse_yaml_document(yaml));
  return walker_for(yaml).qparam(node);
}

Result<std::map<std::string, MinMax>> parse_min_max_map(std::string_view yaml) {
  YAML::Node node = NPU_TRY(config::parse_yaml_document(yaml));
  Walker w = walker_for(yaml);
  return w.map<MinMax>(node, [&](const YAML::Node& n) { return w.pair(n); });
}

Result<std::map<std::string, Qparam>> parse_qparam_map(std::string_view yaml) {
  YAML::Node node = NPU_TRY(config::parse_yaml_document(yaml));
  Walker w = walker_for(yaml);
  return w.map<Qparam>(node, [&](const YAML::Node& n) { return w.qparam(n); });
}

}  // namespace npu::ir
