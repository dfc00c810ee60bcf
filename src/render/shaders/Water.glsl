// Water.glsl — the tank's shader library: the backdrop and water plate (drawn whole, or as an air
// strip over water rows that add the moving light to a bake of their still colour), the fish, the
// swimmer, the surface ripples and the drops, bubbles and pellets. Each `#pragma function` section is
// compiled as one stage; the text before the first section is shared by all of them. The small
// slots a section reads (at most 16 KB: the scene, the surface field, instances, fish shells) are
// named in its `#pragma constant-slots`; the swimmer's poses and colours are larger.
//
// Tank coordinates everywhere: x 0…1 from the left, y 0…1 from the top (downwards). One unit of
// x is `aspect` view heights. The still water line lies at y = 0.133; the surface field gives its
// height (upwards, in view heights) at x = k/383.

const float surfaceLine = 0.133;

struct Scene {
  vec4 env;        // time (s), night 0…1, aspect, drawable width (px)
  vec4 swimmer;    // x, y, scale, cosine
  vec4 stroke;     // sine, phase, swimmer on, vertex count
  vec4 animation;  // frames, wave count, backdrop (0 planted, 1 stream, 2 reef), 0
};

Scene scene() {
  return Scene(slotVec4(0, 0u), slotVec4(0, 1u), slotVec4(0, 2u), slotVec4(0, 3u));
}

vec4 clipFromTank(vec2 p, float depth) { return vec4(2.0 * p.x - 1.0, 1.0 - 2.0 * p.y, depth, 1.0); }

// Corner (0…1, y down) of vertex i of a quad drawn as two triangles.
vec2 quadCorner(int i) {
  const vec2 corners[6] =
      vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 0.0),
              vec2(1.0, 1.0));
  return corners[i % 6];
}

float hash11(float n) { return fract(sin(n * 12.9898) * 43758.5453); }

// The colour of the water body itself, per backdrop: far fish and deep water fade towards it.
vec3 waterColour(float backdrop) {
  if (backdrop > 1.5) return vec3(0.10, 0.34, 0.52);  // reef: open blue
  if (backdrop > 0.5) return vec3(0.17, 0.38, 0.38);  // stream: clear green-blue
  return vec3(0.12, 0.28, 0.22);                      // planted: soft green
}

// The room beyond the tank seen across the air above the water, lit from above: a warm pale
// wall high up, cooler just over the water, taking a little of the water's hue; by night the
// lamp is out and the room is dark. `fromTop` is 0 at the view's top edge, 1 at the still water
// line; the colour is linear in it, so the plate can interpolate it from its corners.
vec3 roomWall(float fromTop, float backdrop, float night) {
  vec3 wall = mix(vec3(0.70, 0.63, 0.53), vec3(0.28, 0.33, 0.35), fromTop);
  return wall * (waterColour(backdrop) * 0.3 + 0.9) * (1.0 - 0.72 * night);
}

// The glow of a lamp over the middle of the tank on the room's wall, a factor about 0.8…1.1.
float lampGlow(float x) {
  float lamp = (x - 0.5) * 2.0;
  return 0.8 + 0.3 / (1.0 + lamp * lamp);
}

#ifdef XIMO_FRAGMENT
// The scene's values as the fragment sections read them.
struct View {
  float time;          // s
  float night;         // 0 day … 1 night
  float aspect;        // view width / view height
  float widthPixels;   // the drawable's width, at least 1
  float heightPixels;  // the drawable's height
  float backdrop;      // 0 planted, 1 stream, 2 reef
};

View view() {
  Scene s = scene();
  float widthPixels = max(s.env.w, 1.0);
  return View(s.env.x, s.env.y, s.env.z, widthPixels, widthPixels / s.env.z, s.animation.z);
}

// Linear interpolation of the 384-sample surface field at x.
float surfaceHeight(float x) {
  float k = clamp(x, 0.0, 1.0) * 383.0;
  float i = min(floor(k), 382.0);
  uint n = uint(i);
  return mix(slotFloat(1, n), slotFloat(1, n + 1u), k - i);
}

// The mip level of the backdrop that suits the view: the painted image is soft enough for up to
// 2 texels per pixel, so views of 1400 × 700 and larger read the full-size image, and smaller
// ones the level that keeps the gravel and the leaves from sparkling.
float backdropLevel(float aspect) {
  float rows = float(textureSize(ximoTexture0, 0).y);
  float ratio = float(textureSize(ximoTexture0, 0).x) / rows;
  float texelsPerPixel = rows * min(1.0, ratio / aspect) / view().heightPixels;
  return max(log2(max(texelsPerPixel, 1.0)) - 1.0, 0.0);
}

