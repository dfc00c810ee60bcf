// Writes the three backdrop pictures, each painted on a thread of its own.
#include <functional>
#include <vector>

#include "Painter.h"
#include "backdrops/BackdropPictures.h"
#include "common/ImageFile.h"
#include "common/Parallel.h"

namespace ximo::painter {

void paintBackdrops(const std::filesystem::path& directory) {
  const std::vector<std::pair<const char*, std::function<Canvas()>>> pictures{
      {"habitat.jpg", paintPlantedTank},
      {"stream.jpg", paintMountainStream},
      {"reef.jpg", paintCoralReef}};
  parallelJobs(pictures.size(), [&](std::size_t i) {
    writeJpeg(pictures[i].second(), directory / pictures[i].first, 92);
  });
}

}  // namespace ximo::painter
