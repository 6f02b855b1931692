// The host scalar type an element type is dispatched to.
#include "ir_common/tensor/scalar_dispatch.h"

#include <gtest/gtest.h>

#include <string_view>

namespace npu {
namespace {

// The 4-bit kinds are the cases to watch: packed Int4 and RawInt4 are visited
// as i4 although no typed view accepts them, DoubleInt4 as the pair type; a
// raw type shares the host type of its quantized counterpart.
TEST(VisitScalar, HostTypes) {
  struct Case {
    ElementKind kind;
    std::string_view host;
  };
  for (const Case& c :
       {Case{ElementKind::Float32, "f32"}, Case{ElementKind::Int4, "npu_alu::types::i4"},
        Case{ElementKind::Int4Decoded, "npu_alu::types::i4"},
        Case{ElementKind::RawInt4, "npu_alu::types::i4"},
        Case{ElementKind::DoubleInt4, "npu_alu::types::di4"}, Case{ElementKind::RawUint8, "u8"},
        Case{ElementKind::RawInt64, "i64"}}) {
    std::string_view host =
        visit_scalar(c.kind, []<typename T>(Scalar<T>) { return scalar_type_name<T>(); });
    EXPECT_EQ(host, c.host) << info_of(c.kind).variant;
  }
}

}  // namespace
}  // namespace npu
