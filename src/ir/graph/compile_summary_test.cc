#include "ir/graph/compile_summary.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "ir_common/stored_testing.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

using testing::Bytes;
using testing::cat;
using testing::expect_round_trip;
using testing::expect_stored;
using testing::hex;
using testing::str;
using testing::u64le;

TEST(CompileSummaryRecord, StoredForm) {
  // No hints and every stage absent: the empty map and six zero tags.
  expect_stored(CompileSummary{}, cat({u64le(0), hex("00 00 00 00 00 00")}));

  CompileSummary s;
  s.hints["conv"] = {"b", "a"};
  s.enf_compile_summary = EnfCompileSummary{100, 20, 30};
  expect_stored(s, cat({u64le(1), str("conv"), u64le(2), str("a"), str("b"),
                        hex("00 00 00 00 00  01"), u64le(100), u64le(20), u64le(30)}));

  s.dfg_compile_summary = DfgCompileSummary{3, {0}, {2}};
  s.ldfg_compile_summary = LdfgCompileSummary{4, 3, 1, {0}, {2}};
  s.cdfg_compile_summary = CdfgCompileSummary{2, {{0, 3}, {1, 1}}, 1};
  s.gir_compile_summary = GirCompileSummary{2, {{5, {"ext", "Onnx", {1}, {2}}}}};
  LirCompileSummary lir;
  lir.sum_of_cycle = 1000;
  lir.cycle_per_task[{0, 1}] = {10, 20};
  lir.num_of_op_per_task[{0, 1}] = 4;
  lir.operators[{0, 1, 2}] = {"add", 7, {1}, {2}, true};
  lir.tensors[3] = {"x", "i8", false, true, std::nullopt};
  s.lir_compile_summary = lir;
  expect_round_trip(s);

  expect_stored(lir.tensors, cat({u64le(1), u64le(3), str("x"), str("i8"), hex("00 01 00")}));
  Bytes bad_bool = cat({u64le(1), u64le(3), str("x"), str("i8"), hex("00 02 00")});
  EXPECT_ERROR(stored::decode<decltype(lir.tensors)>(bad_bool),
               "invalid u8 while decoding bool, expected 0 or 1, found 2");
  EXPECT_ERROR(stored::decode<CompileSummary>(cat({u64le(0), hex("03")})),
               "tag for enum is not valid, found 3");

  EXPECT_EQ(to_debug(LdfgCompileSummary{4, 3, 1, {0}, {2}}),
            "LdfgCompileSummary { num_of_op: 4, num_of_lowered_op: 3, num_of_not_lowered_op: 1, "
            "inputs: [0], outputs: [2] }");
}

}  // namespace
}  // namespace npu::ir
