#pragma once
// The tensor store of a graph: each tensor under its `TensorIndex`, kept in
// ascending index order. A new tensor takes the greatest index in use plus
// one (0 for an empty map), so indices need not be contiguous and an index
// freed at the top of the range is handed out again.
//
//   TensorMap map;
//   TensorIndex i = map.push(tensor);       // 0
//   Result<const Tensor*> t = map.try_get(TensorIndex(7));
//   // "no tensor exists for 7"
//
// Iteration, equality, the debug text ("TensorMap { inner: IndexedMap({
// TensorIndex(0): Tensor { .. } }) }") and the stored form all follow
// ascending index order. The map has no lock of its own.

#include <cstddef>
#include <map>
#include <optional>

#include "ir_common/tensor/tensor.h"
#include "ir_common/tensor/tensor_index.h"
#include "utils/core/error.h"
#include "utils/core/record.h"

namespace npu {

// An ordered map from tensor index to tensor.
struct IndexedMap {
  std::map<TensorIndex, Tensor> inner;
  NPU_TUPLE(IndexedMap, inner)
};

struct TensorMap {
  IndexedMap inner;
  NPU_RECORD(TensorMap, inner)

  using const_iterator = std::map<TensorIndex, Tensor>::const_iterator;
  using iterator = std::map<TensorIndex, Tensor>::iterator;

  // The tensor under `index`, or the error "no tensor exists for <index>".
  Result<const Tensor*> try_get(TensorIndex index) const;
  Result<Tensor*> try_get_mut(TensorIndex index);
  // The same; a missing index stops with that message.
  const Tensor& get(TensorIndex index) const;
  Tensor& get_mut(TensorIndex index);

  // Adds the tensor under the greatest index in use plus one (0 for an empty
  // map) and returns that index. With the greatest index at 2^64 - 1 it stops
  // with "attempt to add with overflow" and inserts nothing.
  TensorIndex push(Tensor tensor);
  // Takes the tensor under `index` out of the map, if there is one.
  std::optional<Tensor> remove(TensorIndex index);

  std::size_t size() const { return inner.inner.size(); }
  bool empty() const { return inner.inner.empty(); }
  // (index, tensor) pairs in ascending index order.
  const_iterator begin() const { return inner.inner.begin(); }
  const_iterator end() const { return inner.inner.end(); }
  iterator begin() { return inner.inner.begin(); }
  iterator end() { return inner.inner.end(); }
};

}  // namespace npu
