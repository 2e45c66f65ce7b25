#pragma once
// The one GLES 3.0 / GLSL ES 3.00 code path, shared by the EGL, GLFW and (later) WebGL 2
// backends. Draws into its own framebuffer object, so every backend renders the same pixels and a
// screenshot can be read back at any time; a window copies the framebuffer to the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Image.h"
#include "engine/render/detail/CanvasRecorder.h"
#include "engine/render/detail/DrawList.h"
#include "engine/render/detail/GlyphAtlas.h"
#include "engine/render/detail/MeshCache.h"

namespace engine::render::detail {

class GlesRenderer {
 public:
  GlesRenderer() = default;
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Compiles the shaders and creates the buffers; the context must be current. False with
  // `error` set when the context cannot run them.
  bool Init(std::string& error);

  // Renders the scene into the framebuffer (resized to width x height as needed). Returns the
  // number of draw calls issued.
  int DrawScene(const DrawList& list, const MeshCache& meshes, GlyphAtlas* atlas, int width, int height);
  // Draws the recorded overlays on top; returns the number of draw calls.
  int DrawCanvas(const CanvasRecorder& canvas, GlyphAtlas* atlas);
  // Copies the framebuffer to the default framebuffer (for a window).
  void BlitToDefault(int width, int height);

  std::optional<Image> ReadPixels();
  void Flush();
  void Finish();

  void CreateTexture(TextureId id, const Image& image);
  void DestroyTexture(TextureId id);

 private:
  struct GpuMesh {
    uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
    float bounds[4] = {0, 1, 1, 0};  // min y, 1 / height, largest extent, unused
  };
  void EnsureFramebuffer(int width, int height);
  GpuMesh& Mesh(const MeshCache& meshes, int id);
  void UploadAtlas(GlyphAtlas& atlas);
  void EnsureQuadIndices(size_t quads);
  int DrawBatches(const std::vector<Batch>& batches, const MeshCache& meshes);

  struct LitProgram {
    uint32_t program = 0;
    int viewProjection = -1, toLight = -1, lightColor = -1, ambient = -1, meshBounds = -1;
  };
  LitProgram _lit[2];  // without and with the fill test
  uint32_t _skyProgram = 0, _textProgram = 0;
  struct {
    int top, bottom;
  } _sky{};
  struct {
    int viewProjection, invAtlas, atlas;
  } _text{};
  struct CanvasProgram {
    uint32_t program = 0;
    int invScreen = -1, invAtlas = -1, texture = -1, atlas = -1;
  };
  CanvasProgram _canvas[3];  // by CanvasShader: glyph, shape, filled shape

  uint32_t _framebuffer = 0, _colorBuffer = 0, _depthBuffer = 0;
  int _width = 0, _height = 0;
  bool _hasFrame = false;

  uint32_t _emptyVao = 0;
  // The buffers rewritten every frame come in a ring: the software rasterizer may still be
  // drawing the previous frame from one, and rewriting a buffer in use makes it wait for that.
  struct FrameBuffers {
    uint32_t instances = 0, text = 0, canvasVertices = 0, canvasIndices = 0;
  };
  static constexpr int kRing = 3;
  FrameBuffers _ring[kRing];
  int _ringIndex = 0;
  const FrameBuffers& frameBuffers() const { return _ring[_ringIndex]; }
  uint32_t _textVao = 0, _canvasVao = 0;
  uint32_t _quadIndexBuffer = 0;
  size_t _quadIndexCapacity = 0;
  uint32_t _atlasTexture = 0;
  uint64_t _atlasVersion = 0;
  int _atlasHeight = 0;
  uint32_t _whiteTexture = 0;
  std::unordered_map<TextureId, uint32_t> _textures;
  std::vector<GpuMesh> _meshes;
};

}  // namespace engine::render::detail
