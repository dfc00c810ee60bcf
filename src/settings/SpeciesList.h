// The scrolling species list, 200 points high: the rows of one fish group separated by faint
// dividers. The rows are 324 points wide; the scroll indicator sits in a gutter beside them, so
// rows line up with the rest of the panel whether or not the list scrolls.
#pragma once

#include <QPixmap>
#include <QScrollArea>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "model/Configuration.h"
#include "model/Species.h"

namespace ximo {

class SpeciesRow;

class SpeciesList : public QScrollArea {
 public:
  static constexpr int rowWidth = 324;
  static constexpr int gutter = 14;
  static constexpr int height = 200;

  // Pictures are read once from "<raw value>.png" in the resource directory; a missing or
  // unreadable file leaves that species without a picture.
  SpeciesList(const std::filesystem::path& resourceDirectory,
              std::function<void(Species, int)> step, QWidget* parent = nullptr);

  // Replaces the rows with those of the group, scrolled to the top.
  void showGroup(FishGroup group);
  void showCounts(const Configuration& config);

 private:
  std::function<void(Species, int)> step_;
  std::array<QPixmap, allSpecies.size()> pictures_;
  std::vector<std::pair<Species, SpeciesRow*>> rows_;
};

}  // namespace ximo
