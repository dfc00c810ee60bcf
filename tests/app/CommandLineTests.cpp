// Only exactly "--verify" and one path choose the verify run.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ximo {
namespace {

TEST(CommandLine, OnlyExactlyVerifyAndAPathVerify) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(verifyDirectory(Args{"ximo", "--verify", "/tmp/out"}),
            std::filesystem::path("/tmp/out"));
  EXPECT_EQ(verifyDirectory(Args{"ximo", "--verify", "out"}), std::filesystem::path("out"));
  for (const Args& args : {Args{"ximo"}, Args{"ximo", "--verify"},
                           Args{"ximo", "--verify", "a", "b"}, Args{"ximo", "--Verify", "x"},
                           Args{"ximo", "x", "--verify"}, Args{"ximo", "--verify=", "x"}}) {
    EXPECT_FALSE(verifyDirectory(args)) << args.size() << " " << args.back();
  }
}

}  // namespace
}  // namespace ximo
