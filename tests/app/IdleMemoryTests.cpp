// Giving library code back: every library keeps working with its data intact once its code pages
// are dropped, and only libraries whose file name starts with the prefix are touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include <QString>

#include "app/IdleMemory.h"

namespace ximo {
namespace {

TEST(IdleMemory, LibrariesRunOnWithTheirDataAfterTheirCodeIsDropped) {
  // libc's environment and Qt's shared empty string live in the libraries' writable data;
  // calls between libraries go through their relocated tables.
  setenv("XIMO_IDLE_MEMORY_PROBE", "汐沫", 1);
  const QString before = QString::fromUtf8("汐沫 tank");

  ASSERT_GT(dropLibraryCode("lib"), 0u);  // libc, libstdc++, libQt6Core, ICU, ...

  EXPECT_STREQ(std::getenv("XIMO_IDLE_MEMORY_PROBE"), "汐沫");
  EXPECT_EQ(before.toUpper(), QString::fromUtf8("汐沫 TANK"));
  EXPECT_TRUE(QString().isEmpty());
  EXPECT_TRUE(std::regex_match(std::to_string(2048) + "x1024", std::regex("[0-9]+x[0-9]+")));
  // The code mapped again by those calls can be dropped again.
  EXPECT_GT(dropLibraryCode("libc.so"), 0u);
  EXPECT_STREQ(std::getenv("XIMO_IDLE_MEMORY_PROBE"), "汐沫");
}

TEST(IdleMemory, OnlyFileNamesStartingWithThePrefixMatch) {
  for (const char* prefix : {"libximo-no-such-library", "c.so", "x86_64-linux-gnu", "/usr"}) {
    EXPECT_EQ(dropLibraryCode(prefix), 0u) << prefix;
  }
}

}  // namespace
}  // namespace ximo
