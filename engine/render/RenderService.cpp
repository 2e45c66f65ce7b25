/*
 * Runs each frame and holds what it draws from: the lists of enabled components, the overlays and
 * the textures. With a context, OnRender collects the scene into a draw list, records the
 * overlays, submits both and presents. Without one, it only runs the overlays on a measuring
 * canvas. A null _gl marks the null backend throughout, and methods that touch GL make the context
 * current first.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Font.h"
#include "engine/render/NullCanvas2D.h"
#include "engine/render/detail/MeshCache.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::render {

RenderService::RenderService() : RenderService(RenderSettings{}) {}

RenderService::RenderService(const RenderSettings& settings)
    : _settings(settings), _meshes(std::make_unique<detail::MeshCache>()) {
  // Clamped before anything reads the size: a requested width of 0 or -5 becomes 1, and
  // screenWidth() returns this value as it stands when there is no context.
  _settings.width = std::max(1, _settings.width);
  _settings.height = std::max(1, _settings.height);
  std::string fontError;
  // Loaded before the context, which takes the font as an argument. A failed load is logged and
  // start-up goes on with a null font.
  _font = Font::Load(_settings.fontPath, _settings.fontIndex, &fontError);
  if (_font == nullptr) Log::Error("render: " + fontError + "; text will not be drawn");
  if (_settings.backend != RenderBackendKind::Null) {
    _gl = detail::RenderContext::Create(_settings, _font, _backendError);
    if (_gl != nullptr) {
      _backend = _settings.backend;
    } else {
      // _backend is still Null from its initializer, so a failed start needs no reset here.
      Log::Error("render: " + _backendError + "; drawing nothing (null backend)");
    }
  }
  // Comes last because screenWidth() and screenHeight() depend on whether _gl was created.
  _nullCanvas = std::make_unique<NullCanvas2D>(_font, Vector2(static_cast<float>(screenWidth()),
                                                              static_cast<float>(screenHeight())));
}

RenderService::~RenderService() = default;

RenderService& RenderService::Get() { return Engine::Instance().GetOrAddService<RenderService>(); }

// A context that reports 0 pixels counts as 1, so callers can divide by the size.
int RenderService::screenWidth() const { return _gl != nullptr ? std::max(1, _gl->width()) : _settings.width; }
int RenderService::screenHeight() const { return _gl != nullptr ? std::max(1, _gl->height()) : _settings.height; }

GlfwWindow* RenderService::window() const { return _gl != nullptr ? _gl->window() : nullptr; }

RenderService::OverlayHandle RenderService::AddOverlay(std::function<void(Canvas2D&)> draw) {
  // Ids start at 1, which leaves 0 for the empty handle that tests as false.
  const uint64_t id = _nextOverlayId++;
  _overlays.push_back({id, std::move(draw)});
  return OverlayHandle{id};
}

void RenderService::RemoveOverlay(OverlayHandle handle) {
  for (Overlay& o : _overlays) {
    // Cleared rather than erased: RunOverlays may be walking the list right now.
    if (o.id == handle.id) o.draw = nullptr;
  }
}

void RenderService::RunOverlays(Canvas2D& canvas) {
  // Overlays added during the walk run from the next frame on.
  const size_t count = _overlays.size();
  // Walks by index and looks the entry up again each time, since a callback that adds an overlay
  // can reallocate the vector and would invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    if (_overlays[i].draw) {
      // Copied: the callback may remove itself, which must not destroy it mid-call.
      const auto draw = _overlays[i].draw;
      draw(canvas);
    }
  }
  // Drops the entries emptied by RemoveOverlay, now that no walk is using their positions. An
  // overlay added with an empty function goes too.
  std::erase_if(_overlays, [](const Overlay& o) { return !o.draw; });
}

void RenderService::OnRender() {
  if (_gl == nullptr) {
    // Reset before the overlays run, so on this backend they read zeros from lastFrameStats(). The
    // frame count does not advance on this path either.
    _stats = {};
    _nullCanvas->SetSize({static_cast<float>(screenWidth()), static_cast<float>(screenHeight())});
    _nullCanvas->ResetCounts();
    RunOverlays(*_nullCanvas);
    return;
  }
  _gl->MakeCurrent();
  const int width = screenWidth();
  const int height = screenHeight();
  detail::DrawList& list = _gl->drawList();
  _gl->collector().Collect(*this, Camera::main(), height, *_meshes, _gl->atlas(), list);
  // The overlays are recorded before the frame's first GL call, which may wait for the software
  // rasterizer to finish the last frame: recorded after it, their CPU work would leave the
  // rasterizer idle. Both passes then find their glyphs in the atlas by its one upload. The
  // overlays still see the last frame's figures.
  detail::CanvasRecorder& canvas = _gl->canvas();
  canvas.Begin({static_cast<float>(width), static_cast<float>(height)});
  RunOverlays(canvas);
  // Built in a local and stored in _stats only after both passes, so no reader sees a half-filled
  // frame.
  FrameStats stats;
  stats.drawCalls = _gl->gl().DrawScene(list, *_meshes, _gl->atlas(), width, height);
  stats.instances = static_cast<int>(list.instances.size());
  stats.culled = list.culled;
  // Each glyph takes four entries in the list, so 40 entries count as 10 glyphs.
  stats.textGlyphs = static_cast<int>(list.text.size() / 4);
  stats.drawCalls += _gl->gl().DrawCanvas(canvas, _gl->atlas());
  stats.textGlyphs += canvas.glyphCount();
  _stats = stats;
  _gl->Present();
  ++_framesRendered;
}

std::optional<Image> RenderService::CaptureFrame() {
  if (_gl == nullptr) return std::nullopt;
  _gl->MakeCurrent();
  return _gl->gl().ReadPixels();
}

bool RenderService::Screenshot(const std::string& path) {
  if (_gl == nullptr) {
    Log::Warning("render: no screenshot on the null backend (" + path + ")");
    return false;
  }
  // CaptureFrame also returns nullopt without a context; that case was handled above so that the
  // two failures log different warnings.
  const std::optional<Image> frame = CaptureFrame();
  if (!frame) {
    Log::Warning("render: no frame rendered yet for the screenshot " + path);
    return false;
  }
  return frame->WritePng(path);
}

void RenderService::Finish() {
  if (_gl == nullptr) return;
  _gl->MakeCurrent();
  _gl->gl().Finish();
}

TextureId RenderService::CreateTexture(const Image& image) {
  // The factors are widened before multiplying, as a 40000 x 40000 image needs 6.4 billion bytes,
  // more than an int holds. A 2 x 3 image must bring exactly 24 bytes. On failure the result is 0,
  // which is never a valid id at start because ids count from 1.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    Log::Error("render: CreateTexture needs width * height * 4 bytes of RGBA");
    return 0;
  }
  const TextureId id = _nextTexture++;
  // Recorded on the null backend as well, so callers get a usable id and DestroyTexture behaves
  // the same there.
  _textures[id] = {image.width, image.height};
  if (_gl != nullptr) {
    _gl->MakeCurrent();
    _gl->gl().CreateTexture(id, image);
  }
  return id;
}

void RenderService::DestroyTexture(TextureId texture) {
  // An unknown id, 0 or a second destroy erases nothing and stops here, before reaching GL.
  if (_textures.erase(texture) == 0) return;
  if (_gl != nullptr) {
    _gl->MakeCurrent();
    _gl->gl().DestroyTexture(texture);
  }
}

Vector2 RenderService::MeasureText(std::string_view text, float pixelSize) const {
  return detail::MeasureText(_font.get(), text, pixelSize);
}

namespace {

// Cameras and lights keep their order: the first one enabled is the one that counts.
template <class T>
void AddOrdered(std::vector<T*>& list, T& item) {
  // Registering twice keeps the first position, so the order stays that of enabling.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveOrdered(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// Drawn things may come in any order (opaque batches sort, blended ones sort by depth), so they
// leave by swapping with the last, in constant time.
template <class T>
void AddIndexed(std::vector<T*>& list, T& item, int& index) {
  // An index of -1 means not listed; otherwise it is the item's slot, so a repeated add returns at
  // once.
  if (index >= 0) return;
  index = static_cast<int>(list.size());
  list.push_back(&item);
}
template <class T, class IndexOf>
void RemoveIndexed(std::vector<T*>& list, int& index, IndexOf indexOf) {
  if (index < 0) return;
  T* last = list.back();
  // Removing A from [A, B, C] moves C into slot 0, sets C's index to 0 and shortens the list to
  // [C, B]. When the item is itself the last, these writes change nothing, and `index` refers to
  // its own field, so setting -1 must come after them.
  list[static_cast<size_t>(index)] = last;
  indexOf(*last) = index;
  list.pop_back();
  index = -1;
}

}  // namespace

void RenderService::Register(Camera& camera) { AddOrdered(_cameras, camera); }
void RenderService::Unregister(Camera& camera) { RemoveOrdered(_cameras, camera); }
void RenderService::Register(Light& light) { AddOrdered(_lights, light); }
void RenderService::Unregister(Light& light) { RemoveOrdered(_lights, light); }

void RenderService::Register(Renderer& r) { AddIndexed(_renderers, r, r._registryIndex); }
void RenderService::Unregister(Renderer& r) {
  RemoveIndexed(_renderers, r._registryIndex, [](Renderer& x) -> int& { return x._registryIndex; });
}
void RenderService::Register(TextLabel& l) { AddIndexed(_labels, l, l._registryIndex); }
void RenderService::Unregister(TextLabel& l) {
  RemoveIndexed(_labels, l._registryIndex, [](TextLabel& x) -> int& { return x._registryIndex; });
}
void RenderService::Register(ParticleBurst& b) { AddIndexed(_bursts, b, b._registryIndex); }
void RenderService::Unregister(ParticleBurst& b) {
  RemoveIndexed(_bursts, b._registryIndex, [](ParticleBurst& x) -> int& { return x._registryIndex; });
}

}  // namespace engine::render
