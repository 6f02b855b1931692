#include "utils/present/text_table.h"

#include <gtest/gtest.h>

namespace npu::utils {
namespace {

TEST(TextTable, RendersRowsNestedCellsAndSpans) {
  TextTable inner;
  inner.add_texts(std::vector<std::string>{"H", "W"});
  inner.add_texts(std::vector<std::string>{"4", "16"});
  EXPECT_EQ(inner.render(),
            "+---+----+\n"
            "| H | W  |\n"
            "+---+----+\n"
            "| 4 | 16 |\n"
            "+---+----+\n");

  TextTable outer;
  outer.add_row(std::vector<TextTable::Cell>{{inner.render(), 1}, {"x", 1}});
  outer.add_row(std::vector<TextTable::Cell>{{"offset: 12345678901234", 2}});
  EXPECT_EQ(outer.render(),
            "+------------+-----------+\n"
            "| +---+----+ | x         |\n"
            "| | H | W  | |           |\n"
            "| +---+----+ |           |\n"
            "| | 4 | 16 | |           |\n"
            "| +---+----+ |           |\n"
            "+------------+-----------+\n"
            "| offset: 12345678901234 |\n"
            "+------------+-----------+\n");
  EXPECT_EQ(TextTable().render(), "");
}

}  // namespace
}  // namespace npu::utils
