// The swimmer's body in the rest pose: torso, limbs, head with cap, goggles and strap, each part
// bound to the bones it moves with.
#pragma once

#include "swimmer/Surfaces.h"

namespace ximo::painter::swimmer {

SkinnedMesh buildBody();

}  // namespace ximo::painter::swimmer
