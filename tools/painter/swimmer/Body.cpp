// The swimmer's parts, their shapes in body units and their finishes: a jammer-style suit from
// the waist to above the knees, a bright cap over the crown, dark goggles on a light strap.
#include "swimmer/Body.h"

#include <algorithm>
#include <cmath>

namespace ximo::painter::swimmer {
namespace {

float linear(int srgb) {
  const float c = static_cast<float>(srgb) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Finish finish(int r, int g, int b, Material material) {
  return {{linear(r), linear(g), linear(b)}, material};
}

const Finish skin = finish(228, 174, 138, Material::skin);
const Finish suit = finish(22, 34, 82, Material::fabric);
const Finish cap = finish(255, 172, 24, Material::cap);
const Finish lens = finish(26, 34, 50, Material::lens);
const Finish strap = finish(236, 240, 244, Material::cap);

Transform at(Vec3 origin, const Mat3& rotation = {}) {
  return {rotation, origin};
}
Vec3 joint(Bone bone) {
  return restSkeleton[bone].joint;
}
// Thighs, shins and feet are modelled along +x and turned to point backwards.
const Mat3 backwards = rotationY(pi);

// A half-ellipsoid pair sharing its equator: semi-axis `x` along the head's long axis, `up`
// towards the back of the head, `down` towards the face, `side` across.
struct Ellipsoid {
  Vec3 centre;
  float x, up, down, side;

  // How far a ray from `from` inside the surface along `direction` runs before leaving it.
  float exit(Vec3 from, Vec3 direction) const {
    const float throughTop = exitThrough(from, direction, up);
    if (from.y + direction.y * throughTop >= centre.y) return throughTop;
    return exitThrough(from, direction, down);
  }
  // The exit through the whole ellipsoid with the given y semi-axis.
  float exitThrough(Vec3 from, Vec3 direction, float height) const {
    const Vec3 scale{1 / x, 1 / height, 1 / side};
    const Vec3 p{(from.x - centre.x) * scale.x, (from.y - centre.y) * scale.y,
                 (from.z - centre.z) * scale.z};
    const Vec3 d{direction.x * scale.x, direction.y * scale.y, direction.z * scale.z};
    const float a = dot(d, d), b = dot(p, d), c = dot(p, p) - 1;
    return (-b + std::sqrt(std::max(0.0f, b * b - a * c))) / a;
  }
  Vec3 normal(Vec3 p) const {
    const float height = p.y >= centre.y ? up : down;
    const Vec3 q = p - centre;
    return normalize({q.x / (x * x), q.y / (height * height), q.z / (side * side)});
  }
  TubeShape shape(int segments) const {
    return {-x, x, x, x, {{0, up, down, side}}, segments, 1, 10};
  }
};

// In the head's frame, centred on the head: the skull, and the cap over crown, back and ears. The
// cap is the skull a little larger and shifted towards crown and back, so its edge runs from the
// forehead over the ears to the nape.
constexpr Ellipsoid skull{{0, 0, 0}, 0.58f, 0.51f, 0.47f, 0.42f};
constexpr Ellipsoid swimCap{{0.075f, 0.075f, 0}, 0.58f, 0.55f, 0.52f, 0.455f};

void addTorso(SkinnedMesh& mesh) {
  // Sections in body coordinates from the seat (−x) to the tops of the shoulders (+x).
  const TubeShape torso{-3.45f,
                        0.12f,
                        0.36f,
                        0.4f,
                        {
                            {-3.09f, 0.46f, 0.36f, 0.64f, 0.10f, 2.2f},
                            {-2.72f, 0.53f, 0.41f, 0.72f, 0.10f, 2.3f},
                            {-2.20f, 0.43f, 0.41f, 0.63f, 0.12f, 2.2f},
                            {-1.80f, 0.38f, 0.42f, 0.58f, 0.15f, 2.1f},
                            {-1.30f, 0.43f, 0.50f, 0.70f, 0.19f, 2.3f},
                            {-0.90f, 0.49f, 0.57f, 0.82f, 0.22f, 2.5f},
                            {-0.50f, 0.50f, 0.49f, 0.94f, 0.27f, 2.7f},
                            {-0.28f, 0.44f, 0.40f, 0.90f, 0.30f, 2.7f},
                        },
                        28,
                        0.15f,
                        6};
  addTube(mesh, torso,
          {at({}), {{-2.9f, pelvis}, {-1.9f, waist}, {-1.0f, chest}}, suit, skin, -1.75f});
  const TubeShape neckShape{
      -0.6f,
      0.42f,
      0.26f,
      0.24f,
      {{-0.34f, 0.26f, 0.27f, 0.27f, 0.32f}, {0.18f, 0.23f, 0.24f, 0.24f, 0.34f}},
      16,
      0.13f,
      4};
  addTube(mesh, neckShape, {at({}), {{-0.35f, chest}, {-0.05f, neck}, {0.3f, head}}, skin, skin});
}

void addArm(SkinnedMesh& mesh, Side side) {
  const Limb limb = arm(side);
  const TubeShape upper{-0.3f,
                        upperArmLength + 0.18f,
                        0.32f,
                        0.2f,
                        {{0.02f, 0.36f, 0.34f, 0.34f},
                         {0.35f, 0.31f, 0.28f, 0.29f},
                         {0.8f, 0.25f, 0.25f, 0.23f},
                         {1.1f, 0.22f, 0.21f, 0.21f},
                         {upperArmLength - 0.02f, 0.2f, 0.2f, 0.19f}},
                        14,
                        0.15f,
                        4};
  addTube(mesh, upper, {at(joint(limb.root)), {{0, limb.root}}, skin, skin});
  const TubeShape lower{-0.2f,
                        forearmLength + 0.12f,
                        0.2f,
                        0.14f,
                        {{0.0f, 0.2f, 0.2f, 0.2f},
                         {0.35f, 0.24f, 0.22f, 0.23f},
                         {1.05f, 0.15f, 0.14f, 0.16f},
                         {forearmLength - 0.02f, 0.12f, 0.12f, 0.15f}},
                        12,
                        0.15f,
                        4};
  addTube(mesh, lower, {at(joint(limb.middle)), {{0, limb.middle}}, skin, skin});
  // A cupped hand, fuller than the wrist so the arm does not end in a stump, with the thumb
  // along its inner edge and the fingers tapering to a rounded tip.
  const TubeShape hand{-0.02f,
                       0.98f,
                       0.2f,
                       0.3f,
                       {{0.12f, 0.1f, 0.1f, 0.17f},
                        {0.36f, 0.12f, 0.11f, 0.22f},
                        {0.62f, 0.09f, 0.09f, 0.21f, -0.01f}},
                       12,
                       0.1f,
                       4};
  addTube(mesh, hand, {at(joint(limb.end)), {{0, limb.end}}, skin, skin});
  const TubeShape thumb{-0.02f, 0.42f, 0.1f, 0.14f, {{0.15f, 0.055f, 0.055f, 0.06f}}, 8, 0.1f, 3};
  const float inward = -sign(side);
  addTube(mesh, thumb,
          {at(joint(limb.end) + Vec3{0.14f, -0.03f, inward * 0.14f}, rotationY(inward * 0.55f)),
           {{0, limb.end}},
           skin,
           skin});
}

void addLeg(SkinnedMesh& mesh, Side side) {
  const Limb limb = leg(side);
  const TubeShape thigh{-0.4f,
                        thighLength + 0.2f,
                        0.4f,
                        0.25f,
                        {{0.0f, 0.44f, 0.41f, 0.42f},
                         {0.8f, 0.38f, 0.35f, 0.37f},
                         {1.6f, 0.29f, 0.28f, 0.28f},
                         {thighLength - 0.05f, 0.25f, 0.25f, 0.25f}},
                        16,
                        0.19f,
                        4};
  addTube(mesh, thigh,
          {at(joint(limb.root), backwards), {{0, pelvis}, {0.5f, limb.root}}, suit, skin, 1.35f});
  const TubeShape shin{-0.25f,
                       shinLength + 0.05f,
                       0.25f,
                       0.15f,
                       {{0.0f, 0.25f, 0.24f, 0.25f},
                        {0.6f, 0.36f, 0.24f, 0.28f},
                        {1.5f, 0.17f, 0.15f, 0.17f},
                        {shinLength - 0.1f, 0.13f, 0.13f, 0.14f}},
                       14,
                       0.19f,
                       4};
  addTube(mesh, shin, {at(joint(limb.middle), backwards), {{0, limb.middle}}, skin, skin});
  // Pointed, sole up: the heel bulges towards +y, the toes thin out.
  const TubeShape foot{
      -0.12f,
      0.98f,
      0.22f,
      0.3f,
      {{0.1f, 0.17f, 0.13f, 0.15f}, {0.45f, 0.12f, 0.1f, 0.19f}, {0.68f, 0.08f, 0.08f, 0.2f}},
      12,
      0.12f,
      4};
  addTube(mesh, foot, {at(joint(limb.end), backwards), {{0, limb.end}}, skin, skin});
}

// A ray out from the head's long axis at `angle` round it (0 towards the back of the head, π
// towards the face), from the height of the goggle strap: higher at the back than over the eyes.
struct Ray {
  Vec3 from, out;
};
Ray strapRay(float angle) {
  return {{0.05f + 0.07f * std::cos(angle), 0, 0}, {0, std::cos(angle), std::sin(angle)}};
}
Vec3 onSkull(const Ray& ray) {
  return ray.from + ray.out * skull.exit(ray.from, ray.out);
}

// A small part sitting on the skull at `surface`, its own x axis along the skull's normal.
void addOnFace(SkinnedMesh& mesh, Vec3 centre, Vec3 surface, float lift, const TubeShape& shape,
               const Finish& look) {
  const Vec3 normal = skull.normal(surface);
  const Transform place = at(centre + surface + normal * lift, frameAlong(normal, {1, 0, 0}));
  addTube(mesh, shape, {place, {{0, head}}, look, look});
}

void addHead(SkinnedMesh& mesh) {
  const Vec3 centre = joint(head) + headCentre;
  addTube(mesh, skull.shape(24), {at(centre + skull.centre), {{0, head}}, skin, skin});
  addTube(mesh, swimCap.shape(24), {at(centre + swimCap.centre), {{0, head}}, cap, cap});

  // The strap runs round the outside of skull and cap.
  constexpr int strapPoints = 40;
  BandShape band{{}, {}, 0.024f, 0.06f, 6};
  for (int i = 0; i < strapPoints; ++i) {
    const Ray ray = strapRay(2 * pi * static_cast<float>(i) / strapPoints);
    const float reach = std::max(skull.exit(ray.from, ray.out), swimCap.exit(ray.from, ray.out));
    band.loop.push_back(ray.from + ray.out * (reach + 0.6f * band.thickness));
    band.outward.push_back(ray.out);
  }
  addBand(mesh, band, {at(centre), {{0, head}}, strap, strap});

  // Lenses over the eyes where the strap crosses the face, and a nose below them.
  const TubeShape lensShape{-0.06f, 0.06f, 0.06f, 0.06f, {{0, 0.11f, 0.11f, 0.15f}}, 12, 1, 5};
  for (float eye : {-0.4f, 0.4f}) {
    addOnFace(mesh, centre, onSkull(strapRay(pi + eye)), 0.045f, lensShape, lens);
  }
  const TubeShape noseShape{-0.07f, 0.07f, 0.07f, 0.07f, {{0, 0.12f, 0.12f, 0.065f}}, 10, 1, 4};
  addOnFace(mesh, centre, onSkull({{-0.17f, 0, 0}, {0, -1, 0}}), 0, noseShape, skin);
}

}  // namespace

SkinnedMesh buildBody() {
  SkinnedMesh mesh;
  addTorso(mesh);
  addHead(mesh);
  for (Side side : {Side::right, Side::left}) {
    addArm(mesh, side);
    addLeg(mesh, side);
  }
  return mesh;
}

}  // namespace ximo::painter::swimmer
