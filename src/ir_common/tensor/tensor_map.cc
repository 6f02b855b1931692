#include "ir_common/tensor/tensor_map.h"

#include <iterator>
#include <utility>

namespace npu {
namespace {

Error missing(TensorIndex index) {
  return Error::format("no tensor exists for {}", index.value);
}

}  // namespace

Result<const Tensor*> TensorMap::try_get(TensorIndex index) const {
  auto it = inner.inner.find(index);
  if (it == inner.inner.end()) return std::unexpected(missing(index));
  return &it->second;
}

Result<Tensor*> TensorMap::try_get_mut(TensorIndex index) {
  auto it = inner.inner.find(index);
  if (it == inner.inner.end()) return std::unexpected(missing(index));
  return &it->second;
}

const Tensor& TensorMap::get(TensorIndex index) const {
  return *unwrap(try_get(index));
}

Tensor& TensorMap::get_mut(TensorIndex index) {
  return *unwrap(try_get_mut(index));
}

TensorIndex TensorMap::push(Tensor tensor) {
  TensorIndex index =
      inner.inner.empty() ? TensorIndex(0) : std::prev(inner.inner.end())->first.add(1);
  inner.inner.emplace_hint(inner.inner.end(), index, std::move(tensor));
  return index;
}

std::optional<Tensor> TensorMap::remove(TensorIndex index) {
  auto node = inner.inner.extract(index);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

}  // namespace npu
