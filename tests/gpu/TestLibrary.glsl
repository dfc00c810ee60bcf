// The shaders of the GL backend tests.
// "rect" places an axis-aligned rectangle: vertex slot 0 holds (x0, y0, x1, y1) in clip space and
// then (z, 0, 0, 0); vertex slot 1 one colour per instance. "indexed" reads clip positions from
// vertex slot 2 by vertex number and one colour from slot 1. "constant" reads its three slots as
// constant slots: vertex slot 0 holds two words, a colour element of slot 1 and the element of
// slot 2 where the clip positions start. "colour" outputs the colour; "mixed" outputs colour ×
// fragment slot 0 element 0 + fragment slot 2 element 1; "sampled" outputs
// textureLod(ximoTexture0, slot0.xy, slot0.z) and, in alpha, textureQueryLevels / 16.
vec2 quadCorner(int vertex) {
  const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0),
                                  vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(1.0, 1.0));
  return corners[vertex % 6];
}
#pragma function rect vertex
layout(location = 0) out vec4 colour;
void main() {
  vec4 rect = slotVec4(0, 0u);
  gl_Position = vec4(mix(rect.xy, rect.zw, quadCorner(gl_VertexID)), slotFloat(0, 4u), 1.0);
  colour = slotVec4(1, uint(gl_InstanceID));
}
#pragma function indexed vertex
layout(location = 0) out vec4 colour;
void main() {
  gl_Position = slotVec4(2, uint(gl_VertexID));
  colour = slotVec4(1, 0u);
}
#pragma function constant vertex
#pragma constant-slots 0 1 2
layout(location = 0) out vec4 colour;
void main() {
  gl_Position = slotVec4(2, slotWord(0, 1u) + uint(gl_VertexID));
  colour = slotVec4(1, slotWord(0, 0u));
}
#pragma function colour fragment
layout(location = 0) in vec4 colour;
layout(location = 0) out vec4 result;
void main() { result = colour; }
#pragma function mixed fragment
layout(location = 0) in vec4 colour;
layout(location = 0) out vec4 result;
void main() { result = colour * slotVec4(0, 0u) + slotVec4(2, 1u); }
#pragma function sampled fragment
layout(location = 0) out vec4 result;
void main() {
  vec4 at = slotVec4(0, 0u);
  result = vec4(textureLod(ximoTexture0, at.xy, at.z).rgb,
                float(textureQueryLevels(ximoTexture0)) / 16.0);
}
