// Checks of the painted swimmer files, "crawl.bin" and "hands.json": the byte layout the reader
// expects, sound geometry in every frame, limb tracks that cross the waterline where the drawn
// hands do, and a contact strip of side and top views written next to the resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

// Static, so the writer cannot clash with another test file's copy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

const std::filesystem::path resources = XIMO_RESOURCE_DIR;
// The body frame's waterline: above it a point is out of the water.
constexpr float waterline = 0.72f;

struct Point {
  float x, y, z;
};
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point cross(Point a, Point b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
float distance(Point a, Point b) {
  return std::sqrt(dot(a - b, a - b));
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
         uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}
float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  const uint32_t word = wordAt(bytes, offset);
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}
// A signed 10-bit field of a packed normal, scaled back to −1 … 1.
float normalField(uint32_t packed, int shift) {
  const int raw = static_cast<int>((packed >> shift) & 0x3FFu);
  return static_cast<float>(raw >= 512 ? raw - 1024 : raw) / 511.0f;
}

struct Vertex {
  Point position, normal;
  uint32_t packedNormal;
};

// The decoded swimmer files, read once for every test.
struct Swimmer {
  std::vector<uint8_t> bytes;
  uint32_t vertexCount = 0, indexCount = 0, frames = 0, reserved = 0;
  std::vector<uint32_t> indices;
  std::vector<std::array<float, 4>> colours;
  std::vector<Vertex> poses;  // frame-major
  nlohmann::json hands;

  const Vertex& at(size_t frame, size_t vertex) const {
    return poses[frame * vertexCount + vertex];
  }
  // Throws (and so fails the test) when hands.json is too short or holds something else.
  Point limb(size_t frame, size_t j) const {
    const auto& p = hands.at(frame).at(j);
    return {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
  }
  // The size the header promises equals the file's; counts beyond the file's size are rejected
  // before they are multiplied.
  bool complete() const {
    const size_t size = bytes.size();
    if (size < 16 || vertexCount > size / 16 || frames > size / 16 || indexCount > size / 4) {
      return false;
    }
    return size == 16 + 4 * size_t{indexCount} + 16 * size_t{vertexCount} +
                       16 * size_t{frames} * vertexCount;
  }
};

const Swimmer& swimmer() {
  static const Swimmer loaded = [] {
    Swimmer s;
    s.bytes = readBytes(resources / "crawl.bin");
    if (s.bytes.size() < 16) return s;
    s.vertexCount = wordAt(s.bytes, 0);
    s.indexCount = wordAt(s.bytes, 4);
    s.frames = wordAt(s.bytes, 8);
    s.reserved = wordAt(s.bytes, 12);
    if (!s.complete()) return s;
    size_t offset = 16;
    for (uint32_t i = 0; i < s.indexCount; ++i, offset += 4)
      s.indices.push_back(wordAt(s.bytes, offset));
    for (uint32_t v = 0; v < s.vertexCount; ++v, offset += 16) {
      s.colours.push_back({floatAt(s.bytes, offset), floatAt(s.bytes, offset + 4),
                           floatAt(s.bytes, offset + 8), floatAt(s.bytes, offset + 12)});
    }
    for (size_t e = 0; e < size_t{s.frames} * s.vertexCount; ++e, offset += 16) {
      const uint32_t packed = wordAt(s.bytes, offset + 12);
      s.poses.push_back(
          {{floatAt(s.bytes, offset), floatAt(s.bytes, offset + 4), floatAt(s.bytes, offset + 8)},
           {normalField(packed, 0), normalField(packed, 10), normalField(packed, 20)},
           packed});
    }
    std::ifstream hands(resources / "hands.json");
    s.hands = nlohmann::json::parse(hands, nullptr, false);
    return s;
  }();
  return loaded;
}

class SwimmerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(swimmer().complete())
        << "crawl.bin is missing or its size disagrees with its header";
  }
  const Swimmer& s = swimmer();
};

