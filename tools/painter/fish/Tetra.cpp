// Neon tetra: a slender fish with an iridescent blue stripe from the eye to the adipose fin,
// vivid red over the rear half of the lower flank, a silver belly and clear fins.
#include <cmath>

#include "fish/FishKit.h"
#include "fish/FishPictures.h"

namespace ximo::painter {

namespace {

// Paints the neon tetra as one picture. paintTetra lays translucent fins on a fresh canvas, covers
// their inner ends with the body, then adds the gill line, the near pectoral fin and the eye; this
// order decides what hides what. tetraSkin colours the body from body coordinates alone, where u
// grows towards the head and v towards the belly. It blends back into silver, lays red over that
// and the blue stripe last, so the stripe stays unbroken above the red.
Color tetraSkin(Vec2 uv, Vec2) {
  const float u = uv.x, v = uv.y;
  const Color back = mix(hex(0x3e4034), hex(0x8c8a68), smoothstep(-1.0f, -0.4f, v));
  const Color silver = mix(hex(0xd4dcde), hex(0xf6f6f2), smoothstep(0.05f, 0.8f, v));
  const Color red = mix(hex(0xf02a30), hex(0xc8142a), smoothstep(0.2f, 1.0f, v));
  // The stripe's centre line bends gently with the body; it is widest mid-body and runs from
  // behind the eye to the adipose fin.
  const float centre = -0.22f + 0.05f * u - 0.06f * u * u;
  // Two ramps multiplied: the half-width is the full 0.2 from u = -0.55 to 0.5 and shrinks to zero
  // at u = 0.8 in front and u = -1 behind.
  const float half = 0.2f * smoothstep(0.8f, 0.5f, u) * smoothstep(-1.0f, -0.55f, u);
  // Distance from the centre line in half-widths, so ±1 is the nominal edge wherever the stripe
  // narrows. The floor of 0.001 keeps the division finite past its ends.
  const float across = (v - centre) / std::max(half, 0.001f);
  Color c = mix(back, silver, smoothstep(centre - 0.05f, centre + 0.05f, v));
  // Red fills the lower flank from the middle of the body to the tail, fading in at the front.
  const float redMask =
      smoothstep(0.28f, 0.0f, u + 0.25f * (v - 0.4f)) * smoothstep(centre, centre + 0.1f, v);
  // The red's front edge slants: at v = 0.4 it fades in from u = 0.28 to 0, while at v = 0.8 the
  // whole ramp sits 0.1 further back.
  c = mix(c, red, redMask);
  // Without this test the floor on the divisor would leave a hairline of blue along the centre
  // line beyond both ends of the stripe.
  if (half > 0.001f) {
    // Solid to 0.8 of the half-width and gone at 1.15. At u = 0, with the centre at -0.22, the
    // lower edge fades between v = -0.06 and v = 0.01.
    const float inStripe = smoothstep(1.15f, 0.8f, std::fabs(across));
    const Color blue = mix(hex(0x50f4ff), hex(0x1c7cf4), clamp01(0.45f - 0.6f * u));
    // A pale core along the centre line: the highlight's share is 0.55 in the middle and falls to
    // about 0.03 at the nominal edge.
    const Color glow = mix(blue, hex(0xd0ffff), 0.55f * std::exp(-across * across * 3));
    c = mix(c, glow, inStripe);
  }
  return c;
}

}  // namespace

Canvas paintTetra() {
  const BodyFrame f(Species::tetra);
  Canvas canvas = fishCanvas();
  // A pale tint, not transparency; the see-through look comes from each fin's alpha and tipAlpha.
  const Color clear = hex(0xdfe8ee);
  // Forked tail, clear with a hint of red at its base.
  paintFin(canvas, f,
           {.outline = {{-1.04f, -0.3f},
                        {-1.22f, -0.56f},
                        {-1.4f, -0.9f},
                        {-1.47f, -0.94f},
                        {-1.43f, -0.62f},
                        {-1.3f, -0.02f},
                        {-1.43f, 0.62f},
                        {-1.47f, 0.94f},
                        {-1.4f, 0.9f},
                        {-1.22f, 0.56f},
                        {-1.04f, 0.3f}},
            .root = {-0.95f, 0.0f},
            .base = hex(0xe05a5a),
            .tip = clear,
            .alpha = 0.7f,
            .tipAlpha = 0.35f,
            .raySpacing = 0.06f});
  paintFin(canvas, f,
           {.outline =
                {{-0.05f, 0.98f}, {-0.3f, 1.32f}, {-0.62f, 1.3f}, {-0.75f, 0.85f}, {-0.3f, 0.85f}},
            .root = {0.1f, 0.7f},
            .base = clear,
            .tip = clear,
            .alpha = 0.55f,
            .tipAlpha = 0.3f});
  paintFin(canvas, f,
           {.outline = {{0.12f, -1.0f}, {-0.12f, -1.5f}, {-0.28f, -1.52f}, {-0.34f, -0.95f}},
            .root = {-0.05f, -0.6f},
            .base = clear,
            .tip = clear,
            .alpha = 0.6f,
            .tipAlpha = 0.35f});
  // The small adipose fin sits where the blue stripe tapers out.
  paintFin(canvas, f,
           {.outline = {{-0.7f, -0.75f}, {-0.8f, -0.98f}, {-0.9f, -0.92f}, {-0.86f, -0.6f}},
            .root = {-0.8f, -0.6f},
            .base = clear,
            .tip = clear,
            .alpha = 0.5f,
            .tipAlpha = 0.4f});
  paintFin(canvas, f,
           {.outline = {{0.28f, 0.95f}, {0.12f, 1.3f}, {0.0f, 1.28f}, {0.08f, 0.9f}},
            .root = {0.25f, 0.8f},
            .base = clear,
            .tip = clear,
            .alpha = 0.55f,
            .tipAlpha = 0.3f});

  // Runs from the snout along the back to the tail root and returns along the belly. It reaches u
  // = -1.14, past the tail fin's front edge at -1.04, so no gap opens between them.
  const Outline body = bodyOutline(f, {{0.975f, 0.04f},
                                       {0.93f, -0.42f},
                                       {0.76f, -0.8f},
                                       {0.45f, -1.03f},
                                       {0.08f, -1.1f},
                                       {-0.3f, -1.0f},
                                       {-0.65f, -0.74f},
                                       {-0.92f, -0.4f},
                                       {-1.08f, -0.25f},
                                       {-1.14f, -0.23f},
                                       {-1.14f, 0.23f},
                                       {-1.08f, 0.26f},
                                       {-0.9f, 0.44f},
                                       {-0.6f, 0.8f},
                                       {-0.2f, 1.04f},
                                       {0.2f, 1.08f},
                                       {0.55f, 0.96f},
                                       {0.8f, 0.7f},
                                       {0.94f, 0.36f}});
  paintBody(canvas, f, body, tetraSkin);
  paintGill(canvas, f, {{0.56f, -0.55f}, {0.5f, -0.1f}, {0.52f, 0.35f}, {0.62f, 0.75f}}, 2.2f,
            0.28f);
  // This fin lies wholly inside the body outline, so it must come after paintBody or it would be
  // hidden.
  paintFin(canvas, f,
           {.outline = {{0.5f, 0.3f}, {0.22f, 0.45f}, {0.14f, 0.62f}, {0.3f, 0.66f}, {0.5f, 0.5f}},
            .root = {0.52f, 0.4f},
            .base = clear,
            .tip = clear,
            .alpha = 0.45f,
            .tipAlpha = 0.25f});
  paintEye(canvas, f, {0.74f, -0.12f}, 27, hex(0x9aa8b0));
  return canvas;
}

}  // namespace ximo::painter
