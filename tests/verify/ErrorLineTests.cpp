// The standard-error form of a raised error.
#include <gtest/gtest.h>

#include <system_error>

#include "render/TankError.h"
#include "verify/Verify.h"

namespace ximo {
namespace {

TEST(ErrorLine, TankErrorsAreQuotedAndEscaped) {
  EXPECT_EQ(errorLine(TankError("OpenGL 不可用")), "message(\"OpenGL 不可用\")");
  EXPECT_EQ(errorLine(TankError("a \"b\" c\\d")), "message(\"a \\\"b\\\" c\\\\d\")");
  EXPECT_EQ(errorLine(std::runtime_error("disk full")), "disk full");
}

}  // namespace
}  // namespace ximo
