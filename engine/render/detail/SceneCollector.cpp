#include "engine/render/detail/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"

namespace engine::render::detail {
namespace {

struct Frustum {
  Vector4 planes[6];

  explicit Frustum(const Matrix4x4& vp) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(Vector3 centre, float radius) const {
    for (const Vector4& p : planes) {
      const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius * n) return false;
    }
    return true;
  }
};

void Put(float* out, Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Fills the transform part of an instance; returns whether the matrix mirrors (negative
// determinant), which flips the winding of its triangles.
bool PutTransform(InstanceData& d, const Matrix4x4& m) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) d.model[row * 4 + col] = m(row, col);
  }
  const Vector3 a0{m(0, 0), m(1, 0), m(2, 0)};
  const Vector3 a1{m(0, 1), m(1, 1), m(2, 1)};
  const Vector3 a2{m(0, 2), m(1, 2), m(2, 2)};
  // Columns of the inverse transpose, up to the determinant; only its sign matters here, the
  // shader normalises.
  const float det = Vector3::Dot(a0, Vector3::Cross(a1, a2));
  const float sign = det < 0.0f ? -1.0f : 1.0f;
  const Vector3 c[3] = {Vector3::Cross(a1, a2) * sign, Vector3::Cross(a2, a0) * sign, Vector3::Cross(a0, a1) * sign};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) d.normal[row * 3 + col] = c[col][row];
  }
  return det < 0.0f;
}

float MaxScale(const Matrix4x4& m) {
  float best = 0;
  for (int col = 0; col < 3; ++col) {
    best = std::max(best, Vector3{m(0, col), m(1, col), m(2, col)}.sqrMagnitude());
  }
  return std::sqrt(best);
}

constexpr float kNoFill = 1.0f;  // the top of every mesh: nothing drawn pale

// How many pixels of a glyph's bitmap, counted in from its border, the world-text shader is sure
// to discard: the glyph shows where the distance value d exceeds edge - s, s being at most
// 0.7 * fwidth(d) (or 0.002), and fwidth at most two neighbouring steps per screen pixel. A
// trimmed pixel's bilinear sample reaches one ring further in. The quad shrinks by that margin
// with its texture coordinates, so every pixel it still covers is shaded exactly as before;
// the software rasterizer then skips most of a glyph's padding, a good part of a label's area.
int EmptyMargin(const GlyphAtlas::Entry& e, float edge, float texelsPerPixel) {
  if (e.width <= 0 || e.height <= 0) return 0;
  // Half again as wide as the shader can make it, for rounding in the rasterizer's derivatives.
  const float smoothing = 1.5f * std::max(0.7f * 2.0f * texelsPerPixel * static_cast<float>(e.maxStep) / 255.0f, 0.002f);
  const float limit = (edge - smoothing) * 255.0f - 1.0f;
  const int most = std::min(static_cast<int>(e.ringMax.size()) - 1, (std::min(e.width, e.height) - 1) / 2);
  int trim = 0;
  int brightest = 0;
  for (int ring = 0; ring <= most; ++ring) {
    brightest = std::max(brightest, static_cast<int>(e.ringMax[static_cast<size_t>(ring)]));
    if (static_cast<float>(brightest) >= limit) break;
    trim = ring;  // rings 0 .. ring - 1 go; their samples read up to this ring
  }
  return trim;
}

}  // namespace