TEST_F(SwimmerFiles, MeshFileHasTheReadersLayout) {
  EXPECT_GE(s.frames, 24u);
  EXPECT_LE(s.frames, 48u);
  EXPECT_EQ(s.reserved, 0u);
  EXPECT_EQ(s.indexCount % 3, 0u);
  EXPECT_GE(s.vertexCount, 1000u);
  EXPECT_LE(s.vertexCount, 10000u);
  EXPECT_TRUE(std::all_of(s.indices.begin(), s.indices.end(),
                          [&](uint32_t i) { return i < s.vertexCount; }));
  for (uint32_t t = 0; t < s.indexCount; t += 3) {
    const uint32_t a = s.indices[t], b = s.indices[t + 1], c = s.indices[t + 2];
    ASSERT_TRUE(a != b && b != c && a != c) << "degenerate triangle " << t / 3;
  }
}

TEST_F(SwimmerFiles, HandsFileHoldsFourPointsPerFrame) {
  ASSERT_TRUE(s.hands.is_array());
  ASSERT_EQ(s.hands.size(), s.frames);
  for (const auto& frame : s.hands) {
    ASSERT_TRUE(frame.is_array());
    ASSERT_EQ(frame.size(), 4u);
    for (const auto& point : frame) {
      ASSERT_TRUE(point.is_array());
      ASSERT_EQ(point.size(), 3u);
      for (const auto& number : point) {
        ASSERT_TRUE(number.is_number());
        EXPECT_TRUE(std::isfinite(number.get<float>()));
      }
    }
  }
}

TEST_F(SwimmerFiles, EntriesHoldColoursMaterialsPositionsAndNormals) {
  std::array<int, 4> materials{};
  for (const auto& c : s.colours) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(c[k], 0.0f);
      EXPECT_LE(c[k], 1.0f);
    }
    const float material = c[3];
    ASSERT_TRUE(material == 0 || material == 1 || material == 2 || material == 3) << material;
    ++materials[static_cast<size_t>(material)];
  }
  for (int count : materials) EXPECT_GT(count, 0) << "skin, fabric, cap and lens all appear";
  for (const Vertex& v : s.poses) {
    const Point p = v.position;
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ASSERT_LE(std::abs(p.x), 12.0f);
    ASSERT_LE(std::abs(p.y), 4.0f);
    ASSERT_LE(std::abs(p.z), 4.0f);
    // The normal's length, 0.5 … 1, is its vertex's share of the outline fade.
    const float length = std::sqrt(dot(v.normal, v.normal));
    ASSERT_GE(length, 0.48f);
    ASSERT_LE(length, 1.02f);
    ASSERT_EQ(v.packedNormal >> 30, 0u);
  }
}

// Seen from the side, the highest and lowest points of the figure lie on its outline and take
// the whole fade; where a limb's edge crosses the body (normals across the view, nothing but
// body beyond them) some vertices take none, in every frame.
TEST_F(SwimmerFiles, OutlineFadeMarksTheSilhouetteOnly) {
  auto share = [](const Vertex& v) { return 2 * std::sqrt(dot(v.normal, v.normal)) - 1; };
  for (size_t frame = 0; frame < s.frames; ++frame) {
    size_t lowest = 0, highest = 0, inner = 0;
    for (size_t v = 0; v < s.vertexCount; ++v) {
      const Vertex& vertex = s.at(frame, v);
      if (vertex.position.y < s.at(frame, lowest).position.y) lowest = v;
      if (vertex.position.y > s.at(frame, highest).position.y) highest = v;
      const float across = std::abs(vertex.normal.z) / std::sqrt(dot(vertex.normal, vertex.normal));
      if (across < 0.3f && share(vertex) < 0.05f) ++inner;
    }
    EXPECT_GT(share(s.at(frame, lowest)), 0.95f) << "frame " << frame;
    EXPECT_GT(share(s.at(frame, highest)), 0.95f) << "frame " << frame;
    EXPECT_GT(inner, s.vertexCount / 100) << "frame " << frame;
  }
}

