// Small value types and scalar helpers shared by every painting: 2-D points (the simulation's
// Float2 and its arithmetic), RGB colours, easing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "contracts/Vectors.h"

namespace ximo::painter {

inline constexpr float pi = 3.14159265358979f;

using Vec2 = Float2;

constexpr float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline float length(Vec2 a) {
  return std::sqrt(dot(a, a));
}
inline Vec2 normalize(Vec2 a) {
  const float l = length(a);
  return l > 0 ? a * (1 / l) : Vec2{};
}
// The vector turned a quarter turn (towards +y for +x).
constexpr Vec2 perpendicular(Vec2 a) {
  return {-a.y, a.x};
}
inline Vec2 rotate(Vec2 a, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

// An RGB colour with components in 0…1 (display values, as they are stored in the images).
struct Color {
  float r = 0, g = 0, b = 0;
};

constexpr Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
constexpr Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
constexpr Color operator*(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s};
}
constexpr Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// 0xRRGGBB.
constexpr Color hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f};
}

constexpr float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr float mix(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr Color mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}
constexpr Vec2 mix(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
constexpr float smoothstep(float edge0, float edge1, float v) {
  const float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
// The anti-aliased coverage of a shape at signed distance d (pixels, negative inside); `soft`
// widens the edge.
constexpr float coverage(float d, float soft = 1) {
  return clamp01(0.5f - d / soft);
}

inline float luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
// Moves a colour towards its own grey (amount < 0 saturates it).
inline Color desaturate(Color c, float amount) {
  const float l = luminance(c);
  return mix(c, Color{l, l, l}, amount);
}

}  // namespace ximo::painter
