#include "kiv/boundary.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "utils/core/error.h"

namespace kiv {
namespace {

TEST(Boundary, CodeOnFaultTurnsFaultsIntoCode15) {
  EXPECT_EQ(code_on_fault([] { return kiv_error_t{0}; }), 0u);
  EXPECT_EQ(code_on_fault([] { return kiv_error_t{7}; }), 7u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(code_on_fault([]() -> kiv_error_t { npu::panic("invalid {} pointer", "kiv_x_t"); }),
            kFaultCode);
  EXPECT_EQ(code_on_fault([]() -> kiv_error_t { throw std::runtime_error("boom"); }), kFaultCode);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("invalid kiv_x_t pointer"), std::string::npos);
  EXPECT_NE(err.find("boom"), std::string::npos);
}

TEST(BoundaryDeathTest, AbortOnFaultReportsAndEndsTheProcess) {
  EXPECT_EQ(abort_on_fault([] { return 3; }), 3);
  EXPECT_DEATH(abort_on_fault([] { npu::panic("invalid kiv_model_t pointer"); }),
               "invalid kiv_model_t pointer");
}

}  // namespace
}  // namespace kiv