void SceneCollector::Collect(RenderService& service, const Camera* camera, int screenHeight, MeshCache& meshes,
                             GlyphAtlas* atlas, DrawList& out) {
  out.Clear();
  _scratch.clear();
  _opaque.clear();
  _blended.clear();
  if (camera == nullptr) {
    out.sky = false;
    out.clearColor = Color::black();
    return;
  }
  out.sky = camera->clearMode == CameraClear::SkyGradient;
  out.skyTop = camera->skyTopColor;
  out.skyBottom = camera->skyBottomColor;
  out.clearColor = camera->backgroundColor;
  const Matrix4x4 view = camera->worldToCameraMatrix();
  out.viewProjection = camera->projectionMatrix() * view;
  const Frustum frustum(out.viewProjection);
  const Transform& cameraTransform = camera->transform();
  const Vector3 cameraPosition = cameraTransform.position();
  const Vector3 cameraForward = cameraTransform.forward();
  auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - cameraPosition, cameraForward); };
  // Pixels per world unit at depth 1 (perspective) or at any depth (orthographic).
  const float halfHeight = 0.5f * static_cast<float>(screenHeight);
  const float pixelsPerUnit =
      camera->orthographic ? halfHeight / std::max(camera->orthographicSize, 1e-6f)
                           : halfHeight / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  auto pixelsOnScreen = [&](float worldSize, float depth) {
    if (camera->orthographic) return worldSize * pixelsPerUnit;
    return depth > 1e-4f ? worldSize * pixelsPerUnit / depth : 1e9f;
  };

  if (!service._lights.empty()) {
    const Light& light = *service._lights.front();
    out.toLight = -light.transform().forward();
    out.lightColor = light.color * light.intensity;
    out.ambient = light.ambientColor;
  } else {
    const Light defaults;
    out.toLight = -(Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::forward());
    out.lightColor = defaults.color * defaults.intensity;
    out.ambient = defaults.ambientColor;
  }

  auto add = [&](const InstanceData& data, int mesh, bool mirrored, bool blended, Vector3 centre) {
    const int index = static_cast<int>(_scratch.size());
    _scratch.push_back(data);
    // Mirrored instances draw with the opposite winding, and filled ones with the costlier
    // shader, so both batch apart.
    const bool filled = data.emission[3] < 1.0f;
    const int key = mesh * 4 + (filled ? 2 : 0) + (mirrored ? 1 : 0);
    if (blended) {
      _blended.push_back({depthOf(centre), key, index});
    } else {
      _opaque.push_back({depthOf(centre), key, index});
    }
  };

  for (Renderer* r : service._renderers) {
    if (r->_meshId < 0) r->_meshId = meshes.Find(r->_mesh);
    const MeshData& mesh = meshes.Get(r->_meshId);
    const Matrix4x4& m = r->transform().localToWorldMatrix();
    const Vector3 centre = m.MultiplyPoint3x4(mesh.bounds.center);
    const float radius = mesh.bounds.extents.magnitude() * MaxScale(m);
    if (!frustum.Sees(centre, radius)) {
      ++out.culled;
      continue;
    }
    const float pixels = pixelsOnScreen(radius, depthOf(centre));
    if (pixels < kCullPixels) {
      ++out.culled;
      continue;
    }
    const int meshId =
        meshes.LowDetail(r->_meshId, pixels < kLowestDetailPixels ? 2 : pixels < kLowDetailPixels ? 1 : 0);
    InstanceData d;
    const bool mirrored = PutTransform(d, m);
    const Material& mat = r->_material;
    Put(d.color, mat.baseColor());
    Put(d.emission, mat.emissionColor());
    d.emission[3] = mat.hasFill() ? mat.fillAmount() : kNoFill;
    d.blend[0] = r->_blendWeights.x * 0.01f;
    d.blend[1] = r->_blendWeights.y * 0.01f;
    d.blend[2] = r->_blendWeights.z * 0.01f;
    d.blend[3] = r->_blendWeights.w * 0.01f;
    add(d, meshId, mirrored, mat.baseColor().a < 0.999f, centre);
  }

  for (ParticleBurst* burst : service._bursts) {
    if (burst->particles().empty()) continue;
    const int mesh = meshes.Find(burst->shape);
    const float life = std::max(burst->lifetime, 1e-4f);
    for (const ParticleBurst::Particle& p : burst->particles()) {
      const float t = std::clamp(p.age / life, 0.0f, 1.0f);
      const float size = burst->size * (1.0f - t);
      if (size <= 0.0f) continue;
      const Matrix4x4 m =
          Matrix4x4::TRS(p.position, Quaternion::AngleAxis(p.age * 360.0f, p.rotationAxis), Vector3::one() * size);
      InstanceData d;
      PutTransform(d, m);
      const Color c = Color::Lerp(burst->startColor, burst->endColor, t);
      Put(d.color, c);
      Put(d.emission, Color::black());
      d.emission[3] = kNoFill;
      d.blend[0] = d.blend[1] = d.blend[2] = d.blend[3] = 0.0f;
      add(d, mesh, false, c.a < 0.999f, p.position);
    }
  }

  // Opaque: grouped by mesh, each group near to far, and the groups drawn in the order of their
  // nearest instance, so that the software rasterizer's depth test turns away the pixels of what
  // lies behind (the track, whose centre is far down the road, comes after what stands on it)
  // before they are shaded. Depth ties keep the registration order.
  std::stable_sort(_opaque.begin(), _opaque.end(), [](const Sortable& a, const Sortable& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.key < b.key;
  });
  // Blended: far to near; neighbours with the same mesh still share a draw.
  std::stable_sort(_blended.begin(), _blended.end(), [](const Sortable& a, const Sortable& b) { return a.key > b.key; });
  out.instances.reserve(_scratch.size());
  auto emit = [&](const std::vector<Sortable>& list, std::vector<Batch>& batches) {
    for (const Sortable& s : list) {
      const int mesh = s.mesh / 4;
      const bool mirrored = (s.mesh & 1) != 0;
      const bool filled = (s.mesh & 2) != 0;
      if (batches.empty() || batches.back().mesh != mesh || batches.back().mirrored != mirrored ||
          batches.back().fill != filled) {
        batches.push_back({mesh, mirrored, filled, static_cast<int>(out.instances.size()), 0});
      }
      out.instances.push_back(_scratch[static_cast<size_t>(s.index)]);
      ++batches.back().count;
    }
  };
  emit(_opaque, out.opaque);
  emit(_blended, out.transparent);
  // Each opaque batch starts with its nearest instance.
  _batchDepth.clear();
  {
    size_t next = 0;
    for (const Batch& b : out.opaque) {
      _batchDepth.push_back(_opaque[next].key);
      next += static_cast<size_t>(b.count);
    }
  }
  _batchOrder.resize(out.opaque.size());
  for (size_t i = 0; i < _batchOrder.size(); ++i) _batchOrder[i] = static_cast<int>(i);
  std::stable_sort(_batchOrder.begin(), _batchOrder.end(),
                   [&](int a, int b) { return _batchDepth[static_cast<size_t>(a)] < _batchDepth[static_cast<size_t>(b)]; });
  _batches.clear();
  for (const int i : _batchOrder) _batches.push_back(out.opaque[static_cast<size_t>(i)]);
  out.opaque.swap(_batches);

  if (atlas == nullptr || service._font == nullptr) return;
  const Font& font = *service._font;
  _labels.clear();
  for (size_t i = 0; i < service._labels.size(); ++i) {
    const TextLabel& label = *service._labels[i];
    if (label.text.empty() || label.characterSize <= 0.0f) continue;
    const float depth = depthOf(label.transform().position());
    if (depth < camera->nearClipPlane) continue;
    const float lineHeight = label.characterSize * std::abs(label.transform().lossyScale().y);
    if (pixelsOnScreen(lineHeight, depth) < kTextCullPixels) continue;
    _labels.push_back({depth, static_cast<int>(i)});
  }
  std::stable_sort(_labels.begin(), _labels.end(), [](const LabelOrder& a, const LabelOrder& b) { return a.depth > b.depth; });
  const Vector3 cameraRight = cameraTransform.right();
  const Vector3 cameraUp = cameraTransform.up();
  for (const LabelOrder& order : _labels) {
    const TextLabel& label = *service._labels[static_cast<size_t>(order.index)];
    const Transform& t = label.transform();
    const Vector3 scale = t.lossyScale();
    const float sx = label.characterSize * scale.x;
    const float sy = label.characterSize * scale.y;
    if (sy == 0.0f || sx == 0.0f) continue;
    const Vector3 right = (label.faceCamera ? cameraRight : t.right()) * sx;
    const Vector3 up = (label.faceCamera ? cameraUp : t.up()) * sy;
    const Vector3 origin = t.position();
    _glyphs.clear();
    LayoutText(font, *atlas, label.text, 1.0f, Rect(0, 0, 0, 0), label.horizontal, label.vertical, _glyphs);
    // Outline width in line heights, then in distance-field units.
    const float outlineLines = label.outlineWidth * scale.y / sy;
    const float edge = label.outlineWidth > 0.0f
                           ? std::max(0.02f, 0.5f - outlineLines * Font::kSdfPixelSize * Font::kSdfPerPixel / 255.0f)
                           : 0.5f;
    const Color outline = label.outlineWidth > 0.0f ? label.outlineColor : label.color;
    // Distance-field pixels per screen pixel: a label turned to the camera lies parallel to the
    // screen, so this holds over all of it.
    const float texelsPerPixel =
        label.faceCamera ? Font::kSdfPixelSize / std::max(pixelsOnScreen(std::min(std::abs(sx), std::abs(sy)), order.depth), 1e-6f)
                         : 0.0f;
    for (const GlyphQuad& g : _glyphs) {
      const int trim = label.faceCamera ? EmptyMargin(*g.entry, edge, texelsPerPixel) : 0;
      const float tx = static_cast<float>(trim) * g.rect.width / static_cast<float>(g.entry->width);
      const float ty = static_cast<float>(trim) * g.rect.height / static_cast<float>(g.entry->height);
      const float t = static_cast<float>(trim);
      const float px[4] = {g.rect.xMin() + tx, g.rect.xMax() - tx, g.rect.xMax() - tx, g.rect.xMin() + tx};
      const float py[4] = {g.rect.yMin() + ty, g.rect.yMin() + ty, g.rect.yMax() - ty, g.rect.yMax() - ty};
      const float pu[4] = {g.u0 + t, g.u1 - t, g.u1 - t, g.u0 + t};
      const float pv[4] = {g.v1 - t, g.v1 - t, g.v0 + t, g.v0 + t};
      for (int i = 0; i < 4; ++i) {
        TextVertex v;
        const Vector3 p = origin + right * px[i] + up * py[i];
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.uv[0] = pu[i];
        v.uv[1] = pv[i];
        Put(v.color, label.color);
        Put(v.outline, outline);
        v.outlineEdge = edge;
        out.text.push_back(v);
      }
    }
  }
}

}  // namespace engine::render::detail
