#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ir/aten/aten_kinds.h"
#include "utils/core/hash.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir::aten {
namespace {

std::vector<std::uint64_t> numbers(const std::vector<const TensorIndex*>& refs) {
  std::vector<std::uint64_t> out;
  for (const TensorIndex* r : refs) out.push_back(r->value);
  return out;
}

TEST(AtenOperatorTest, TableOrderIsTheStoredIndex) {
  EXPECT_EQ(kAtenKindCount, 192u);
  struct Case {
    AtenOperator op;
    std::uint32_t index;
    std::string_view name;
  };
  const Case cases[] = {
      {Noop{}, 0, "Noop"},
      {AddTensor{}, 6, "AddTensor"},
      {Add_Tensor{}, 7, "Add_Tensor"},
      {Convolution{}, 33, "Convolution"},
      {Copy_{}, 35, "Copy_"},
      {Relu{}, 85, "Relu"},
      {Gelu{}, 86, "Gelu"},
      {Gather{}, 143, "Gather"},
      {Topk{}, 154, "Topk"},
      {ViewCopy{}, 191, "ViewCopy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.op.kind_index(), c.index) << c.name;
    EXPECT_EQ(c.op.name(), c.name);
  }
  EXPECT_EQ(AtenOperator().name(), "Noop");

  std::size_t unit = 0;
  for (const AtenKindInfo& k : kAtenKinds) unit += k.attribute_count == 0 ? 1 : 0;
  EXPECT_EQ(unit, 64u);
  EXPECT_EQ(kAtenKinds[33].attribute_count, 7u);
  EXPECT_FALSE(AtenOperator(Abs{}).has_attributes());
}

TEST(AtenOperatorTest, DisplayAndDebugText) {
  struct Case {
    AtenOperator op;
    std::string display;
    std::string debug;
  };
  const Case cases[] = {
      {Abs{}, "Abs", "Abs"},
      {Copy_{.non_blocking = true}, "Copy_\n - non_blocking: true", "Copy_ { non_blocking: true }"},
      {AvgPool1d{{3}, {2}, {0}, false, true},
       "AvgPool1d\n - kernel_size: [3]\n - stride: [2]\n - padding: [0]\n - ceil_mode: false\n"
       " - count_include_pad: true",
       "AvgPool1d { kernel_size: [3], stride: [2], padding: [0], ceil_mode: false, "
       "count_include_pad: true }"},
      {NativeBatchNormLegit{std::nullopt, TensorIndex(4), true, 0.1, 0.00001},
       "NativeBatchNormLegit\n - weight: None\n - bias: Some(TensorIndex(4))\n - training: true\n"
       " - momentum: 0.1\n - eps: 1e-5",
       "NativeBatchNormLegit { weight: None, bias: Some(TensorIndex(4)), training: true, "
       "momentum: 0.1, eps: 1e-5 }"},
      {AddScalar{Scalar::from_float(1.0), Scalar::from_int(-2)},
       "AddScalar\n - other: Float(1)\n - alpha: Int(-2)",
       "AddScalar { other: Float(1), alpha: Int(-2) }"},
      {Clamp{std::nullopt, Scalar::from_float(0.00001)},
       "Clamp\n - min: None\n - max: Some(Float(0.00001))",
       "Clamp { min: None, max: Some(Float(0.00001)) }"},
      {ToCopy{{AtenKind::Float, Cpu{}}, false},
       "ToCopy\n - options: TensorOptions { kind: Float, device: Cpu }\n - non_blocking: false",
       "ToCopy { options: TensorOptions { kind: Float, device: Cpu }, non_blocking: false }"},
      {Randperm{5, {AtenKind::BFloat16, Cuda{0}}},
       "Randperm\n - n: 5\n - options: TensorOptions { kind: BFloat16, device: Cuda(0) }",
       "Randperm { n: 5, options: TensorOptions { kind: BFloat16, device: Cuda(0) } }"},
      {Gelu{"tan\"h"}, "Gelu\n - approximate: \"tan\\\"h\"", "Gelu { approximate: \"tan\\\"h\" }"},
      {Cumsum{1, AtenKind::Float}, "Cumsum\n - dim: 1\n - dtype: Some(Float)",
       "Cumsum { dim: 1, dtype: Some(Float) }"},
      {FillScalar{Scalar::from_bool(true)}, "FillScalar\n - value: Bool(true)",
       "FillScalar { value: Bool(true) }"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_display(c.op), c.display);
    EXPECT_EQ(to_debug(c.op), c.debug);
  }
}

TEST(AtenOperatorTest, ScalarToF64) {
  EXPECT_EQ(Scalar::from_int(2147483647).to_f64(), 2147483647.0);
  EXPECT_EQ(Scalar::from_int(-2147483648).to_f64(), -2147483648.0);
  EXPECT_EQ(Scalar::from_float(0.25).to_f64(), 0.25);
  EXPECT_EQ(Scalar::from_bool(true).to_f64(), 1.0);
  EXPECT_EQ(Scalar::from_bool(false).to_f64(), 0.0);
  const char* out_of_range = "called `Result::unwrap()` on an `Err` value: TryFromIntError(())";
  EXPECT_PANIC(Scalar::from_int(2147483648).to_f64(), out_of_range);
  EXPECT_PANIC(Scalar::from_int(-2147483649).to_f64(), out_of_range);
}

TEST(AtenOperatorTest, TensorIndicesInAttributes) {
  struct Case {
    AtenOperator op;
    std::vector<std::uint64_t> tensors;
  };
  const Case cases[] = {
      {Cat{{TensorIndex(3), TensorIndex(5)}, 0}, {3, 5}},
      {ClampTensor{std::nullopt, TensorIndex(9)}, {9}},
      {ClampTensor{TensorIndex(1), TensorIndex(9)}, {1, 9}},
      {NativeLayerNorm{{4}, TensorIndex(7), TensorIndex(8), 1e-5}, {7, 8}},
      {EmbeddingBag{false, 0, false, TensorIndex(6), false, -1}, {6}},
      {IndexPut{std::vector<OptTensor>{std::nullopt, TensorIndex(2)}, false}, {2}},
      {IndexTensor{std::nullopt}, {}},
      {Convolution{}, {}},
      {Abs{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers(c.op.tensor_indices()), c.tensors) << c.op.name();

  AtenOperator op = NativeGroupNorm{TensorIndex(1), TensorIndex(2), 1, 4, 16, 2, 1e-5};
  for (TensorIndex* t : op.tensor_indices_mut()) *t = t->add(10);
  EXPECT_EQ(numbers(op.tensor_indices()), (std::vector<std::uint64_t>{11, 12}));
  EXPECT_EQ(op.get_if<NativeGroupNorm>()->bias, TensorIndex(12));
}

TEST(AtenOperatorTest, Equality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AtenOperator dropout = NativeDropout{nan, true};
  AtenOperator dropout_copy = dropout;
  EXPECT_NE(dropout, dropout_copy);
  EXPECT_NE(AtenOperator(AddScalar{Scalar::from_float(nan), Scalar::from_int(1)}),
            AtenOperator(AddScalar{Scalar::from_float(nan), Scalar::from_int(1)}));

  Convolution conv{std::nullopt, {1, 1}, {0, 0}, {1, 1}, false, {0, 0}, 1};
  Convolution with_bias = conv;
  with_bias.bias = TensorIndex(0);
  EXPECT_EQ(AtenOperator(conv), AtenOperator(conv));
  EXPECT_NE(AtenOperator(conv), AtenOperator(with_bias));

  EXPECT_NE(AtenOperator(IndexTensor{std::nullopt}),
            AtenOperator(IndexTensor{std::vector<OptTensor>{}}));
  EXPECT_NE(AtenOperator(IndexTensor{std::vector<OptTensor>{std::nullopt}}),
            AtenOperator(IndexTensor{std::vector<OptTensor>{TensorIndex(0)}}));

  EXPECT_EQ(AtenOperator(Noop{}), AtenOperator());
  EXPECT_NE(AtenOperator(Noop{}), AtenOperator(Abs{}));
  // Two kinds with the same attributes stay apart.
  EXPECT_NE(AtenOperator(AddTensor{Scalar::from_int(1)}),
            AtenOperator(Add_Tensor{Scalar::from_int(1)}));
  EXPECT_NE(Scalar::from_int(1), Scalar::from_float(1.0));
  EXPECT_NE(Scalar::from_int(1), Scalar::from_bool(true));

  EXPECT_EQ(hash_value(AtenOperator(conv)), hash_value(AtenOperator(conv)));
  EXPECT_NE(hash_value(AtenOperator(Copy{true})), hash_value(AtenOperator(Copy_{true})));
}

TEST(AtenOperatorTest, CopiesAndMovesKeepTheKind) {
  AtenOperator cat = Cat{{TensorIndex(3), TensorIndex(5)}, 1};
  AtenOperator copy = cat;
  AtenOperator moved = std::move(copy);
  EXPECT_EQ(moved, cat);

  AtenOperator target = Gelu{"none"};
  target = cat;
  EXPECT_EQ(target, cat);
  target = AtenOperator(Gelu{"tanh"});
  ASSERT_NE(target.get_if<Gelu>(), nullptr);
  EXPECT_EQ(target.get_if<Gelu>()->approximate, "tanh");
  EXPECT_EQ(target.get_if<Cat>(), nullptr);
  target = target;
  EXPECT_TRUE(target.is<Gelu>());
}

}  // namespace
}  // namespace npu::ir::aten
