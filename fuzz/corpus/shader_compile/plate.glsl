// A two-stage library in the tank's layout: a shared prelude, a quad vertex stage, a fragment
// stage reading the scene slot.
vec2 quadCorner(int i) {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0),
                                  vec2(1.0, 0.0), vec2(1.0, 1.0));
  return corners[i % 6];
}

#pragma function plate vertex
layout(location = 0) out vec2 tank;

void main() {
  tank = quadCorner(gl_VertexID);
  gl_Position = vec4(2.0 * tank.x - 1.0, 1.0 - 2.0 * tank.y, 0.0, 1.0);
}

#pragma function tint fragment
#pragma constant-slots 0
layout(location = 0) in vec2 tank;
layout(location = 0) out vec4 colour;

void main() {
  vec4 env = slotVec4(0, 0u);
  colour = vec4(tank, env.y, 1.0);
}
