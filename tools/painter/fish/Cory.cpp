// Peppered corydoras: a stocky armoured catfish with a high back, a flat belly, a blunt head with
// barbels, a pale body with a bronze-green sheen and dark speckles, and spotted fins.
#include <cmath>

#include "common/Noise.h"
#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Irregular dark blotches and fine pepper speckles (pixel space), 0…1.
float speckles(Vec2 px, float scale) {
  // Built once, on the first call, and then shared by the skin and the fins. The fixed arguments
  // keep the spots the same from run to run.
  static const Noise blotches(41), pepper(42);
  // Dividing by 38 * scale stretches the noise, so a larger scale means larger blotches. Values
  // below 0.2 leave the skin bare and those above 0.42 are fully dark.
  const float b =
      smoothstep(0.2f, 0.42f, blotches.fbm(px.x / (38 * scale), px.y / (38 * scale), 3));
  const float p = smoothstep(0.48f, 0.6f, pepper(px.x / (7 * scale), px.y / (7 * scale)));
  // The maximum keeps a speckle inside a blotch from darkening it twice; pepper alone reaches at
  // most 0.75.
  return std::max(b, 0.75f * p);
}

// Colours are layered from the bottom up: back-to-flank gradient, pale belly, sheen, spots, and
// last the seam and plate edges, which darken everything beneath them.
Color corySkin(Vec2 uv, Vec2 px) {
  const float u = uv.x, v = uv.y;
  Color c = mix(hex(0x7a735c), hex(0xcdbf98), smoothstep(-1.0f, 0.1f, v));
  c = mix(c, hex(0xf0e4d4), smoothstep(0.4f, 0.9f, v));
  // Bronze-green metallic sheen over the flank plates.
  c = mix(c, hex(0x6fa888),
          0.4f * std::exp(-std::pow((v + 0.05f) / 0.38f, 2.0f)) * smoothstep(0.8f, 0.3f, u));
  // Rises from 0 at v = 0.4 to 1 at v = 0.7, and is used below to keep both spots and plate edges
  // off the belly.
  const float belly = smoothstep(0.4f, 0.7f, v);
  c = mix(c, hex(0x2e2a22), 0.85f * speckles(px, 1) * (1 - belly));
  // The seam where the two rows of flank plates meet, and faint plate edges.
  const float seam =
      std::exp(-std::pow((v - 0.02f - 0.05f * u) / 0.035f, 2.0f)) * smoothstep(0.55f, 0.3f, u);
  // The sine crosses zero every pi / 24, about 0.13 in u, and each crossing becomes a plate edge.
  // The term in |v - 0.02| moves the edges towards the tail away from the seam, by 0.15 at a
  // distance of 0.5, so they form forward-pointing chevrons.
  const float plate = std::fabs(std::sin((u + 0.3f * std::fabs(v - 0.02f)) * 24));
  // Only values below 0.1 draw a line, which keeps the edges thin. The other factors fade them out
  // towards the head, on the belly and at the very top of the back.
  const float plates = smoothstep(0.1f, 0.0f, plate) * smoothstep(0.5f, 0.3f, u) * (1 - belly) *
                       smoothstep(-1.0f, -0.6f, v);
  return c * (1 - 0.3f * seam - 0.08f * plates);
}

Color coryFin(Vec2, Vec2 px) {
  return mix(hex(0xe0d8c8), hex(0x3a3228), 0.85f * speckles(px, 0.6f));
}

}  // namespace

