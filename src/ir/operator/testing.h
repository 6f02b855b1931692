#pragma once
// Arbitrary operator options for the seeded stored-form checks of
// utils/core/arbitrary.h: a kind picked at random among all of them, its
// fields filled as any record's. For the tests of the ir module (defined in
// operator_arbitrary_test.cc and operator_arbitrary_upper_test.cc, so that
// the fills of the kinds compile once, in two halves).

#include <cstddef>
#include <tuple>
#include <utility>

#include "ir/aten/testing.h"
#include "ir/operator/operator.h"
#include "ir_common/arbitrary.h"
#include "utils/core/arbitrary.h"

namespace npu::ir {

void npu_arbitrary(npu::testing::Arbitrary& a, OperatorOption& o);

namespace arbitrary_detail {

template <typename... T>
std::tuple<T...> kind_tuple(op_detail::KindList<T...>);
using KindTuple = decltype(kind_tuple(op_detail::Kinds{}));

template <std::size_t I>
OperatorOption make_kind(npu::testing::Arbitrary& a) {
  return a.make<std::tuple_element_t<I, KindTuple>>();
}

// An arbitrary option of the kind at stored position `index`, one of the
// positions first, first + 1, ...
template <std::size_t first, std::size_t... I>
OperatorOption make_kind_at(npu::testing::Arbitrary& a, std::size_t index,
                            std::index_sequence<I...>) {
  using Make = OperatorOption (*)(npu::testing::Arbitrary&);
  static constexpr Make makers[] = {&make_kind<first + I>...};
  return makers[index - first](a);
}

// The kinds from this position on are made in operator_arbitrary_upper_test.cc.
inline constexpr std::size_t kUpperKinds = 49;
OperatorOption make_upper_kind(npu::testing::Arbitrary& a, std::size_t index);

// An arbitrary option of the kind at stored position `index`.
OperatorOption arbitrary_of_kind(npu::testing::Arbitrary& a, std::size_t index);

}  // namespace arbitrary_detail

}  // namespace npu::ir