// The backdrop texture fills the view like a cover: it keeps its proportions and is cropped at
// the sides (narrow views) or at the top and bottom (wide views), centred. It is read bilinearly
// from one mip level for the whole view: screen derivatives go wrong on llvmpipe along the edge
// between the quad's triangles (a dotted seam across the view), and a level that is not a
// constant puts the lookup on a slower path, so the per-frame draws read level 0 (a constant)
// and only the bake, drawn once per size, reads the level that suits the view.
vec3 backdropColour(vec2 p, float aspect, float level) {
  vec2 size = vec2(textureSize(ximoTexture0, 0));
  float ratio = size.x / size.y;
  vec2 shown = mix(vec2(aspect / ratio, 1.0), vec2(1.0, ratio / aspect), step(ratio, aspect));
  return textureLod(ximoTexture0, 0.5 + (p - 0.5) * shown, level).rgb;
}

// A cheap periodic wave in −1…1 with period 1 (a smoothed triangle), for shimmer that must cost
// little on a software rasterizer.
float ripple(float x) {
  float t = abs(fract(x) - 0.5) * 4.0 - 1.0;
  return t * (1.5 - 0.5 * t * t);
}

// Net of caustic lines: three warped ridges, sharpened by `sharp` (0 soft … 1 fine lines).
float caustic(vec2 q, float t, float sharp) {
  float a = ripple(q.x * 0.97 + 0.27 * ripple(q.y * 0.75 + t * 0.097) + t * 0.056);
  float b = ripple(q.y * 1.16 + 0.25 * ripple(q.x * 0.84 - t * 0.084) - t * 0.046);
  float c = ripple((q.x - q.y) * 0.81 + 0.22 * ripple((q.x + q.y) * 0.62 + t * 0.075));
  float ridge = clamp(1.0 - abs(a + b + c) * 0.42, 0.0, 1.0);
  float r2 = ridge * ridge;
  float r4 = r2 * r2;
  return mix(r2 * 0.7, r4 * r4, sharp);
}

// Slanted shafts of light from the surface, drifting slowly.
float shafts(vec2 q, float t) {
  float u = q.x + q.y * 0.32;
  float broad = 0.5 + 0.5 * ripple(u * 1.16 + t * 0.021) * ripple(u * 0.49 - t * 0.011 + 0.2);
  float fine = 0.6 + 0.4 * ripple(u * 3.66 - t * 0.049);
  return smoothstep(0.45, 1.0, broad) * fine;
}

// The light the water adds over its backdrop (before the sun's colour): caustics brightest near
// the surface and again on the bed, and shafts fading with depth. `under` is the depth under the
// surface line, `caustics` the plate's scale and sharpness of the net.
float waterLight(vec2 p, vec2 q, float under, float t, vec2 caustics) {
  float near = exp2(-under * 4.6);  // 1 at the surface, 0.5 a seventh of the view down
  float bed = smoothstep(0.72, 0.92, p.y);
  float patches = 0.5 + 0.5 * ripple(q.x * 0.9 + 0.4 * ripple(q.y * 1.3 - t * 0.017) + t * 0.011);
  float sharp = caustics.y;
  float cs = caustic(q * (10.0 * caustics.x), t, 0.3 + 0.55 * sharp) * (0.75 + 0.25 * sharp) *
             ((0.075 * near * near + 0.012) * patches + 0.07 * bed);
  float sh = shafts(q, t) * 0.14 * sqrt(near);
  return cs + sh;
}

// Sunlight in the water, per backdrop; by night the moon's cooler, bluer light.
vec3 sunColour(float backdrop) {
  vec3 sun = backdrop > 1.5 ? vec3(0.80, 0.95, 1.00) : vec3(0.95, 1.00, 0.88);
  return mix(sun, vec3(0.62, 0.80, 1.10), view().night);
}

// How far the water at height y has faded towards the water colour.
float waterHaze(float y) { return 0.10 + 0.19 * y; }

// The light falling off downwards.
float depthShade(float y) { return 1.0 - 0.18 * smoothstep(0.45, 1.0, y); }

// The light band of the surface seen from just below; by night the moonlit underside of the
// surface, brighter against the darker water and cooler.
vec3 surfaceBand(float under, float heightPixels) {
  float band = 1.0 / (1.0 + under * heightPixels * 0.09);
  float night = view().night;
  return mix(vec3(0.55, 0.78, 0.85) * 0.2, vec3(0.42, 0.62, 0.95) * 0.42, night) * band * band;
}