// Each directed edge once and its reverse once: every part closed and consistently wound. Then
// each closed part encloses positive volume (wound outwards) and its normals agree with its faces.
TEST_F(SwimmerFiles, EverySurfaceIsClosedAndWoundOutwards) {
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (uint32_t t = 0; t < s.indexCount; t += 3) {
    for (int k = 0; k < 3; ++k) ++edges[{s.indices[t + k], s.indices[t + (k + 1) % 3]}];
  }
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << "edge " << edge.first << "→" << edge.second << " used twice one way";
    ASSERT_TRUE(edges.contains({edge.second, edge.first})) << "open edge at vertex " << edge.first;
  }

  // Parts are the connected pieces of the triangle list.
  std::vector<uint32_t> part(s.vertexCount);
  std::iota(part.begin(), part.end(), 0u);
  auto root = [&](uint32_t v) {
    while (part[v] != v) v = part[v] = part[part[v]];
    return v;
  };
  for (const auto& [edge, count] : edges) part[root(edge.first)] = root(edge.second);

  for (uint32_t f = 0; f < s.frames; ++f) {
    std::map<uint32_t, double> volume;
    int disagreeing = 0;
    for (uint32_t t = 0; t < s.indexCount; t += 3) {
      const Vertex &a = s.at(f, s.indices[t]), &b = s.at(f, s.indices[t + 1]),
                   &c = s.at(f, s.indices[t + 2]);
      const Point face = cross(b.position - a.position, c.position - a.position);
      volume[root(s.indices[t])] += dot(a.position, cross(b.position, c.position)) / 6.0;
      if (dot(face, a.normal + b.normal + c.normal) <= 0) ++disagreeing;
    }
    for (const auto& [piece, enclosed] : volume) {
      EXPECT_GT(enclosed, 0.0) << "part at vertex " << piece << " turned inside out in frame " << f;
    }
    EXPECT_LE(disagreeing, static_cast<int>(s.indexCount / 3 / 200)) << "frame " << f;
  }
}

// Where limb `j` crosses the waterline going down (entries) and going up (exits) between
// neighbouring frames, the last frame leading into the first; `frame` counts from frame 0.
struct Crossing {
  float frame;
  Point at;
};
std::pair<std::vector<Crossing>, std::vector<Crossing>> crossings(const Swimmer& s, size_t j) {
  std::vector<Crossing> entries, exits;
  for (size_t f = 0; f < s.frames; ++f) {
    const Point a = s.limb(f, j), b = s.limb((f + 1) % s.frames, j);
    if ((a.y >= waterline) == (b.y >= waterline)) continue;
    const float t = (a.y - waterline) / (a.y - b.y);
    const Crossing c{static_cast<float>(f) + t,
                     a + Point{(b.x - a.x) * t, (b.y - a.y) * t, (b.z - a.z) * t}};
    (a.y >= waterline ? entries : exits).push_back(c);
  }
  return {entries, exits};
}

TEST_F(SwimmerFiles, EachHandRecoversOverTheWaterAndEntersInFrontOfTheHead) {
  for (size_t hand : {0u, 1u}) {
    SCOPED_TRACE(hand == 0 ? "right hand" : "left hand");
    float highest = -10, lowest = 10;
    for (size_t f = 0; f < s.frames; ++f) {
      highest = std::max(highest, s.limb(f, hand).y);
      lowest = std::min(lowest, s.limb(f, hand).y);
    }
    // The hand hangs from a high elbow, low over the water (the elbow's height is checked on the
    // skeleton itself).
    EXPECT_GE(highest, 0.8f);
    EXPECT_LE(highest, 1.6f);
    EXPECT_LE(lowest, -0.4f);
    EXPECT_GE(lowest, -1.2f);
    // One entry and one exit per cycle: a hand bobbing at the surface would splash twice.
    const auto [entries, exits] = crossings(s, hand);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GT(entries[0].at.x, 0.5f);
    const size_t after = static_cast<size_t>(std::ceil(entries[0].frame)) % s.frames;
    EXPECT_GT(s.limb(after, hand).x, 0.5f);
    // It leaves the water behind the shoulders, beside the hips.
    EXPECT_LT(exits[0].at.x, -1.5f);
  }
  // The arms alternate: the entries are half a cycle apart.
  const float gap = std::abs(crossings(s, 0).first[0].frame - crossings(s, 1).first[0].frame);
  EXPECT_NEAR(gap, 0.5f * static_cast<float>(s.frames), 0.1f * static_cast<float>(s.frames));
}

// The kick beats just under the surface: the heels may break it, the foot centres never do, so
// the feet make no splashes of their own (the kick splashes come from the simulation's beat).
TEST_F(SwimmerFiles, FeetKickJustBelowTheSurfaceBehindTheBody) {
  for (size_t foot : {2u, 3u}) {
    for (size_t f = 0; f < s.frames; ++f) {
      const Point p = s.limb(f, foot);
      EXPECT_LT(p.x, -6.0f);
      EXPECT_GT(p.x, -9.0f);
      EXPECT_GT(p.y, waterline - 1.0f);
      EXPECT_LT(p.y, waterline) << "frame " << f << " foot " << foot;
    }
    EXPECT_TRUE(crossings(s, foot).first.empty());
  }
}

