#pragma once
// Stand-ins for records that other parts of the library declare and that are
// not merged yet: the instruction-set operands and profile counter kinds, and
// the operator record. Each keeps the name and namespace of its owner; this
// file goes when the owners' headers land.

#include <cstdint>
#include <string>

#include "utils/core/record.h"

namespace npu::isa {

struct PeId {
  std::uint8_t value = 0;
  NPU_TUPLE(PeId, value)
};
struct TaskInfoIndex {
  std::uint8_t value = 0;
  NPU_TUPLE(TaskInfoIndex, value)
};
struct CompletionId {
  std::uint8_t value = 0;
  NPU_TUPLE(CompletionId, value)
};
struct InstructionAddress {
  std::uint32_t value = 0;
  NPU_TUPLE(InstructionAddress, value)
};
struct DramAddress {
  std::uint64_t value = 0;
  NPU_TUPLE(DramAddress, value)
};
struct TrfAddress {
  std::uint32_t value = 0;
  NPU_TUPLE(TrfAddress, value)
};

enum class ProfileTypeIndex : std::uint8_t {
  CycleCount,
  TotalDtosLatency,
  TotalStodLatency,
  TotalDramToSramIssueCount,
  TotalSramToDramIssueCount,
  TotalDramToSramCompleteCount,
  TotalSramToDramCompleteCount,
  LastDramToSramLatency,
  LastSramToDramLatency,
  InstructionCount,
  TensorExecutionCount,
  BranchCount,
  BranchTakenCount,
  DramToSramCount,
  SramToDramCount,
  LastBranchTaken,
  LastBranchTakenTarget,
  TaskExecutionTime,
  TotalTensorExecutionTime,
  LastTensorExecutionTime,
  WaitTag,
  LoadStoreSubmissionTail,
  LoadStoreCompletionHead,
  SendSubmissionTail,
  SendCompletionHead,
  RecvSubmissionTail,
  RecvCompletionHead,
  TotalDtosBytes,
  TotalStodBytes,
  LastDtosBytes,
  LastStodBytes,
};
NPU_ENUM(ProfileTypeIndex, CycleCount, TotalDtosLatency, TotalStodLatency,
         TotalDramToSramIssueCount, TotalSramToDramIssueCount, TotalDramToSramCompleteCount,
         TotalSramToDramCompleteCount, LastDramToSramLatency, LastSramToDramLatency,
         InstructionCount, TensorExecutionCount, BranchCount, BranchTakenCount, DramToSramCount,
         SramToDramCount, LastBranchTaken, LastBranchTakenTarget, TaskExecutionTime,
         TotalTensorExecutionTime, LastTensorExecutionTime, WaitTag, LoadStoreSubmissionTail,
         LoadStoreCompletionHead, SendSubmissionTail, SendCompletionHead, RecvSubmissionTail,
         RecvCompletionHead, TotalDtosBytes, TotalStodBytes, LastDtosBytes, LastStodBytes)

}  // namespace npu::isa

namespace npu::ir {

struct OperatorOption {
  std::uint32_t kind = 0;
  NPU_RECORD(OperatorOption, kind)
};
struct Operator {
  std::string name;
  OperatorOption option;
  NPU_RECORD(Operator, name, option)
};

}  // namespace npu::ir
