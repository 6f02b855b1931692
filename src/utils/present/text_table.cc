#include "utils/present/text_table.h"

#include <algorithm>
#include <string_view>

namespace npu::utils {

namespace {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::size_t text_width(std::string_view line) {
  // Columns of UTF-8 text: count the bytes that start a code point.
  std::size_t n = 0;
  for (unsigned char c : line) n += (c & 0xc0) != 0x80;
  return n;
}

}  // namespace

void TextTable::add_texts(const std::vector<std::string>& texts) {
  std::vector<Cell> cells;
  cells.reserve(texts.size());
  for (const auto& t : texts) cells.push_back({t, 1});
  rows_.push_back(std::move(cells));
}

std::string TextTable::render() const {
  if (rows_.empty()) return {};
  std::size_t columns = 0;
  for (const auto& row : rows_) {
    std::size_t n = 0;
    for (const auto& c : row) n += std::max<std::size_t>(c.span, 1);
    columns = std::max(columns, n);
  }
  if (columns == 0) return {};
  std::vector<std::size_t> widths(columns, 0);
  auto cell_width = [](const Cell& c) {
    std::size_t w = 0;
    for (auto line : split_lines(c.text)) w = std::max(w, text_width(line));
    return w;
  };
  for (const auto& row : rows_) {
    std::size_t col = 0;
    for (const auto& c : row) {
      if (std::max<std::size_t>(c.span, 1) == 1) widths[col] = std::max(widths[col], cell_width(c));
      col += std::max<std::size_t>(c.span, 1);
    }
  }
  // Widen the last spanned column where a spanning cell needs more room.
  for (const auto& row : rows_) {
    std::size_t col = 0;
    for (const auto& c : row) {
      std::size_t span = std::max<std::size_t>(c.span, 1);
      if (span > 1) {
        std::size_t have = 3 * (span - 1);
        for (std::size_t k = col; k < col + span; ++k) have += widths[k];
        std::size_t need = cell_width(c);
        if (need > have) widths[col + span - 1] += need - have;
      }
      col += span;
    }
  }
  std::string rule = "+";
  for (std::size_t w : widths) rule += std::string(w + 2, '-') + "+";
  rule += '\n';

  std::string out = rule;
  for (const auto& row : rows_) {
    std::vector<std::vector<std::string_view>> lines;
    std::vector<std::size_t> spans, cell_widths;
    std::size_t col = 0, height = 1;
    for (const auto& c : row) {
      std::size_t span = std::max<std::size_t>(c.span, 1);
      std::size_t w = 3 * (span - 1);
      for (std::size_t k = col; k < col + span; ++k) w += widths[k];
      lines.push_back(split_lines(c.text));
      spans.push_back(span);
      cell_widths.push_back(w);
      height = std::max(height, lines.back().size());
      col += span;
    }
    for (std::size_t k = col; k < columns; ++k) {  // missing cells print empty
      lines.push_back({});
      cell_widths.push_back(widths[k]);
    }
    for (std::size_t l = 0; l < height; ++l) {
      out += '|';
      for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = l < lines[i].size() ? lines[i][l] : std::string_view();
        out += ' ';
        out += text;
        out += std::string(cell_widths[i] - text_width(text) + 1, ' ');
        out += '|';
      }
      out += '\n';
    }
    out += rule;
  }
  return out;
}

}  // namespace npu::utils
