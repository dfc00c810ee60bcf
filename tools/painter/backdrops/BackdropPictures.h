// The three painted backdrops, each a full picture of the backdrop size.
#pragma once

#include "common/Canvas.h"

namespace ximo::painter {

Canvas paintPlantedTank();
Canvas paintMountainStream();
Canvas paintCoralReef();

}  // namespace ximo::painter