TEST_F(SwimmerFiles, TrackedLimbsSitInsideTheDrawnHandsAndFeet) {
  for (size_t f = 0; f < s.frames; ++f) {
    for (size_t j = 0; j < 4; ++j) {
      const Point limb = s.limb(f, j);
      size_t nearest = 0;
      for (size_t v = 1; v < s.vertexCount; ++v) {
        if (distance(s.at(f, v).position, limb) < distance(s.at(f, nearest).position, limb))
          nearest = v;
      }
      EXPECT_LT(distance(s.at(f, nearest).position, limb), 0.3f) << "frame " << f << " limb " << j;
      EXPECT_EQ(s.colours[nearest][3], 0.0f) << "bare skin at frame " << f << " limb " << j;
    }
  }
}

// The renderer blends neighbouring frames, the last with the first. A vertex's step from one frame
// to the next may grow and shrink with the stroke but never spike: a spike is a joint flipping, or
// a cycle whose last frame does not lead back into the first.
TEST_F(SwimmerFiles, CycleFlowsFromTheLastFrameIntoTheFirst) {
  const size_t n = s.frames;
  std::vector<float> steps(n);
  for (size_t v = 0; v < s.vertexCount; ++v) {
    for (size_t f = 0; f < n; ++f)
      steps[f] = distance(s.at(f, v).position, s.at((f + 1) % n, v).position);
    for (size_t f = 0; f < n; ++f) {
      const float neighbours = std::max(steps[(f + n - 1) % n], steps[(f + 1) % n]);
      ASSERT_LE(steps[f], 0.8f) << "vertex " << v << " from frame " << f;
      ASSERT_LE(steps[f], 2 * neighbours + 0.05f) << "vertex " << v << " from frame " << f;
    }
  }
}

TEST_F(SwimmerFiles, HeadRidesHalfOutOfTheWater) {
  for (size_t f = 0; f < s.frames; ++f) {
    float highest = -10, lowest = 10;
    for (size_t v = 0; v < s.vertexCount; ++v) {
      if (s.colours[v][3] != 2) continue;
      highest = std::max(highest, s.at(f, v).position.y);
      lowest = std::min(lowest, s.at(f, v).position.y);
    }
    EXPECT_GT(highest, waterline) << "frame " << f;
    EXPECT_LT(lowest, waterline) << "frame " << f;
  }
}

// A tiny depth-buffered rasterizer for looking at the frames: orthographic views of the body
// frame, lit from above and in front, with the waterline drawn across the side view.
class Sheet {
 public:
  static constexpr float unit = 40;                           // pixels per body unit
  static constexpr float left = -8.6f, right = 3.6f;          // body x across each panel
  static constexpr float sideTop = 2.6f, sideBottom = -1.4f;  // body y down the side view
  static constexpr float topNear = 2.5f;                      // body |z| down the top view
  static constexpr int panelWidth = static_cast<int>((right - left) * unit);
  static constexpr int sideHeight = static_cast<int>((sideTop - sideBottom) * unit);
  static constexpr int panelHeight = sideHeight + static_cast<int>(2 * topNear * unit);

  Sheet(int columns, int rows)
      : width_(columns * panelWidth),
        height_(rows * panelHeight),
        rgb_(static_cast<size_t>(width_ * height_ * 3)),
        depth_(static_cast<size_t>(width_ * height_), -std::numeric_limits<float>::infinity()) {}

