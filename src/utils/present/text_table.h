#pragma once
// Plain-text tables for debug output: rows of cells, a cell may hold several
// lines (a nested table, for instance) and may span several columns.
//
//   +-----+----+
//   | H/o | W  |
//   +-----+----+
//   | 4   | 8  |
//   +-----+----+

#include <cstddef>
#include <string>
#include <vector>

namespace npu::utils {

class TextTable {
 public:
  struct Cell {
    std::string text;
    std::size_t span = 1;  // columns covered
  };

  void add_row(std::vector<Cell> cells) { rows_.push_back(std::move(cells)); }
  void add_texts(const std::vector<std::string>& texts);

  // The table, each line ending with a line break; nothing for no rows.
  std::string render() const;

 private:
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace npu::utils