// Moonlit grading: the tank lit by a cool light from above. Colours move towards what the eye
// sees at night (reds fade first, blue-greens stay), the level falls with depth under the
// surface, and a tone curve sinks the mid-tones of the water while bright things (fish, the
// surface, highlights) stay bright, so the picture keeps its contrast; never black.
vec3 nightGrade(vec3 c, float night) {
  if (night <= 0.0) return c;  // one side for the whole frame: by day the grade costs nothing
  float y = 1.0 - gl_FragCoord.y / view().heightPixels;  // tank y of this pixel
  float rod = dot(c, vec3(0.08, 0.55, 0.37));
  vec3 cool = mix(c * vec3(0.58, 0.78, 1.0), rod * vec3(0.66, 0.84, 1.08), 0.42);
  vec3 curved = cool * (0.4 + 0.8 * cool);
  float moon = mix(1.12, 0.8, smoothstep(surfaceLine, 1.0, y));
  vec3 graded = curved * moon + vec3(0.004, 0.010, 0.026);
  return mix(c, graded, night);
}
#endif

#pragma function plate vertex
#pragma constant-slots 0 1
layout(location = 0) out vec2 tank;
layout(location = 1) out vec3 room;          // the room's wall, linear down the view
layout(location = 2) flat out vec2 caustics;  // scale of the caustic net, sharpness of its lines

// A strip of whole rows across the view: vertex slot 1 holds its top and bottom edge (tank y).
// Two strips sharing an edge value meet without a gap or an overlap.
void main() {
  Scene s = scene();
  vec4 rows = slotVec4(1, 0u);
  vec2 corner = quadCorner(gl_VertexID);
  tank = vec2(corner.x, corner.y < 0.5 ? rows.x : rows.y);
  room = roomWall(tank.y / surfaceLine, s.animation.z, s.env.y);
  // Caustic cells keep at least about 45 pixels across: in small views the net grows coarser
  // and softer and loses contrast instead of shrinking into thin lines.
  float heightPixels = max(s.env.w, 1.0) / max(s.env.z, 1e-4);
  float detail = clamp(heightPixels / 700.0, 0.45, 1.0);
  caustics = vec2(detail, smoothstep(0.45, 1.0, detail));
  gl_Position = clipFromTank(tank, 0.0);
}

#pragma function environment fragment
#pragma constant-slots 0 1
layout(location = 0) in vec2 tank;
layout(location = 1) in vec3 room;
layout(location = 2) flat in vec2 caustics;
layout(location = 0) out vec4 colour;

// llvmpipe runs both sides of a branch, so the plate is written without one: one backdrop
// lookup, the water and the air gap blended by a step.
void main() {
  View v = view();
  float night = v.night;
  float aspect = v.aspect;
  float heightPixels = v.heightPixels;
  vec2 p = tank;
  vec2 q = vec2(p.x * aspect, p.y);  // isotropic: view heights in both directions

  float line = surfaceLine - surfaceHeight(p.x);
  float below = p.y - line;  // > 0 under water
  float wet = step(0.0, below);
  float under = max(below, 0.0);
  // Under water the backdrop itself; above, the same lookup mirrored in the surface, for the
  // water's reflection in the glass.
  vec3 back = backdropColour(vec2(p.x, mix(2.0 * line - p.y, p.y, wet)), aspect, 0.0);

  // Water: its light, haze towards the water colour, the light falling off downwards and the
  // light band under the surface.
  float light = waterLight(p, q, under, v.time, caustics);
  vec3 water = mix(back + light * sunColour(v.backdrop) * (1.0 - 0.55 * night),
                   waterColour(v.backdrop), waterHaze(p.y));
  water *= depthShade(p.y);
  water += surfaceBand(under, heightPixels);

  // Air gap: the room beyond the tank, with the water mirrored faintly in the glass just above
  // the surface, a diagonal sheen on the front glass and the rim of the tank along the top edge.
  float above = max(-below, 0.0) * heightPixels;  // pixels above the surface
  float fromTop = p.y / surfaceLine;  // 0 at the top edge, 1 at the still water line
  vec3 air = room * lampGlow(p.x);
  float mirror = exp2(-above * 0.045);
  air = mix(air, back * 0.85 + 0.04, 0.5 * mirror * mirror);
  float sheen = clamp(1.0 - abs(fract(q.x * 0.55 - p.y * 1.6 + 0.2) - 0.5) * 5.0, 0.0, 1.0);
  air += vec3(0.06, 0.075, 0.085) * sheen * sheen * (0.4 + 0.6 * fromTop);
  float top = p.y * heightPixels;  // pixels from the top edge
  air = mix(air, vec3(0.015, 0.02, 0.024), clamp(1.0 - top / 7.0, 0.0, 1.0));
  air += vec3(0.10, 0.12, 0.13) * max(1.0 - abs(top - 7.5), 0.0);

  vec3 c = mix(air, water, wet);
  // Meniscus: a bright line on the surface, antialiased over about a pixel and a half.
  float x = below * heightPixels / 1.6;
  float m = max(1.0 - x * x, 0.0);
  c = mix(c, vec3(0.86, 0.97, 1.0), 0.8 * m * m);

  colour = vec4(nightGrade(c, night), 1.0);
}

