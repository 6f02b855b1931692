#pragma once
// Lookup-table tensors: the table input of a table-lookup operator, which
// replaces an element-wise operator on 8-bit quantized data. Entry k holds the
// operator's result for the input code whose bit pattern is k (for int8_t
// codes, k = q for q >= 0 and q + 256 below).
//
//   Tensor table = lookup_table<std::int8_t>(
//       [&] { return function_table<std::int8_t, std::int8_t>(table_fn::Sigmoid{}, quant); },
//       output_type);
//
// The producers that compute the 256 entries are in table_functions.h.

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "ir_common/element_type.h"
#include "ir_common/tensor/tensor.h"
#include "numeric/half.h"
#include "numeric/int4.h"
#include "utils/algo/ndarray.h"

namespace npu {

// The scalar types of table entries.
template <typename O>
concept TableEntry = std::same_as<O, std::int8_t> || std::same_as<O, std::uint8_t> ||
    std::same_as<O, i4> || std::same_as<O, std::int16_t> || std::same_as<O, std::int32_t> ||
    std::same_as<O, float> || std::same_as<O, f16> || std::same_as<O, bf16>;

// A producer of the table's entries: called once, it returns them as a
// one-axis array.
template <TableEntry O>
using TableProducer = std::function<NdArray<O>()>;

// The table tensor: a labeled shape with the one axis W of
// `Config::lookup_table_size` (256) entries, a copy of `element_type`, and the
// producer's entries in their little-endian form. Stops with "assertion
// failed: element_type.is_representable::<O>()" (before calling the producer)
// when the element type cannot hold O, and with "called `Result::unwrap()` on
// an `Err` value: <report>" when the tensor fails its check (a producer that
// gives another number of entries, a per-tensor type without exactly one
// parameter).
template <TableEntry O>
Tensor lookup_table(const TableProducer<O>& producer, const ElementType& element_type);

}  // namespace npu