  // Draws one frame into the panel at (column, row); returns how many pixels it covered on the
  // panel's outermost border (zero when the whole body fits).
  int draw(const Swimmer& s, size_t frame, int column, int row) {
    const int x0 = column * panelWidth, y0 = row * panelHeight;
    for (int y = 0; y < panelHeight; ++y) {
      for (int x = 0; x < panelWidth; ++x) {
        const float bodyY = sideTop - static_cast<float>(y) / unit;
        const bool water = y < sideHeight ? bodyY < waterline : true;
        const bool line = y < sideHeight && std::abs(bodyY - waterline) < 0.5f / unit;
        const std::array<uint8_t, 3> paper = line    ? std::array<uint8_t, 3>{40, 90, 160}
                                             : water ? std::array<uint8_t, 3>{196, 222, 240}
                                                     : std::array<uint8_t, 3>{246, 248, 250};
        set(x0 + x, y0 + y, paper, -1e9f);
      }
    }
    // Side view: x right, y up, nearer = larger z. Top view: x right, z down, nearer = larger y.
    int border = 0;
    border += view(
        s, frame, x0, y0,
        [](Point p) {
          return Point{p.x, -p.y + sideTop, p.z};
        },
        sideHeight);
    border += view(
        s, frame, x0, y0 + sideHeight,
        [](Point p) {
          return Point{p.x, p.z + topNear, p.y};
        },
        panelHeight - sideHeight);
    return border;
  }

  bool write(const std::filesystem::path& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
  }

 private:
  template <class Project>
  int view(const Swimmer& s, size_t frame, int x0, int y0, Project project, int height) {
    const Point light = [] {
      const Point l{0.35f, 0.8f, 0.5f};
      const float n = std::sqrt(dot(l, l));
      return Point{l.x / n, l.y / n, l.z / n};
    }();
    int border = 0;
    auto screen = [&](Point p) {
      const Point q = project(p);
      return Point{(q.x - left) * unit, q.y * unit, q.z};
    };
    for (uint32_t t = 0; t < s.indexCount; t += 3) {
      const std::array<uint32_t, 3> ids{s.indices[t], s.indices[t + 1], s.indices[t + 2]};
      std::array<Point, 3> p;
      for (int k = 0; k < 3; ++k) p[k] = screen(s.at(frame, ids[k]).position);
      const float area =
          (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
      if (area == 0) continue;
      const int minX =
          std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
      const int maxX =
          std::min(panelWidth - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
      const int minY =
          std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
      const int maxY =
          std::min(height - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
      for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          std::array<float, 3> w;
          for (int k = 0; k < 3; ++k) {
            const Point &a = p[(k + 1) % 3], &b = p[(k + 2) % 3];
            w[k] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
          }
          if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
          const float depth = w[0] * p[0].z + w[1] * p[1].z + w[2] * p[2].z;
          Point normal{0, 0, 0};
          std::array<float, 3> colour{0, 0, 0};
          for (int k = 0; k < 3; ++k) {
            const Point n = s.at(frame, ids[k]).normal;
            normal = normal + Point{n.x * w[k], n.y * w[k], n.z * w[k]};
            for (int c = 0; c < 3; ++c) colour[c] += s.colours[ids[k]][c] * w[k];
          }
          const float lit =
              0.3f + 0.7f * std::max(0.0f, dot(normal, light) / std::sqrt(dot(normal, normal)));
          std::array<uint8_t, 3> rgb;
          for (int c = 0; c < 3; ++c) rgb[c] = encode(colour[c] * lit);
          if (set(x0 + x, y0 + y, rgb, depth) &&
              (x == 0 || y == 0 || x == panelWidth - 1 || y == height - 1)) {
            ++border;
          }
        }
      }
    }
    return border;
  }

  static uint8_t encode(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float srgb = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(srgb * 255));
  }

  bool set(int x, int y, const std::array<uint8_t, 3>& rgb, float depth) {
    const size_t i = static_cast<size_t>(y * width_ + x);
    if (depth < depth_[i]) return false;
    depth_[i] = depth;
    std::copy(rgb.begin(), rgb.end(), rgb_.begin() + static_cast<std::ptrdiff_t>(i * 3));
    return true;
  }

  int width_, height_;
  std::vector<uint8_t> rgb_;
  std::vector<float> depth_;
};

TEST_F(SwimmerFiles, ContactStripShowsTheWholeBodyInEveryPanel) {
  constexpr int columns = 4, rows = 2;
  Sheet sheet(columns, rows);
  for (int panel = 0; panel < columns * rows; ++panel) {
    const size_t frame = static_cast<size_t>(panel) * s.frames / (columns * rows);
    EXPECT_EQ(sheet.draw(s, frame, panel % columns, panel / columns), 0)
        << "frame " << frame << " is cut off";
  }
  EXPECT_TRUE(sheet.write(resources.parent_path() / "swimmer-frames.png"));
}

}  // namespace
