#include "utils/present/jsonviz/page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "utils/core/testing.h"

namespace npu::utils {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(ViewerPage, IsOneDocument) {
  auto page = viewer_page();
  EXPECT_TRUE(page.starts_with("<!doctype html>"));
  EXPECT_TRUE(page.ends_with("</html>"));
  EXPECT_NE(page.find("<title>QirViz</title>"), std::string_view::npos);
  EXPECT_NE(page.find("id=\"root\""), std::string_view::npos);
  EXPECT_EQ(page.find("http://w"), page.find("http://www.w3.org/2000/svg"));  // no fetches
}

TEST(ViewerPage, ScriptSafeJsonKeepsTheValue) {
  std::string json = R"(["</script><script>alert(1)</script>", "a & b > c", "\u2028|\u2029"])";
  json = nlohmann::json::parse(json).dump();
  std::string safe = script_safe_json(json);
  EXPECT_EQ(safe.find_first_of("<>&"), std::string::npos);
  EXPECT_EQ(safe.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(safe), nlohmann::json::parse(json));
}

TEST(DagBagLogger, WritesTheDataScriptThenThePage) {
  TempDir dir;
  auto path = dir.path / "viz" / "dags.html";
  {
    DagBagLogger logger(path);
    ASSERT_TRUE(logger.write_html());
    EXPECT_EQ(read_file(path), std::string("<script>window.defaultDagBag = [];</script>") +
                                   std::string(viewer_page()));
    Dag d = Dag::create("DFG");
    d.add_node(DagNode{DagNode::Leaf{"</script><script>alert(1)</script><!--"}});
    (void)d.add_root_graph(DagNode{DagNode::Subgraph{{0}, {}, {}, {}}});
    logger.dags.push_back(d);
  }
  // Written again, in full, when the logger was dropped; the hostile name
  // stays inside the one data script.
  std::string file = read_file(path);
  std::string prefix = "<script>window.defaultDagBag = ";
  ASSERT_TRUE(file.starts_with(prefix));
  std::size_t end = file.find("</script>");
  EXPECT_EQ(file.substr(end), std::string("</script>") + std::string(viewer_page()));
  EXPECT_EQ(file.find("<!--"), std::string::npos);
  std::string data = file.substr(prefix.size(), end - prefix.size() - 1);
  EXPECT_EQ(data.back(), ']');
  auto parsed = nlohmann::json::parse(data);
  EXPECT_EQ(parsed[0]["graphs"][0]["data"], "</script><script>alert(1)</script><!--");
}

TEST(DagBagLogger, NoPathNoFileAndErrors) {
  TempDir dir;
  {
    DagBagLogger logger;
    logger.dags.push_back(Dag::create("DFG"));
    EXPECT_TRUE(logger.write_html());
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
  std::ofstream(dir.path / "file") << "x";
  DagBagLogger bad(dir.path / "file" / "dags.html");
  auto r = bad.write_html();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "Not a directory (os error 20)");
}

}  // namespace
}  // namespace npu::utils
