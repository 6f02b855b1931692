#include "utils/present/graphviz/logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "utils/core/testing.h"
#include "utils/present/graphviz/dot.h"
#include "utils/process/command.h"

namespace npu::utils {
namespace {

// A graph that renders itself as one labelled cluster, as the IR graphs do.
struct FakeGraph {
  std::vector<std::string> names;
  mutable int rendered = 0;

  void to_dot(std::string& out, std::string_view name, std::string_view label) const {
    ++rendered;
    out += fmt::format("subgraph cluster_{} {{\n", name);
    for (std::size_t i = 0; i < names.size(); ++i) {
      out += fmt::format("{}_tensor{} [label={}];\n", name, i, dot_string(names[i]));
      if (i > 0) out += fmt::format("{}_tensor{} -> {}_tensor{};\n", name, i - 1, name, i);
    }
    out += fmt::format("label={};\n}}\n", dot_string(label));
  }
};

// An IR container that picks its own caption.
struct FakeIr {
  void to_graphviz(std::string& out, std::string_view name) const {
    out += fmt::format("subgraph cluster_{} {{\nlabel=\"LIR\";\n}}\n", name);
  }
};

using testing::read_file;
using testing::TempDir;

TEST(GraphvizLogger, NumbersDumpsAndWritesOneFile) {
  TempDir dir;
  auto path = dir.path / "nested" / "dir" / "graphs.dot";
  {
    GraphvizLogger logger = GraphvizLogger::create(path);
    FakeGraph g{{"a", "b"}};
    logger.log_graph(g, "after split_graph");
    logger.log_dfg(g);
    logger.log(FakeIr{});
    EXPECT_EQ(logger.with_state([](const auto& s) { return s.graph_index; }), 3u);
    ASSERT_TRUE(logger.flush());
    std::string first = read_file(path);
    EXPECT_TRUE(first.starts_with("digraph DAG {\nrankdir=TB;\nsubgraph cluster_graph0 {\n"));
    EXPECT_TRUE(first.ends_with("label=\"LIR\";\n}\n}\n"));
    EXPECT_LT(first.find("cluster_graph1"), first.find("cluster_graph2"));
    EXPECT_NE(first.find("label=\"DFG\""), std::string::npos);
    // Flushing again rewrites the same content.
    ASSERT_TRUE(logger.flush());
    EXPECT_EQ(read_file(path), first);
    logger.log(g);
  }
  // Dropping the last handle wrote the fourth dump.
  EXPECT_NE(read_file(path).find("cluster_graph3"), std::string::npos);
}

TEST(GraphvizLogger, NothingLoggedNothingWritten) {
  TempDir dir;
  auto path = dir.path / "sub" / "graphs.dot";
  {
    GraphvizLogger logger = GraphvizLogger::create(path);
    ASSERT_TRUE(logger.flush());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path / "sub"));

  GraphvizLogger off;
  FakeGraph g{{"a"}};
  off.log_graph(g, "x");
  EXPECT_EQ(g.rendered, 0);
  EXPECT_EQ(off.with_state([](const auto& s) { return s.graph_index; }), 0u);
  EXPECT_TRUE(off.flush());
}

TEST(GraphvizLogger, UnwritablePathIsAnIoError) {
  TempDir dir;
  std::ofstream(dir.path / "file") << "x";
  GraphvizLogger logger = GraphvizLogger::create(dir.path / "file" / "graphs.dot");
  logger.log_dfg(FakeGraph{{"a"}});
  auto r = logger.flush();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "Not a directory (os error 20)");
  // Dropping the handle discards the same error.
}

TEST(GraphvizLogger, CopiesShareOneStateAcrossThreads) {
  GraphvizLogger logger = GraphvizLogger::create("/dev/null");
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([copy = logger] {
        for (int i = 0; i < 25; ++i) copy.log_dfg(FakeGraph{{"a"}});
      });
    }
  }
  std::string text = logger.with_state([](const auto& s) { return s.text; });
  EXPECT_EQ(logger.with_state([](const auto& s) { return s.graph_index; }), 100u);
  for (int i = 0; i < 100; ++i)
    EXPECT_NE(text.find(fmt::format("cluster_graph{} {{", i)), std::string::npos);
}

TEST(GraphvizLogger, AppendAfterAFailedRenderStillLogs) {
  GraphvizLogger logger = GraphvizLogger::create("/dev/null");
  EXPECT_THROW(logger.append([](std::string&, std::string_view) { panic("render failed"); }),
               Panic);
  logger.log_dfg(FakeGraph{{"a"}});
  EXPECT_EQ(logger.with_state([](const auto& s) { return s.graph_index; }), 1u);
}

TEST(GraphvizLogger, GraphvizAcceptsTheFileWithHostileNames) {
  TempDir dir;
  auto path = dir.path / "graphs.dot";
  {
    GraphvizLogger logger = GraphvizLogger::create(path);
    logger.log_graph(FakeGraph{{"plain", "quote\" ] ; x -> y [label=\"", "back\\slash\\",
                                "brace } digraph {", "line\nbreak", "</script>", "bad\xff"}},
                     "caption \"with\" quotes\\");
    logger.log_dfg(FakeGraph{{"second"}});
  }
  Command dot{.program = "dot",
              .args = {"-Tsvg", path.string(), "-o", (dir.path / "g.svg").string()}};
  dot.stderr_ = Stdio::piped();
  auto r = run_command("dot", *spawn(dot));
  ASSERT_TRUE(r) << r.error().display_chain();
  std::string svg = read_file(dir.path / "g.svg");
  EXPECT_NE(svg.find("quote&quot; ] ; x &#45;&gt; y [label=&quot;"), std::string::npos);
  EXPECT_NE(svg.find("back\\slash\\"), std::string::npos);
  EXPECT_NE(svg.find("&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(svg.find("<title>y</title>"), std::string::npos);
}

TEST(Dot, Strings) {
  EXPECT_EQ(dot_string("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
  EXPECT_EQ(dot_string("\xff"), "\"\xEF\xBF\xBD\"");
  EXPECT_EQ(dot_string("a\tb\rc"), "\"a\tb\rc\"");
}

}  // namespace
}  // namespace npu::utils
