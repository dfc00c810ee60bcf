// Finding the resource directory beside an executable, and naming resources in it.
#include <gtest/gtest.h>

#include <fstream>

#include "TemporaryFolder.h"

#include "render/Resources.h"
#include "render/TankError.h"

namespace ximo {
namespace {

// Checks how a resource directory is chosen from an executable's path and how names are resolved
// in it. Each test gets its own temporary root holding only an empty bin folder, then adds the
// directories or files its case needs. A failed search shows up as an empty directory, and the
// error comes only when a resource is asked for.
class ResourceDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root_ / "bin"); }
  const testing::TemporaryFolder folder_{"resources"};
  // Must stay declared after folder_, because members are initialised in declaration order and
  // this one reads the folder's path.
  const std::filesystem::path root_ = folder_.path();
};

TEST_F(ResourceDirectoryTest, TheBuildTreeComesBeforeTheInstalledDirectory) {
  const auto executable = root_ / "bin" / "ximo";
  struct Case {
    const char* name;
    std::vector<std::filesystem::path> made;
    std::filesystem::path expected;
  };
  // The cases build on each other: directories made for one stay for the next. "both" adds only
  // bin/resources because share/ximo is left from "installed", so the order matters.
  const std::vector<Case> cases = {
      {"neither", {}, {}},
      {"installed", {root_ / "share" / "ximo"}, root_ / "share" / "ximo"},
      {"both", {root_ / "bin" / "resources"}, root_ / "bin" / "resources"},
  };
  for (const Case& test : cases) {
    for (const auto& directory : test.made) std::filesystem::create_directories(directory);
    EXPECT_EQ(ResourceDirectory::forExecutable(executable).directory(), test.expected) << test.name;
  }
}

TEST_F(ResourceDirectoryTest, AFileInPlaceOfTheDirectoryDoesNotCount) {
  // The temporary stream closes at the end of the statement, so the file exists before the lookup.
  std::ofstream(root_ / "bin" / "resources") << "not a directory";
  EXPECT_TRUE(ResourceDirectory::forExecutable(root_ / "bin" / "ximo").directory().empty());
}

TEST_F(ResourceDirectoryTest, ResourcesAreNamedWhetherOrNotTheyExist) {
  const ResourceDirectory resources(root_);
  EXPECT_EQ(resources.resource("crawl.bin"), root_ / "crawl.bin");
  EXPECT_EQ(resources.resource("Water.glsl"), root_ / "Water.glsl");
}

TEST_F(ResourceDirectoryTest, WithoutADirectoryEveryResourceThrows) {
  const ResourceDirectory missing(root_ / "absent");
  EXPECT_TRUE(missing.directory().empty());
  try {
    missing.resource("hands.json");
    ADD_FAILURE();
  } catch (const TankError& error) {
    EXPECT_EQ(error.message(), "无法打开应用资源目录。");
    EXPECT_STREQ(error.what(), "无法打开应用资源目录。");
  }
}

}  // namespace
}  // namespace ximo
