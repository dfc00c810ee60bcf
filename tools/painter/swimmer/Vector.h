// 3-D vectors, rotation matrices and rigid transforms for the swimmer's rig and mesh.
#pragma once

#include <cmath>

#include "common/Math.h"

namespace ximo::painter::swimmer {

// The scalar mix beside the vector one below.
using painter::mix;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
  return a * s;
}
constexpr Vec3& operator+=(Vec3& a, Vec3 b) {
  return a = a + b;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
  return std::sqrt(dot(a, a));
}
inline Vec3 normalize(Vec3 a) {
  const float l = length(a);
  return l > 0 ? a * (1 / l) : Vec3{};
}
constexpr Vec3 mix(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// A 3 × 3 matrix by columns: the images of the x, y and z axes.
struct Mat3 {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

constexpr Vec3 operator*(const Mat3& m, Vec3 v) {
  return m.x * v.x + m.y * v.y + m.z * v.z;
}
constexpr Mat3 operator*(const Mat3& a, const Mat3& b) {
  return {a * b.x, a * b.y, a * b.z};
}
constexpr Mat3 operator*(const Mat3& m, float s) {
  return {m.x * s, m.y * s, m.z * s};
}
constexpr Mat3 operator+(const Mat3& a, const Mat3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Right-handed rotations by `angle` radians about the coordinate axes.
inline Mat3 rotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}
inline Mat3 rotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}
inline Mat3 rotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

// The rotation that takes x to `along` and y to the part of `up` square to it.
inline Mat3 frameAlong(Vec3 along, Vec3 up) {
  const Vec3 x = normalize(along);
  const Vec3 y = normalize(up - x * dot(up, x));
  return {x, y, cross(x, y)};
}

// The smallest rotation that turns unit vector `from` into unit vector `to` (not opposite).
inline Mat3 rotationBetween(Vec3 from, Vec3 to) {
  const Vec3 v = cross(from, to);
  const float k = 1 / (1 + dot(from, to));
  auto column = [&](Vec3 e) { return e + cross(v, e) + cross(v, cross(v, e)) * k; };
  return {column({1, 0, 0}), column({0, 1, 0}), column({0, 0, 1})};
}

// A rotation followed by a translation; scaled and summed only while blending skin transforms.
struct Transform {
  Mat3 rotation;
  Vec3 origin;
};

constexpr Vec3 apply(const Transform& t, Vec3 p) {
  return t.origin + t.rotation * p;
}
constexpr Transform operator*(const Transform& a, const Transform& b) {
  return {a.rotation * b.rotation, apply(a, b.origin)};
}

}  // namespace ximo::painter::swimmer