#pragma function water fragment
#pragma constant-slots 0 1
layout(location = 0) in vec2 tank;
layout(location = 2) flat in vec2 caustics;
layout(location = 0) out vec4 colour;

// The plate's rows under the air strip, under the surface line and out of the meniscus's reach
// at every x. The still part of the water's colour (the backdrop hazed and shaded) comes from the
// bake at this pixel; since that part is mix(back, water colour, haze) · shade, the moving light
// joins it scaled by (1 − haze) · shade, which is the one-draw plate's formula regrouped.
void main() {
  View v = view();
  vec2 p = tank;
  vec2 q = vec2(p.x * v.aspect, p.y);
  float under = max(p.y - (surfaceLine - surfaceHeight(p.x)), 0.0);
  vec3 still = texelFetch(ximoTexture1, ivec2(gl_FragCoord.xy), 0).rgb;
  float light = waterLight(p, q, under, v.time, caustics);
  vec3 c = still + light * sunColour(v.backdrop) *
                       ((1.0 - 0.55 * v.night) * (1.0 - waterHaze(p.y)) * depthShade(p.y));
  c += surfaceBand(under, v.heightPixels);
  colour = vec4(nightGrade(c, v.night), 1.0);
}

#pragma function bake fragment
#pragma constant-slots 0
layout(location = 0) in vec2 tank;
layout(location = 0) out vec4 colour;

// What the water's colour keeps from frame to frame, drawn once per drawable size and backdrop:
// the backdrop hazed towards the water colour and shaded with depth. Reads only the aspect and
// the backdrop code of the scene.
void main() {
  View v = view();
  vec3 back = backdropColour(tank, v.aspect, backdropLevel(v.aspect));
  colour = vec4(mix(back, waterColour(v.backdrop), waterHaze(tank.y)) * depthShade(tank.y), 1.0);
}

#pragma function fishVertex vertex
#pragma constant-slots 0 1 2
layout(location = 0) out vec2 sheet;              // texture coordinates
layout(location = 1) out float shade;             // light of the tail wave's bend
layout(location = 2) flat out float haze;         // 0 near … 1 far
layout(location = 3) flat out float sheetHeight;  // the sheet's height per unit of length

const int columns = 29;
const int rows = 15;
const int sideVertices = columns * rows;

vec4 shellVertex(int side, int row, int column) {
  int r = clamp(row, 0, rows - 1);
  int c = clamp(column, 0, columns - 1);
  return slotVec4(2, uint(side * sideVertices + r * columns + c));
}

