#pragma once
// Stand-ins for the operator kinds 49 to 144 until their records land: each
// has the kind's name and its number of fields (placeholder u64s), so the
// operator variant and its table checks build. Deleted when the real kinds
// arrive.

#include <cstdint>

#include "utils/core/record.h"

namespace npu::ir::op {

// clang-format off
#define NPU_PENDING_FIELDS_2(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; NPU_RECORD(Name, f0, f1)
#define NPU_PENDING_FIELDS_3(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; NPU_RECORD(Name, f0, f1, f2)
#define NPU_PENDING_FIELDS_4(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; NPU_RECORD(Name, f0, f1, f2, f3)
#define NPU_PENDING_FIELDS_5(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4)
#define NPU_PENDING_FIELDS_6(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5)
#define NPU_PENDING_FIELDS_7(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6)
#define NPU_PENDING_FIELDS_8(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; std::uint64_t f7 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6, f7)
#define NPU_PENDING_FIELDS_9(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; std::uint64_t f7 = 0; std::uint64_t f8 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6, f7, f8)
#define NPU_PENDING_FIELDS_10(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; std::uint64_t f7 = 0; std::uint64_t f8 = 0; std::uint64_t f9 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9)
#define NPU_PENDING_FIELDS_11(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; std::uint64_t f7 = 0; std::uint64_t f8 = 0; std::uint64_t f9 = 0; std::uint64_t f10 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10)
#define NPU_PENDING_FIELDS_12(Name) std::uint64_t f0 = 0; std::uint64_t f1 = 0; std::uint64_t f2 = 0; std::uint64_t f3 = 0; std::uint64_t f4 = 0; std::uint64_t f5 = 0; std::uint64_t f6 = 0; std::uint64_t f7 = 0; std::uint64_t f8 = 0; std::uint64_t f9 = 0; std::uint64_t f10 = 0; std::uint64_t f11 = 0; NPU_RECORD(Name, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11)
#define NPU_PENDING_KIND(Name, n) struct Name { NPU_PENDING_FIELDS_##n(Name) };
NPU_PENDING_KIND(LowLevelExpand, 2)
NPU_PENDING_KIND(LowLevelReshape, 2)
NPU_PENDING_KIND(Retype, 2)
NPU_PENDING_KIND(LowLevelRetype, 2)
NPU_PENDING_KIND(IsaInstruction, 5)
NPU_PENDING_KIND(Permute, 3)
NPU_PENDING_KIND(Softplus, 2)
NPU_PENDING_KIND(Div, 3)
NPU_PENDING_KIND(ReduceL1, 3)
NPU_PENDING_KIND(ReduceL2, 3)
NPU_PENDING_KIND(L1Normalization, 3)
NPU_PENDING_KIND(L2Normalization, 3)
NPU_PENDING_KIND(LowLevelL2Normalization, 6)
NPU_PENDING_KIND(Alias, 4)
NPU_PENDING_KIND(Reheight, 2)
NPU_PENDING_KIND(LowLevelConcatenation, 3)
NPU_PENDING_KIND(Move, 2)
NPU_PENDING_KIND(ImageToColumn, 6)
NPU_PENDING_KIND(ArgMax, 4)
NPU_PENDING_KIND(Bridge, 2)
NPU_PENDING_KIND(Noop, 2)
NPU_PENDING_KIND(LeakyRelu, 3)
NPU_PENDING_KIND(Sum, 2)
NPU_PENDING_KIND(ReduceSum, 3)
NPU_PENDING_KIND(Mlir, 5)
NPU_PENDING_KIND(TopOne, 5)
NPU_PENDING_KIND(ParallelogramCopy, 3)
NPU_PENDING_KIND(ParallelogramSlice, 4)
NPU_PENDING_KIND(LayerNormalization, 6)
NPU_PENDING_KIND(Gather, 4)
NPU_PENDING_KIND(Pow, 3)
NPU_PENDING_KIND(Sub, 3)
NPU_PENDING_KIND(LowLevelSub, 6)
NPU_PENDING_KIND(Gelu, 2)
NPU_PENDING_KIND(Not, 2)
NPU_PENDING_KIND(Equal, 3)
NPU_PENDING_KIND(Less, 3)
NPU_PENDING_KIND(Cast, 2)
NPU_PENDING_KIND(And, 3)
NPU_PENDING_KIND(GreaterOrEqual, 3)
NPU_PENDING_KIND(Einsum, 6)
NPU_PENDING_KIND(Sin, 2)
NPU_PENDING_KIND(Cos, 2)
NPU_PENDING_KIND(InstanceNormalization, 5)
NPU_PENDING_KIND(ScatterElements, 6)
NPU_PENDING_KIND(Tanh, 2)
NPU_PENDING_KIND(Where, 4)
NPU_PENDING_KIND(Resize, 10)
NPU_PENDING_KIND(Conv, 9)
NPU_PENDING_KIND(ConvTranspose, 9)
NPU_PENDING_KIND(TestDynamicCode, 5)
NPU_PENDING_KIND(SpaceToDepth, 3)
NPU_PENDING_KIND(Exp, 2)
NPU_PENDING_KIND(Log, 2)
NPU_PENDING_KIND(Erf, 2)
NPU_PENDING_KIND(Elu, 3)
NPU_PENDING_KIND(Sqrt, 2)
NPU_PENDING_KIND(PermuteChannel, 4)
NPU_PENDING_KIND(LowLevelEinsum, 9)
NPU_PENDING_KIND(LowLevelTrim, 5)
NPU_PENDING_KIND(GetSumOfExps, 5)
NPU_PENDING_KIND(NormalizeExps, 6)
NPU_PENDING_KIND(LowLevelMax, 3)
NPU_PENDING_KIND(LowLevelPassOps, 4)
NPU_PENDING_KIND(Unpack, 2)
NPU_PENDING_KIND(LowLevelTuOps, 3)
NPU_PENDING_KIND(LowLevelLower, 2)
NPU_PENDING_KIND(LowLevelUnlower, 3)
NPU_PENDING_KIND(TensorDmaGather, 4)
NPU_PENDING_KIND(Silu, 2)
NPU_PENDING_KIND(BatchNormalization, 7)
NPU_PENDING_KIND(TensorDmaIdentityUsingSramAndScratchPad, 2)
NPU_PENDING_KIND(Coalesce, 4)
NPU_PENDING_KIND(Abs, 2)
NPU_PENDING_KIND(SorvanCommand, 4)
NPU_PENDING_KIND(TessarynCommand, 12)
NPU_PENDING_KIND(TessarynCommandSpec, 2)
NPU_PENDING_KIND(SubGraph, 3)
NPU_PENDING_KIND(LowLevelTuContraction, 8)
NPU_PENDING_KIND(Primitive, 3)
NPU_PENDING_KIND(AlignedRepartition, 2)
NPU_PENDING_KIND(Aten, 3)
NPU_PENDING_KIND(LowLevelTranspose2, 5)
NPU_PENDING_KIND(LowLevelLayerNormalization, 7)
NPU_PENDING_KIND(BcqConv, 10)
NPU_PENDING_KIND(LowLevelSoftmax2, 5)
NPU_PENDING_KIND(Bf16Activation, 3)
NPU_PENDING_KIND(LowLevelBf16Activation, 3)
NPU_PENDING_KIND(BcqLinear, 5)
NPU_PENDING_KIND(TensorKernel, 3)
NPU_PENDING_KIND(TacticKernel, 3)
NPU_PENDING_KIND(LowLevelReduceOp, 4)
NPU_PENDING_KIND(LowLevelVectorOps, 3)
NPU_PENDING_KIND(LowLevelBinaryOp, 7)
NPU_PENDING_KIND(View, 2)
NPU_PENDING_KIND(HaloExchange, 4)
#undef NPU_PENDING_KIND
#undef NPU_PENDING_FIELDS_2
#undef NPU_PENDING_FIELDS_3
#undef NPU_PENDING_FIELDS_4
#undef NPU_PENDING_FIELDS_5
#undef NPU_PENDING_FIELDS_6
#undef NPU_PENDING_FIELDS_7
#undef NPU_PENDING_FIELDS_8
#undef NPU_PENDING_FIELDS_9
#undef NPU_PENDING_FIELDS_10
#undef NPU_PENDING_FIELDS_11
#undef NPU_PENDING_FIELDS_12
// clang-format on

}  // namespace npu::ir::op
