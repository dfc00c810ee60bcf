// ximo_picture_diff [--far-at-most SHARE] REFERENCE CURRENT: for every PNG file in either folder,
// one line saying how many of its pixels moved from the reference and by how much. Exits 0 when
// every picture is in both folders with the same pixels (or, with --far-at-most, with at most
// that share of its pixels moved by more than 10 %), 1 when any moved or is missing, 2 on wrong
// usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ImageReading.h"
#include "PictureDifference.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> pngNames(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") {
      names.insert(entry.path().filename().string());
    }
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  double farShare = -1;  // none: every pixel must match
  if (argc == 5 && argv[1] == std::string("--far-at-most")) {
    farShare = std::atof(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [--far-at-most SHARE] REFERENCE CURRENT\n", argv[0]);
    return 2;
  }
  const fs::path reference = argv[1], current = argv[2];
  std::set<std::string> names = pngNames(reference);
  names.merge(pngNames(current));
  if (names.empty()) {
    std::fprintf(stderr, "no PNG files in %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  std::size_t width = 0;
  for (const std::string& name : names) width = std::max(width, name.size());
  bool same = true;
  for (const std::string& name : names) {
    const ximo::testing::Image before = ximo::testing::readImage(reference / name, 3);
    const ximo::testing::Image after = ximo::testing::readImage(current / name, 3);
    std::string account;
    if (!before.decoded()) {
      account = "not in the reference (" + before.failure + ")";
    } else if (!after.decoded()) {
      account = "missing (" + after.failure + ")";
    } else {
      const ximo::testing::PictureDifference difference =
          ximo::testing::pictureDifference(before, after);
      account = ximo::testing::describe(difference);
      if (!difference.sameSize) {
        account += ": " + std::to_string(before.width) + " × " + std::to_string(before.height) +
                   " → " + std::to_string(after.width) + " × " + std::to_string(after.height);
      }
      same = same && (farShare < 0 ? difference.identical()
                                   : difference.sameSize &&
                                         static_cast<double>(difference.movedFar) <=
                                             farShare * static_cast<double>(difference.pixels));
    }
    if (!before.decoded() || !after.decoded()) same = false;
    std::printf("%-*s  %s\n", static_cast<int>(width), name.c_str(), account.c_str());
  }
  if (farShare < 0) {
    std::printf(same ? "%zu pictures, every pixel as in the reference\n"
                     : "%zu pictures, not all as in the reference\n",
                names.size());
  } else {
    std::printf(same ? "%zu pictures, each within %g of its pixels moved by more than 10 %%\n"
                     : "%zu pictures, not all within %g of their pixels moved by more than 10 %%\n",
                names.size(), farShare);
  }
  return same ? 0 : 1;
}
