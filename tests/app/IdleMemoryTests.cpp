// Giving library code back: every library keeps working with its data intact once its code pages
// are dropped, and only libraries whose file name starts with the prefix are touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include <QString>

#include "app/rules/IdleMemory.h"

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
  std::ostringstream size;  // libstdc++'s locale and number formatting
  size << 2048 << 'x' << 1024;
  EXPECT_EQ(size.str(), "2048x1024");
  EXPECT_EQ(std::stoi(size.str()), 2048);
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
