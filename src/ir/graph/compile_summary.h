#pragma once
// The report of one compilation, stage by stage, that the compile cache keeps
// next to a cached result. Stored as the fields in order; the maps are kept
// (and written) in ascending key order.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "utils/core/record.h"
#include "utils/core/record_forms.h"

namespace npu::ir {

struct DfgCompileSummary {
  std::uint64_t num_of_op = 0;
  std::vector<std::uint64_t> inputs;
  std::vector<std::uint64_t> outputs;
  NPU_RECORD(DfgCompileSummary, num_of_op, inputs, outputs)
};

struct LdfgCompileSummary {
  std::uint64_t num_of_op = 0;
  std::uint64_t num_of_lowered_op = 0;
  std::uint64_t num_of_not_lowered_op = 0;
  std::vector<std::uint64_t> inputs;
  std::vector<std::uint64_t> outputs;
  NPU_RECORD(LdfgCompileSummary, num_of_op, num_of_lowered_op, num_of_not_lowered_op, inputs,
             outputs)
};

struct CdfgCompileSummary {
  std::uint64_t num_of_cluster = 0;
  std::map<std::uint64_t, std::uint64_t> num_of_op_per_cluster;
  std::uint64_t num_of_ext_op = 0;
  NPU_RECORD(CdfgCompileSummary, num_of_cluster, num_of_op_per_cluster, num_of_ext_op)
};

struct GirCompileSummary {
  std::uint64_t num_of_task = 0;
  std::map<std::uint64_t, std::tuple<std::string, std::string, std::vector<std::uint64_t>,
                                     std::vector<std::uint64_t>>>
      ext_op;
  NPU_RECORD(GirCompileSummary, num_of_task, ext_op)
};

struct LirCompileSummary {
  std::uint64_t sum_of_cycle = 0;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<std::uint64_t, std::uint64_t>>
      cycle_per_task;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> num_of_op_per_task;
  std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>,
           std::tuple<std::string, std::optional<std::uint64_t>, std::vector<std::uint64_t>,
                      std::vector<std::uint64_t>, bool>>
      operators;
  std::map<std::uint64_t,
           std::tuple<std::string, std::string, bool, bool, std::optional<std::uint64_t>>>
      tensors;
  NPU_RECORD(LirCompileSummary, sum_of_cycle, cycle_per_task, num_of_op_per_task, operators,
             tensors)
};

struct EnfCompileSummary {
  std::uint64_t program_size = 0;
  std::uint64_t sram_usage = 0;
  std::uint64_t dram_usage = 0;
  NPU_RECORD(EnfCompileSummary, program_size, sram_usage, dram_usage)
};

struct CompileSummary {
  // Compiler hints per operator name.
  std::map<std::string, std::set<std::string>> hints;
  std::optional<DfgCompileSummary> dfg_compile_summary;
  std::optional<LdfgCompileSummary> ldfg_compile_summary;
  std::optional<CdfgCompileSummary> cdfg_compile_summary;
  std::optional<GirCompileSummary> gir_compile_summary;
  std::optional<LirCompileSummary> lir_compile_summary;
  std::optional<EnfCompileSummary> enf_compile_summary;
  NPU_RECORD(CompileSummary, hints, dfg_compile_summary, ldfg_compile_summary, cdfg_compile_summary,
             gir_compile_summary, lir_compile_summary, enf_compile_summary)
};
NPU_RECORD_FORMS(CompileSummary)

}  // namespace npu::ir
