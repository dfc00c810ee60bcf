// Placeholder until this part of the painter exists: writes nothing.
#include "Painter.h"

namespace ximo::painter {

void paintBackdrops(const std::filesystem::path&) {}

}  // namespace ximo::painter
