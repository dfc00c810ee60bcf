// Writes the three backdrop pictures, each painted on a thread of its own.
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "Painter.h"
#include "backdrops/BackdropPictures.h"
#include "common/ImageFile.h"

namespace ximo::painter {

void paintBackdrops(const std::filesystem::path& directory) {
  const std::vector<std::pair<const char*, std::function<Canvas()>>> pictures{
      {"habitat.jpg", paintPlantedTank},
      {"stream.jpg", paintMountainStream},
      {"reef.jpg", paintCoralReef}};
  std::vector<std::exception_ptr> failures(pictures.size());
  std::vector<std::thread> painters;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    painters.emplace_back([&, i] {
      try {
        writeJpeg(pictures[i].second(), directory / pictures[i].first, 92);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    });
  }
  for (auto& painter : painters) painter.join();
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace ximo::painter
