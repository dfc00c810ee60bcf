// One painting function per species; each returns the finished picture at the fish image size.
#pragma once

#include "common/Canvas.h"

namespace ximo::painter {

Canvas paintTetra();
Canvas paintGuppy();
Canvas paintAngel();
Canvas paintCory();
Canvas paintClownfish();
Canvas paintBlueTang();
Canvas paintYellowTang();
Canvas paintBannerfish();
Canvas paintFlameAngel();
Canvas paintMandarinfish();

}  // namespace ximo::painter
