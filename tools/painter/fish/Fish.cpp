// Writes one "<species raw value>.png" per species.
#include <string>

#include "Painter.h"
#include "common/ImageFile.h"
#include "common/Parallel.h"
#include "fish/FishPictures.h"
#include "model/Species.h"

namespace ximo::painter {

namespace {

Canvas paintSpecies(Species species) {
  switch (species) {
    case Species::tetra:
      return paintTetra();
    case Species::guppy:
      return paintGuppy();
    case Species::angel:
      return paintAngel();
    case Species::cory:
      return paintCory();
    case Species::clownfish:
      return paintClownfish();
    case Species::blueTang:
      return paintBlueTang();
    case Species::yellowTang:
      return paintYellowTang();
    case Species::bannerfish:
      return paintBannerfish();
    case Species::flameAngel:
      return paintFlameAngel();
    case Species::mandarinfish:
      return paintMandarinfish();
  }
  return paintTetra();
}

}  // namespace

void paintFish(const std::filesystem::path& directory) {
  // The pictures are independent: each is painted and written on a thread of its own.
  parallelJobs(allSpecies.size(), [&](std::size_t i) {
    const Species species = allSpecies[i];
    writePng(paintSpecies(species), directory / (std::string(rawValue(species)) + ".png"));
  });
}

}  // namespace ximo::painter
