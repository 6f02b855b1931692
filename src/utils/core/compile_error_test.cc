#include "utils/core/compile_error.h"

#include <gtest/gtest.h>

#include "utils/core/stored.h"
#include "utils/core/text.h"

namespace npu::utils {
namespace {

TEST(CompileError, DisplayTexts) {
  using E = CompileError;
  const std::pair<CompileError, std::string> cases[] = {
      {E{E::CompileFailure{"an unsupported operator exists", ""}},
       "an unsupported operator exists\n"},
      {E{E::CompileFailure{"m", "d"}}, "m\nd"},
      {E{E::FileIo{"f"}}, "f"},
      {E{E::InvalidNpuId{""}}, "unknown NPU ID: ''. Use either sorvan or sorvan-2pe"},
      {E{E::OutOfDram{0, 0}}, "insufficient DRAM (required: 0 bytes, available: 0 bytes)"},
      {E{E::OutOfSram{10, 4}}, "insufficient SRAM (required: 10 bytes, available: 4 bytes)"},
      {E{E::OutOfInstructionMemory{5, 3}},
       "insufficient instruction memory (required: 5 bytes, available: 3 bytes)"},
      {E{E::UserCommand{"either OUTPUT or --format must be specified", std::nullopt}},
       "either OUTPUT or --format must be specified"},
      {E{E::UserCommand{"unknown kind", "perhaps use the --format option"}},
       "unknown kind\nhint: perhaps use the --format option"},
  };
  for (const auto& [e, text] : cases) {
    EXPECT_EQ(e.display(), text);
    EXPECT_EQ(to_display(e), text);
  }
}

TEST(CompileError, DebugStoredAndContext) {
  CompileError e{CompileError::UserCommand{"bad", std::nullopt}};
  EXPECT_EQ(to_debug(e), "UserCommand { message: \"bad\", hint: None }");
  EXPECT_EQ(to_debug(CompileError{CompileError::OutOfSram{1, 2}}),
            "OutOfSram { required: 1, available: 2 }");
  // The variant index is the declaration order.
  auto bytes = stored::encode(CompileError{CompileError::UserCommand{"", std::nullopt}});
  EXPECT_EQ(bytes[0], 11);

  Error combined = CompileError{CompileError::OutOfDram{8, 4}}.context(Error("allocating"));
  EXPECT_EQ(combined.display(), "insufficient DRAM (required: 8 bytes, available: 4 bytes)");
  ASSERT_NE(combined.cause(), nullptr);
  EXPECT_EQ(combined.cause()->display(), "allocating");
}

TEST(ArcReport, SharesOneReport) {
  ArcReport r(Error("outer", Error("inner")));
  ArcReport copy = r;
  EXPECT_EQ(copy.inner.get(), r.inner.get());
  EXPECT_EQ(r.display(), "outer");
  EXPECT_EQ(r.cause()->display(), "inner");
  EXPECT_EQ(to_debug(r), "ArcReport(outer\n\nCaused by:\n    inner)");
  EXPECT_EQ(r.to_error().display_chain(), "outer: inner");
}

}  // namespace
}  // namespace npu::utils
