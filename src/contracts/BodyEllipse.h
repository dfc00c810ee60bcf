// The ellipse that outlines each species' body on its texture: the fish mesh swells inside it and
// the painted fish fills it. Units are the texture square (x across, y down from the top).
#pragma once

#include "model/Species.h"

namespace ximo {

struct BodyEllipse {
  float cx, cy, rx, ry;  // centre and radii
};

constexpr BodyEllipse bodyEllipse(Species species) {
  switch (species) {
    case Species::tetra:
      return {0.60f, 0.54f, 0.40f, 0.30f};
    case Species::guppy:
      return {0.74f, 0.48f, 0.27f, 0.19f};
    case Species::angel:
      return {0.60f, 0.43f, 0.36f, 0.20f};
    case Species::cory:
      return {0.60f, 0.56f, 0.40f, 0.29f};
    case Species::clownfish:
      return {0.59f, 0.54f, 0.38f, 0.31f};
    case Species::blueTang:
      return {0.59f, 0.53f, 0.39f, 0.32f};
    case Species::yellowTang:
      return {0.56f, 0.56f, 0.34f, 0.28f};
    case Species::bannerfish:
      return {0.62f, 0.70f, 0.32f, 0.19f};
    case Species::flameAngel:
      return {0.58f, 0.51f, 0.38f, 0.29f};
    case Species::mandarinfish:
      return {0.61f, 0.60f, 0.37f, 0.22f};
  }
  return {0.60f, 0.54f, 0.40f, 0.30f};
}

}  // namespace ximo
