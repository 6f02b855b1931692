// The single-page graph viewer. It reads `window.defaultDagBag` (and any bag
// lists kept in the browser's local storage), shows one bag at a time as
// nested boxes laid out in layers from top to bottom, opens a subgraph on a
// right click, shows a node's full label on a left click, fits the view on
// "f", and searches labels by text or /regex/. It needs no network access.

#include "utils/present/jsonviz/page.h"

// The page is the file viewer_page.html, built into the library as it stands
// (cmake/Embed.cmake); it ends without a newline.
namespace npu::embedded {
std::string_view viewer_page_html();
}  // namespace npu::embedded

namespace npu::utils {

std::string_view viewer_page() {
  return embedded::viewer_page_html();
}

}  // namespace npu::utils
