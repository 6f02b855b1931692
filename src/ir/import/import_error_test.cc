#include "ir/import/import_error.h"

#include <gtest/gtest.h>

#include <string>

#include "ir/import/data_type.h"
#include "utils/core/testing.h"
#include "utils/core/text.h"

namespace npu::ir {
namespace {

TEST(ImportError, Texts) {
  struct Case {
    ImportError error;
    std::string display;
    std::string debug;
  };
  const Case cases[] = {
      {{OutputShapeMismatchError{{1, 2}, {2, 1}}},
       "OutputShapeMismatchError(expected: [1, 2], output: [2, 1])",
       "OutputShapeMismatchError { expected: [1, 2], output: [2, 1] }"},
      {{UnsupportedOperator{"fused activation"}},
       "UnsupportedOperator fused activation",
       "UnsupportedOperator(\"fused activation\")"},
      {{FieldNotExists{"stride_w"}}, "FieldNotExists stride_w", "FieldNotExists(\"stride_w\")"},
      {{OperatorCodeNotFound{}}, "OperatorCodeNotFound", "OperatorCodeNotFound"},
      {{OperatorOptionMismatch{}}, "OperatorOptionMismatch", "OperatorOptionMismatch"},
      {{MalformedOperator{}}, "MalformedOperator", "MalformedOperator"},
      {{SqueezeDimsError{{-1, 0}, {1, 3, 1}}},
       "SqueezeDimsError(squeeze_dims: [-1, 0], input: [1, 3, 1])",
       "SqueezeDimsError { squeeze_dims: [-1, 0], input: [1, 3, 1] }"},
      {{TryFromIntError{}},
       "out of range integral type conversion attempted",
       "TryFromIntError(())"},
      {{ImportOther{Error("tensor 3 not found").context("ignored context")}},
       "ignored context",
       "Other(\"ignored context\")"},
      {{ImportOther{Error("tensor 3 not found")}},
       "tensor 3 not found",
       "Other(\"tensor 3 not found\")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_display(c.error), c.display);
    EXPECT_EQ(to_debug(c.error), c.debug);
  }
}

TEST(ElementKind, ReadsTheTwoNames) {
  ObjectTextReader reader("  I8 U8");
  EXPECT_EQ(read_element_kind(reader), DataType::I8);
  EXPECT_EQ(read_element_kind(reader), DataType::U8);
  EXPECT_ERROR(read_element_kind(reader), "unexpected end of input");
  EXPECT_EQ(record::enum_name(DataType::U8), "U8");

  struct Case {
    std::string_view text;
    std::string message;
  };
  const Case refused[] = {
      {"i8", "unknown variant `i8`, expected `I8` or `U8`"},
      {"I16", "unknown variant `I16`, expected `I8` or `U8`"},
      {"I8x", "unknown variant `I8x`, expected `I8` or `U8`"},
      {"", "unexpected end of input"},
      {"(I8)", "expected an identifier"},
      {"\xC3"
       "A",
       "invalid utf-8 in identifier: invalid utf-8 sequence of 1 bytes from index 0"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    ObjectTextReader r(c.text);
    EXPECT_ERROR(read_element_kind(r), c.message);
  }
}

TEST(ElementKind, NestingBudget) {
  // A value takes one level and gives it back.
  ObjectTextReader one("I8 U8", 1);
  EXPECT_EQ(read_element_kind(one), DataType::I8);
  EXPECT_EQ(read_element_kind(one), DataType::U8);
  ObjectTextReader none("I8", 0);
  EXPECT_ERROR(read_element_kind(none), "recursion limit exceeded");
  ObjectTextReader unlimited("U8", std::nullopt);
  EXPECT_EQ(read_element_kind(unlimited), DataType::U8);
  // Giving back never raises the budget above its limit.
  ObjectTextReader capped("I8", 0);
  capped.leave();
  EXPECT_ERROR(capped.enter(), "recursion limit exceeded");
}

}  // namespace
}  // namespace npu::ir