Canvas paintCory() {
  const BodyFrame f(Species::cory);
  Canvas canvas = fishCanvas();
  // The middle of the rear edge stops at u = -1.32 while both lobes reach -1.47, which gives the
  // fork.
  paintFin(canvas, f,
           {.outline = {{-1.06f, -0.34f},
                        {-1.24f, -0.7f},
                        {-1.42f, -1.05f},
                        {-1.47f, -1.02f},
                        {-1.42f, -0.55f},
                        {-1.32f, 0.05f},
                        {-1.42f, 0.62f},
                        {-1.47f, 1.05f},
                        {-1.42f, 1.08f},
                        {-1.24f, 0.72f},
                        {-1.06f, 0.36f}},
            .root = {-0.98f, 0.0f},
            .alpha = 0.8f,
            .tipAlpha = 0.5f,
            .raySpacing = 0.07f,
            .pattern = coryFin});
  paintFin(canvas, f,
           {.outline = {{0.3f, -1.02f},
                        {0.12f, -1.7f},
                        {0.02f, -1.86f},
                        {-0.12f, -1.8f},
                        {-0.22f, -1.35f},
                        {-0.32f, -0.98f}},
            .root = {0.1f, -0.6f},
            .alpha = 0.85f,
            .tipAlpha = 0.55f,
            .raySpacing = 0.09f,
            .edge = hex(0x6a6050),
            .edgeWidth = 2.0f,
            .edgeAlpha = 0.5f,
            .pattern = coryFin});
  // Equal base and tip colours make this small fin behind the dorsal one flat, apart from its
  // rays.
  paintFin(canvas, f,
           {.outline = {{-0.72f, -0.62f}, {-0.8f, -0.92f}, {-0.92f, -0.86f}, {-0.9f, -0.5f}},
            .root = {-0.82f, -0.5f},
            .base = hex(0xb0a688),
            .tip = hex(0xb0a688),
            .alpha = 0.8f,
            .tipAlpha = 0.7f});
  paintFin(canvas, f,
           {.outline = {{-0.55f, 0.85f}, {-0.68f, 1.32f}, {-0.82f, 1.3f}, {-0.85f, 0.7f}},
            .root = {-0.6f, 0.7f},
            .alpha = 0.7f,
            .tipAlpha = 0.45f,
            .pattern = coryFin});
  paintFin(canvas, f,
           {.outline = {{0.02f, 0.95f}, {-0.16f, 1.36f}, {-0.32f, 1.34f}, {-0.25f, 0.92f}},
            .root = {0.0f, 0.85f},
            .alpha = 0.7f,
            .tipAlpha = 0.45f,
            .pattern = coryFin});
  // Barbels under the snout.
  for (float side : {0.0f, 1.0f}) {
    // The second barbel is set slightly further back, drawn 15% darker and laid over the first.
    // Both start at v = 0.55, inside the body outline, so the body painted next hides their upper
    // ends.
    paintFilament(
        canvas, f,
        {{0.93f - 0.04f * side, 0.55f}, {0.9f - 0.05f * side, 0.85f}, {0.95f - 0.1f * side, 1.12f}},
        3.0f, 1.2f, hex(0xb8a890) * (1 - 0.15f * side));
  }

  // The back peaks at v = -1.14 near u = 0.28, while the belly stays at v = 1 between u = 0 and
  // 0.5.
  const Outline body = bodyOutline(f, {{0.985f, 0.32f},
                                       {0.975f, -0.02f},
                                       {0.9f, -0.5f},
                                       {0.66f, -0.92f},
                                       {0.28f, -1.14f},
                                       {-0.15f, -1.04f},
                                       {-0.55f, -0.78f},
                                       {-0.9f, -0.47f},
                                       {-1.1f, -0.36f},
                                       {-1.16f, -0.34f},
                                       {-1.16f, 0.36f},
                                       {-1.1f, 0.39f},
                                       {-0.85f, 0.56f},
                                       {-0.5f, 0.86f},
                                       {0.0f, 1.0f},
                                       {0.5f, 1.0f},
                                       {0.8f, 0.9f},
                                       {0.94f, 0.68f}});
  // Scale edges are switched off because corySkin draws its own plates.
  paintBody(canvas, f, body, corySkin, {.sheen = 0.14f, .scales = 0});
  paintGill(canvas, f, {{0.5f, -0.7f}, {0.44f, -0.1f}, {0.48f, 0.45f}, {0.6f, 0.85f}}, 2.4f, 0.3f);
  // Painted over the body and the gill line. It starts on the lower flank and hangs past the belly
  // line, down to v = 1.22.
  paintFin(
      canvas, f,
      {.outline = {{0.55f, 0.55f}, {0.25f, 0.95f}, {0.12f, 1.22f}, {0.3f, 1.2f}, {0.56f, 0.82f}},
       .root = {0.55f, 0.65f},
       .alpha = 0.75f,
       .tipAlpha = 0.45f,
       .edge = hex(0x8a7e66),
       .edgeWidth = 2.5f,
       .edgeAlpha = 0.6f,
       .pattern = coryFin});
  paintEye(canvas, f, {0.68f, -0.36f}, 17, hex(0xc8b070));
  return canvas;
}

}  // namespace ximo::painter