// The renderer draws the side that faces the viewer (both, for a fish turned towards it), at the
// coarsest grid step that stays within half a pixel of the full grid; the vertex number carries both: 870 × level + 435 × side
// + the grid vertex. A vertex is placed and lit the same at every level.
void main() {
  int level = gl_VertexID / (2 * sideVertices);
  int index = gl_VertexID - level * 2 * sideVertices;
  int sideIndex = index / sideVertices;
  index -= sideIndex * sideVertices;
  int row = index / columns;
  int column = index % columns;
  uint at = uint(gl_InstanceID) * 3u;

  Scene s = scene();
  float aspect = s.env.z;
  vec4 body = slotVec4(1, at);         // centre x, y, length (view widths), height (view heights)
  vec4 motion = slotVec4(1, at + 1u);  // cos heading, tail phase, sin heading, 0
  vec4 light = slotVec4(1, at + 2u);   // depth (0.36 far … 1 near), tilt
  float cosine = motion.x;
  float sine = motion.z;

  vec4 v = shellVertex(sideIndex, row, column);  // x, y on the texture, half-thickness, tail weight
  sheet = v.xy;
  haze = clamp((1.0 - light.x) / 0.64, 0.0, 1.0);

  // Tail wave: a lateral bend travelling towards the tail, strongest where the weight is; from
  // the side it shortens the tail and sways it a little up and down.
  float beat = sin(motion.y - 2.6 * (1.0 - v.x));
  float lateral = 0.13 * v.w * beat;
  float forward = (v.x - 0.5) - 0.35 * lateral * lateral / max(1.0 - v.x, 0.08);
  float up = (v.y - 0.5) + 0.04 * v.w * beat;

  // Body frame in view widths: forward along the heading, sideways (thickness plus the bend);
  // turned by the heading, so a fish turning towards the viewer narrows and shows its thickness.
  float length = body.z;
  float along = forward * length;
  // The bulge shows the body's thickness at every heading: a fish turned towards the viewer is
  // drawn with both sides, head foremost, so it keeps a head, two eyes and a body (and whichever
  // side faces the viewer, it covers the same place).
  float side = (v.z + lateral) * length;
  vec2 screen = vec2((cosine * along - sine * side) * aspect, up * body.w);  // view heights
  // Towards the viewer, for the depth: the bend but not the bulge, so that a fish's depth is
  // nearly flat (where two fish cross, one lies in front) and the same at every grid step; the
  // drawn side lies a constant half-thickness out.
  float sideSign = sideIndex == 0 ? 1.0 : -1.0;
  float toward = sine * along + cosine * (0.05 * sideSign + lateral) * length;

  // Tilt: the slope turns the body about its centre, nose down for positive tilt.
  float slope = cosine < 0.0 ? -light.y : light.y;
  vec2 turn = vec2(1.0, slope) / sqrt(1.0 + slope * slope);  // cos, sin of the angle
  screen = vec2(turn.x * screen.x - turn.y * screen.y, turn.y * screen.x + turn.x * screen.y);
  vec2 p = body.xy + vec2(screen.x / aspect, screen.y);

  // The bulge's light is the fragment function's, so it does not depend on the grid step.
  sheetHeight = body.w / max(length * aspect, 1e-4);
  shade = 0.86 + 0.9 * lateral;

  float nearZ = 0.1 + 0.8 * (1.0 - light.x);  // nearer fish take smaller depth values
  gl_Position = clipFromTank(p, nearZ - 0.02 * toward / max(length, 1e-4));
}

#pragma function fishFragment fragment
#pragma constant-slots 0 2
layout(location = 0) in vec2 sheet;
layout(location = 1) in float shade;
layout(location = 2) flat in float haze;
layout(location = 3) flat in float sheetHeight;
layout(location = 0) out vec4 colour;

// The shell's half-thickness at a point of the sheet: slot 2 holds the species' body ellipse
// (centre, radii) and its thickness, as the shell mesh swells.
float bulge(vec2 at) {
  vec4 ellipse = slotVec4(2, 0u);
  vec2 d = (at - ellipse.xy) / ellipse.zw;
  return slotFloat(2, 4u) * sqrt(max(1.0 - dot(d, d), 0.0));
}

// Texels at least this opaque are the solid part of a fish and write depth; fainter ones (fin
// rims, the outline's soft edge) are drawn in a second pass after every solid part and do not,
// unless no fish drawn later can lie under them. Slot 2's second record says which part this
// draw is: y 0 the solid parts, 1 the rims, 2 the whole picture.
const float solid = 0.5;

void main() {
  vec4 texel = texture(ximoTexture0, sheet);
  float pass = slotFloat(2, 5u);
  float lowest = pass > 0.5 ? 0.06 : solid;
  float highest = pass > 0.5 && pass < 1.5 ? solid : 2.0;
  if (texel.a < lowest || texel.a >= highest) discard;
  View v = view();
  // Light from above on the bulge: its slope across one grid row up and down.
  const float row = 1.0 / 14.0;
  float dzdy = (bulge(sheet + vec2(0.0, row)) - bulge(sheet - vec2(0.0, row))) / (2.0 * row);
  float facing = -dzdy / max(sheetHeight, 0.05);  // > 0 where the surface looks up
  vec3 c = texel.rgb * (shade + 0.5 * facing / sqrt(1.0 + facing * facing));
  vec3 water = waterColour(v.backdrop) * 1.15;
  c = mix(c, water, 0.12 + 0.38 * haze);
  c = mix(c, vec3(dot(c, vec3(0.3, 0.55, 0.15))), 0.18 * haze);
  c = nightGrade(c, v.night);
  colour = vec4(c, texel.a);
}

#pragma function swimmerVertex vertex
#pragma constant-slots 0
layout(location = 0) out vec3 colourIn;
layout(location = 1) flat out float material;
layout(location = 2) out vec3 normal;  // screen frame: x right, y up, z towards the viewer
layout(location = 3) out vec2 tank;
layout(location = 4) out float silhouette;  // 1 on the figure's outline, 0 over more of the body

