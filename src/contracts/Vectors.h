// Small value vectors of 32-bit floats shared by the simulation, the GPU records and the painter: a
// pair for tank points, velocities and painted points, and a 16-byte four-lane vector laid out like
// a shader's vec4.
#pragma once

namespace ximo {

struct Float2 {
  float x = 0, y = 0;
};

struct alignas(16) Float4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Lane-wise arithmetic; each lane is one IEEE single-precision operation.
constexpr Float2 operator+(Float2 a, Float2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Float2 operator-(Float2 a, Float2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Float2 operator*(Float2 a, float k) {
  return {a.x * k, a.y * k};
}
constexpr Float2 operator*(float k, Float2 a) {
  return {k * a.x, k * a.y};
}
constexpr Float2& operator+=(Float2& a, Float2 b) {
  return a = a + b;
}
constexpr bool operator==(Float2 a, Float2 b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace ximo