// The stored normal's direction shades; its length, 0.5…1, carries the silhouette share.
vec3 unpackNormal(uint bits) {
  ivec3 n = ivec3(int(bits << 22u) >> 22, int(bits << 12u) >> 22, int(bits << 2u) >> 22);
  return vec3(n) / 511.0;
}

void main() {
  Scene s = scene();
  uint vertexCount = uint(s.stroke.w);
  float frames = max(s.animation.x, 1.0);
  uint vertex = uint(gl_VertexID);

  // Blend of two pose frames exactly as the simulation blends its hand points.
  float r = frames * s.stroke.y;
  float whole = floor(r);
  float f = r - whole;
  uint a = uint(mod(whole, frames));
  uint b = uint(mod(whole + 1.0, frames));
  vec4 pa = slotVec4(1, a * vertexCount + vertex);
  vec4 pb = slotVec4(1, b * vertexCount + vertex);
  vec3 local = (1.0 - f) * pa.xyz + f * pb.xyz;
  vec3 na = unpackNormal(slotWord(1, (a * vertexCount + vertex) * 4u + 3u));
  vec3 nb = unpackNormal(slotWord(1, (b * vertexCount + vertex) * 4u + 3u));
  vec3 n = normalize((1.0 - f) * na + f * nb + vec3(0.0, 1e-5, 0.0));
  silhouette = clamp(2.0 * mix(length(na), length(nb), f) - 1.0, 0.0, 1.0);

  vec4 entry = slotVec4(2, vertex);
  colourIn = entry.rgb;
  material = entry.a;

  // The projection of the swimmer's pose: heading turns the body's horizontal plane, depth
  // shifts a point slightly up on screen, height moves it up.
  float aspect = s.env.z;
  float cosine = s.swimmer.w;
  float sine = s.stroke.x;
  float scale = s.swimmer.z;
  float toward = cosine * local.z + sine * local.x;
  vec2 p = vec2(s.swimmer.x + (cosine * local.x - sine * local.z) * scale,
                s.swimmer.y - (toward * 0.045 + local.y) * (aspect * scale));
  tank = p;
  normal = vec3(cosine * n.x - sine * n.z, n.y, cosine * n.z + sine * n.x);
  // In front of every fish; the nearer limb wins.
  gl_Position = clipFromTank(p, -0.5 - 0.04 * toward);
}

#pragma function swimmerFragment fragment
#pragma constant-slots 0 1
layout(location = 0) in vec3 colourIn;
layout(location = 1) flat in float material;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec2 tank;
layout(location = 4) in float silhouette;
layout(location = 0) out vec4 colour;

// The water just under the surface, roughly as the plate paints it for each backdrop.
vec3 shallowWater(float backdrop) {
  if (backdrop > 1.5) return vec3(0.43, 0.78, 0.94);
  if (backdrop > 0.5) return vec3(0.51, 0.82, 0.81);
  return vec3(0.45, 0.73, 0.71);
}

void main() {
  View v = view();
  vec3 n = normalize(normal);
  // A soft key light from high above and a little in front; the sides facing down fall into
  // the shade of the body, lifted only a little by light scattered up from the water.
  vec3 toLight = normalize(vec3(-0.2, 0.9, 0.4));
  vec3 toEye = vec3(0.0, 0.0, 1.0);
  float diffuse = dot(n, toLight);
  int kind = int(material + 0.5);  // 0 skin, 1 swimsuit, 2 cap, 3 goggle lens
  float wrap = kind == 0 ? 0.5 : 0.25;
  float lit = clamp((diffuse + wrap) / (1.0 + wrap), 0.0, 1.0);
  float underside = smoothstep(0.1, -0.9, n.y);
  float gloss = kind >= 2 ? 1.0 : (kind == 0 ? 0.22 : 0.06);
  float power = kind >= 2 ? 48.0 : 16.0;
  float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), power) * gloss;
  vec3 c = colourIn * (0.3 + 0.85 * lit) * (1.0 - 0.35 * underside) + vec3(specular * 0.6);
  // Skin warms where the light turns away (light passing through its edge).
  if (kind == 0) {
    c += colourIn * vec3(0.16, 0.05, 0.02) * (1.0 - abs(diffuse)) * (1.0 - underside);
  }

  // Under the water line the body is darker and bluer, and the water ripples over it.
  float line = surfaceLine - surfaceHeight(tank.x);
  float below = tank.y - line;
  if (below > 0.0) {
    // The bright cap keeps more of its colour, so the head reads even at small sizes.
    float under = smoothstep(0.0, 0.004, below) * (kind == 2 ? 0.5 : 1.0);
    vec3 water = waterColour(v.backdrop);
    vec3 wet = mix(c * vec3(0.80, 0.90, 1.0), water, 0.18 + 0.2 * clamp(below * 14.0, 0.0, 1.0));
    c = mix(c, wet, under);
  }

  // The outline: where the surface turns away over the last pixel or so, the colour fades
  // more than halfway towards what lies behind (the room or the shallow water), so the outline
  // does not stair-step. A tube of about a quarter body unit turns from the view over its
  // outermost pixel where its normal's z is below √(8 / pixels per unit). Only the figure's
  // silhouette fades: where a limb passes over the body, the body lies behind it.
  float pixelsPerUnit = max(scene().swimmer.z * v.widthPixels, 1.0);
  float outline = (1.0 - smoothstep(0.0, min(sqrt(8.0 / pixelsPerUnit), 0.95), abs(n.z))) *
                  smoothstep(0.2, 0.9, silhouette);
  vec3 behind = below > 0.0 ? shallowWater(v.backdrop)
                            : roomWall(tank.y / surfaceLine, v.backdrop, v.night) * lampGlow(tank.x);
  // In a small view most of a limb is within a pixel of its edge: the fade weakens there, so
  // head and back keep their colours instead of washing out towards the water.
  c = mix(c, behind, outline * mix(0.15, 0.6, smoothstep(8.0, 24.0, pixelsPerUnit)));
  c = nightGrade(c, v.night);
  colour = vec4(c, 1.0);
}

#pragma function sprayVertex vertex
#pragma constant-slots 1
layout(location = 0) out vec2 tank;
layout(location = 1) flat out vec4 wave;  // origin x, age, amplitude, width

void main() {
  wave = slotVec4(1, uint(gl_InstanceID));
  float reach = 0.083 * wave.y + 3.4 * wave.w + 0.004;
  vec2 corner = quadCorner(gl_VertexID);
  tank = vec2(wave.x + (corner.x * 2.0 - 1.0) * reach, surfaceLine - 0.035 + corner.y * 0.065);
  gl_Position = clipFromTank(tank, 0.0);
}

#pragma function sprayFragment fragment
#pragma constant-slots 0 1
layout(location = 0) in vec2 tank;
layout(location = 1) flat in vec4 wave;
layout(location = 0) out vec4 colour;

void main() {
  View v = view();
  float pixel = v.aspect / v.widthPixels;
  float origin = wave.x, age = wave.y, width = max(wave.w, 1e-4);
  float fade = 1.0 - smoothstep(1.6, 2.7, age);
  float strength = clamp(wave.z * exp(-1.75 * age) / 0.004, 0.0, 1.6);

  // The nearer of the two fronts, each only on its own side of the origin.
  float front = tank.x < origin ? origin - 0.083 * age : origin + 0.083 * age;
  float d = (tank.x - front) / width;
  float envelope = exp(-0.65 * d * d);
  float crest = envelope * (0.6 + 0.4 * cos(3.9 * d));

  float line = surfaceLine - surfaceHeight(tank.x);
  float below = (tank.y - line) / pixel;  // pixels under the surface
  // The foam line, the glow under it and the crown over it keep their size against the view: in
  // a small view they shrink with it (the line to no less than about a pixel) instead of
  // whitening the swimmer's head and back.
  float small = clamp(v.heightPixels / 700.0, 0.4, 1.0);
  float thickness = max((1.4 + 2.5 * strength) * small, min(1.4 + 2.5 * strength, 1.2));
  float foamLine = exp(-pow(below / thickness, 2.0));
  float glow = below > 0.0 ? exp(-below / ((5.0 + 9.0 * strength) * small)) : 0.0;
  float sparkle = 0.65 + 0.35 * sin(tank.x * 2900.0 + v.time * 7.0) * sin(tank.x * 1300.0 - v.time * 5.0);

  // A low mound of white water over the origin while the wave is young.
  float crownX = (tank.x - origin) / (1.2 * width);
  float crownHeight = (3.0 + 9.0 * strength) * small;  // pixels
  float rise = clamp(1.0 - (-below) / crownHeight - crownX * crownX, 0.0, 1.0);
  float crown = below < 0.0 ? rise * rise * exp2(-age * 9.0) : 0.0;

  float foam = clamp(crest * strength * (foamLine * sparkle + 0.35 * glow) + crown, 0.0, 1.0) * fade;

  vec2 bent = tank + vec2(0.0, 0.004 * crest * strength * sin(3.9 * d));
  vec3 seen = backdropColour(bent, v.aspect, 0.0);
  vec3 c = mix(seen * 1.2 + 0.08, vec3(0.93, 0.98, 1.0), clamp(foam * 1.4, 0.0, 1.0));
  c = nightGrade(c, v.night);
  float alpha = clamp(foam + 0.18 * crest * strength * glow * fade, 0.0, 1.0);
  if (alpha < 0.004) discard;
  colour = vec4(c, alpha);
}

#pragma function dropVertex vertex
#pragma constant-slots 0 1
layout(location = 0) out vec2 local;  // −1…1 across the sprite's quad
layout(location = 1) flat out vec4 style;  // opacity, kind, extra, radius in pixels

void main() {
  Scene s = scene();
  uint at = uint(gl_InstanceID) * 2u;
  vec4 geometry = slotVec4(1, at);  // x, y, width (view widths), height (view heights)
  style = slotVec4(1, at + 1u);
  float kind = style.y;
  float widthPixels = max(s.env.w, 1.0);
  float heightPixels = widthPixels / max(s.env.z, 1e-4);

  // Radii in pixels: a little larger than the lanes, never below a readable minimum.
  float grow = kind > 1.5 ? 0.95 : (kind > 0.5 ? 1.7 : 1.5);
  float least = kind > 1.5 ? 1.8 : (kind > 0.5 ? 2.0 : 1.4);
  vec2 radius = vec2(geometry.z * widthPixels, geometry.w * heightPixels) * grow;
  radius = max(radius, vec2(least, least * geometry.w * heightPixels / max(geometry.z * widthPixels, 1e-4)));
  style.w = min(radius.x, radius.y);

  vec2 corner = quadCorner(gl_VertexID) * 2.0 - 1.0;
  local = corner * 1.35;  // room for the soft edge
  vec2 p = geometry.xy + local * radius / vec2(widthPixels, heightPixels);
  gl_Position = clipFromTank(p, 0.0);
}

#pragma function dropFragment fragment
#pragma constant-slots 0
layout(location = 0) in vec2 local;
layout(location = 1) flat in vec4 style;
layout(location = 0) out vec4 colour;

void main() {
  View v = view();
  float r = length(local);
  float edge = 1.0 / max(style.w, 1.0);  // one pixel in sprite units
  float opacity = clamp(style.x, 0.0, 1.0);
  vec3 c;
  float a;
  if (style.y < 0.5) {
    // Spray drop: a bright bead with a soft core.
    float disc = 1.0 - smoothstep(1.0 - edge, 1.0 + edge, r);
    c = mix(vec3(0.78, 0.90, 0.96), vec3(1.0), exp(-r * r * 3.0));
    a = disc * (0.55 + 0.45 * exp(-r * r * 2.0));
  } else if (style.y < 1.5) {
    // Bubble: a clear ring, a faint fill and a highlight towards the upper left.
    float ring = exp(-pow((r - 0.82) / max(0.16, edge * 1.2), 2.0));
    float fill = (1.0 - smoothstep(0.82, 0.82 + edge, r)) * 0.12;
    float spot = exp(-dot(local - vec2(-0.32, -0.34), local - vec2(-0.32, -0.34)) * 16.0);
    c = mix(vec3(0.70, 0.88, 0.96), vec3(1.0), clamp(spot * 1.5, 0.0, 1.0));
    a = clamp(ring + fill * 1.5 + spot * 0.9, 0.0, 1.0);
  } else {
    // Pellet: a brown granule shaded from above, its shade set by the seed, gently pulsing.
    float seed = style.z;
    float disc = 1.0 - smoothstep(1.0 - edge, 1.0 + edge, r);
    vec3 brown = mix(vec3(0.45, 0.26, 0.12), vec3(0.62, 0.40, 0.18), hash11(seed));
    float pulse = 0.92 + 0.08 * sin(v.time * 2.8 + seed);
    float lightUp = clamp(0.75 - local.y * 0.45 - local.x * 0.1, 0.3, 1.1);
    float spot = exp(-dot(local - vec2(-0.3, -0.38), local - vec2(-0.3, -0.38)) * 10.0);
    c = brown * lightUp * pulse + vec3(0.35, 0.28, 0.18) * spot;
    c = mix(c * 0.55, c, smoothstep(1.0, 0.55, r));  // darker rim
    a = disc;
  }
  c = nightGrade(c, v.night);
  a *= opacity;
  if (a < 0.004) discard;
  colour = vec4(c, a);
}
