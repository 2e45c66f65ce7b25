/*
 * Draws a frame with OpenGL ES 3 into an offscreen framebuffer. Init builds the programs and fixed
 * objects; after that DrawScene renders the 3D draw list, and DrawCanvas paints the recorded
 * overlay on top using the framebuffer, size and buffer slot that DrawScene chose. The result is
 * then copied to the default framebuffer or read back as an image. Meshes are uploaded on first
 * use, and the glyph atlas whenever its version changes. The methods share GL's global state, so
 * several of them set or restore it for the next step.
 */
#include "engine/render/detail/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace engine::render::detail {
namespace {

// Colours are designer sRGB and are lit as they are (gamma-space shading, like the phone build
// the look was tuned on): a face turned to the light shows its colour as picked.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec3 aNormal0;
layout(location = 6) in vec3 aNormal1;
layout(location = 7) in vec3 aNormal2;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aBlend;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uMeshBounds;  // min y, 1 / height, largest extent
out vec4 vColor;
#ifdef FILL
out float vAboveFill;  // > 0 above the fill level
#endif
void main() {
  float height01 = (aPosition.y - uMeshBounds.x) * uMeshBounds.y;
  vec3 p = aPosition;
  // Blend shapes: bulge, squash, stretch (both kept on the mesh's base), taper.
  p += aNormal * (aBlend.x * 0.25 * uMeshBounds.z);
  float squash = max(1.0 - 0.5 * aBlend.y, 0.05) * (1.0 + 0.5 * aBlend.z);
  p.y = uMeshBounds.x + (p.y - uMeshBounds.x) * squash;
  p.xz *= inversesqrt(squash) * max(1.0 - aBlend.w * height01, 0.0);
  vec4 local = vec4(p, 1.0);
  vec4 world = vec4(dot(aModel0, local), dot(aModel1, local), dot(aModel2, local), 1.0);
  vec3 n = normalize(vec3(dot(aNormal0, aNormal), dot(aNormal1, aNormal), dot(aNormal2, aNormal)));
  // Wrapped diffuse: a soft light that still shapes the sides turned away from it.
  float diffuse = clamp((dot(n, uToLight) + 0.5) / 1.5, 0.0, 1.0);
  vColor = vec4(min(aColor.rgb * (uAmbient + uLightColor * diffuse) + aEmission.rgb, vec3(1.0)), aColor.a);
#ifdef FILL
  vAboveFill = height01 - aEmission.w;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Most objects have no fill; they get the plain shader, which costs the software rasterizer
// noticeably less per pixel.
const char* const kLitFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef FILL
in float vAboveFill;
#endif
out vec4 fragColor;
void main() {
#ifdef FILL
  vec3 c = vAboveFill > 0.0 ? mix(vColor.rgb, vec3(1.0), 0.6) : vColor.rgb;
  fragColor = vec4(c, vColor.a);
#else
  fragColor = vColor;
#endif
}
)";

// A triangle covering the screen at the far plane: drawn after the opaque objects, it only
// shades the pixels they left empty.
const char* const kSkyVertex = R"(#version 300 es
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vColor = vec4(mix(uBottom.rgb, uTop.rgb, p.y * 0.5 + 0.5), 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The colour is already interpolated between the corners, so nothing is left to compute per pixel.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Vertices arrive in world space, so no model matrix is applied. Texture coordinates come in atlas
// pixels and are scaled here, which keeps quads valid when the atlas size changes.
const char* const kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aEdge;
uniform mat4 uViewProjection;
uniform vec2 uInvAtlas;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vEdge;
void main() {
  vUv = aUv * uInvAtlas;
  vColor = aColor;
  vOutline = aOutline;
  vEdge = aEdge;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The glyph's edge lies at distance 0.5 and the outline's at vEdge. The blend width follows the
// screen-space change of the distance, so edges stay sharp at any viewing distance. With s = 0.1,
// d = 0.4 gives a fill of 0, 0.5 gives a half and 0.6 gives 1. Nearly transparent pixels are
// discarded.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vEdge;
out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float s = max(fwidth(d) * 0.7, 0.002);
  // Both edges are smoothsteps of the same width: written out, they share one division, which
  // the software rasterizer pays per pixel.
  float inv = 0.5 / s;
  float tf = clamp((d - 0.5 + s) * inv, 0.0, 1.0);
  float ts = clamp((d - vEdge + s) * inv, 0.0, 1.0);
  float fill = tf * tf * (3.0 - 2.0 * tf);
  float shape = ts * ts * (3.0 - 2.0 * ts);
  vec4 c = mix(vOutline, vColor, fill);
  c.a *= shape;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// Maps canvas pixels to clip space with y upwards: on a canvas 800 wide, x = 0 becomes -1, 400
// becomes 0 and 800 becomes 1. The flat outputs are equal at all four corners of a quad, so they
// need no interpolation. Glyph coordinates are in atlas pixels, shape coordinates already in 0..1,
// and aShape.w tells them apart.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in vec4 aOutline;
uniform vec2 uInvScreen;
uniform vec2 uInvAtlas;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vOutline;
void main() {
  vUv = aShape.w > 0.5 ? aUv * uInvAtlas : aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  vOutline = aOutline;
  gl_Position = vec4(aPosition * uInvScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One source, three programs: glyphs (GLYPH), shapes, and partly filled shapes (FILL). The
// software rasterizer runs every branch of a shader for every pixel, so a shape would otherwise
// pay for the glyph's distance field and the fill's arc tangent too.
const char* const kCanvasFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vOutline;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
#ifdef GLYPH
  float d = texture(uAtlas, vUv).r;
  float s = vFill.y;
  float fill = smoothstep(0.5 - s, 0.5 + s, d);
  vec4 c = mix(vOutline, vColor, fill);
  c.a *= smoothstep(vFill.x - s, vFill.x + s, d);
#else
  vec4 c = vColor * texture(uTexture, vUv);
  vec2 q = abs(vLocal) - vShape.xy + vShape.z;
  float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  c.a *= clamp(0.5 - outside, 0.0, 1.0);
#ifdef FILL
  int method = int(vFill.x + 0.5);
  vec2 n = vLocal / max(vShape.xy, vec2(1e-4));
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  bool shown;
  if (method == 1) {
    float u = n.x * 0.5 + 0.5;
    shown = origin == 0 ? u <= amount : u >= 1.0 - amount;
  } else if (method == 2) {
    float v = n.y * 0.5 + 0.5;
    shown = origin == 0 ? v <= amount : v >= 1.0 - amount;
  } else {
    float start = origin == 0 ? -0.5 * kPi : origin == 1 ? 0.0 : origin == 2 ? 0.5 * kPi : kPi;
    float a = atan(n.y, n.x);
    float sweep = vFill.w > 0.5 ? start - a : a - start;
    shown = mod(sweep, 2.0 * kPi) <= amount * 2.0 * kPi;
  }
  if (!shown) discard;
#endif
#endif
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// Returns 0 and fills `error` with the driver's log on failure. The two strings are joined by GL,
// so a version line must come from exactly one of them and stand first.
GLuint Compile(GLenum type, const char* prefix, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* parts[] = {prefix, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    error = std::string("GLES: shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// `prefix` goes before both sources (a version line and defines, for sources without one).
GLuint Link(const char* vertex, const char* fragment, std::string& error, const char* prefix = "") {
  // Each failure path deletes what was made so far, and `error` already holds the message from
  // Compile.
  const GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, error);
  if (vs == 0) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program. This way no
  // shader handle has to be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    error = std::string("GLES: shaders do not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// With a buffer bound, GL reads these pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Records the attribute in the bound vertex array, together with whichever buffer is bound to
// GL_ARRAY_BUFFER at this moment. Both must be bound before the call.
void Attribute(GLuint location, int components, size_t stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), Offset(offset));
}

void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

}  // namespace

// The GL context must still be current here. GL ignores the name 0 in these delete calls, so they
// need no tests.
GlesRenderer::~GlesRenderer() {
  for (const GpuMesh& m : _meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  for (const auto& [id, texture] : _textures) glDeleteTextures(1, &texture);
  for (const FrameBuffers& f : _ring) {
    const GLuint buffers[] = {f.instances, f.text, f.canvasVertices, f.canvasIndices};
    glDeleteBuffers(4, buffers);
  }
  glDeleteBuffers(1, &_quadIndexBuffer);
  const GLuint arrays[] = {_emptyVao, _textVao, _canvasVao};
  glDeleteVertexArrays(3, arrays);
  const GLuint textures[] = {_atlasTexture, _whiteTexture};
  glDeleteTextures(2, textures);
  glDeleteRenderbuffers(1, &_colorBuffer);
  glDeleteRenderbuffers(1, &_depthBuffer);
  glDeleteFramebuffers(1, &_framebuffer);
  for (GLuint p : {_lit[0].program, _lit[1].program, _skyProgram, _textProgram}) glDeleteProgram(p);
  for (const CanvasProgram& c : _canvas) glDeleteProgram(c.program);
}

bool GlesRenderer::Init(std::string& error) {
  // Index 0 is the plain program and 1 the one with FILL defined; DrawBatches picks by the same
  // index.
  for (int fill = 0; fill < 2; ++fill) {
    LitProgram& lit = _lit[fill];
    lit.program = Link(kLitVertex, kLitFragment, error, fill != 0 ? "#version 300 es\n#define FILL\n" : "#version 300 es\n");
    // An early return leaves the objects made so far in the members, where the destructor deletes
    // them.
    if (lit.program == 0) return false;
    lit.viewProjection = glGetUniformLocation(lit.program, "uViewProjection");
    lit.toLight = glGetUniformLocation(lit.program, "uToLight");
    lit.lightColor = glGetUniformLocation(lit.program, "uLightColor");
    lit.ambient = glGetUniformLocation(lit.program, "uAmbient");
    lit.meshBounds = glGetUniformLocation(lit.program, "uMeshBounds");
  }
  _skyProgram = Link(kSkyVertex, kSkyFragment, error);
  if (_skyProgram == 0) return false;
  _textProgram = Link(kTextVertex, kTextFragment, error);
  if (_textProgram == 0) return false;
  // The order must match the CanvasShader values, since DrawCanvas uses the enum as an index:
  // Glyph 0, Shape 1, FilledShape 2.
  const char* const canvasPrefixes[] = {"#version 300 es\n#define GLYPH\n", "#version 300 es\n",
                                         "#version 300 es\n#define FILL\n"};
  for (size_t i = 0; i < std::size(canvasPrefixes); ++i) {
    CanvasProgram& canvas = _canvas[i];
    canvas.program = Link(kCanvasVertex, kCanvasFragment, error, canvasPrefixes[i]);
    if (canvas.program == 0) return false;
    // A variant that does not use a uniform gets location -1, which glUniform calls ignore. The
    // glyph program, for example, never samples uTexture.
    canvas.invScreen = glGetUniformLocation(canvas.program, "uInvScreen");
    canvas.invAtlas = glGetUniformLocation(canvas.program, "uInvAtlas");
    canvas.texture = glGetUniformLocation(canvas.program, "uTexture");
    canvas.atlas = glGetUniformLocation(canvas.program, "uAtlas");
  }

  _sky = {glGetUniformLocation(_skyProgram, "uTop"), glGetUniformLocation(_skyProgram, "uBottom")};
  _text = {glGetUniformLocation(_textProgram, "uViewProjection"), glGetUniformLocation(_textProgram, "uInvAtlas"),
           glGetUniformLocation(_textProgram, "uAtlas")};

  // The sky triangle is built from gl_VertexID alone, so its vertex array has no attributes.
  glGenVertexArrays(1, &_emptyVao);
  glGenBuffers(1, &_quadIndexBuffer);
  // One set of streaming buffers per ring slot; DrawScene moves to the next slot each frame.
  for (FrameBuffers& f : _ring) {
    glGenBuffers(1, &f.instances);
    glGenBuffers(1, &f.text);
    glGenBuffers(1, &f.canvasVertices);
    glGenBuffers(1, &f.canvasIndices);
  }
  glGenVertexArrays(1, &_textVao);
  glBindVertexArray(_textVao);
  // The index buffer binding is part of the vertex array's state, so world text draws need not
  // bind it again. The canvas array gets its index buffer in DrawCanvas, because that buffer
  // changes with the ring slot.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
  glGenVertexArrays(1, &_canvasVao);
  glBindVertexArray(0);

  // Shapes multiply their colour by a texture sample. Sampling white leaves the colour unchanged,
  // so untextured shapes need no shader of their own.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, _whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would be incomplete
  // and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &_atlasTexture);
  glBindTexture(GL_TEXTURE_2D, _atlasTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A single blank texel gives the atlas texture valid storage until UploadAtlas brings real
  // content.
  const uint8_t blank = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
  _atlasHeight = 1;
  glBindTexture(GL_TEXTURE_2D, 0);

  // GL holds an error flag until it is read, so one check here covers the calls above.
  if (glGetError() != GL_NO_ERROR) {
    error = "GLES: setting up the renderer failed";
    return false;
  }
  return true;
}

// Makes the offscreen target match the requested size and does nothing if it already does. On a
// resize the GL names stay and only their storage is replaced.
void GlesRenderer::EnsureFramebuffer(int width, int height) {
  if (_framebuffer != 0 && width == _width && height == _height) return;
  if (_framebuffer == 0) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glGenRenderbuffers(1, &_depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  // Float depth: llvmpipe tests it much faster than 24-bit depth (which it unpacks), and it is
  // as precise where it matters.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  _width = width;
  _height = height;
  // New storage has undefined contents, so ReadPixels returns nothing until DrawScene has cleared
  // it.
  _hasFrame = false;
}

// Returns the GPU copy of a mesh, uploading it first if needed. Positions in _meshes equal the ids
// in the MeshCache, so the gap is filled in order: asking for id 3 on an empty list uploads 0 to
// 3. The reference lasts only until a later call adds a mesh, since the vector may move.
GlesRenderer::GpuMesh& GlesRenderer::Mesh(const MeshCache& meshes, int id) {
  while (static_cast<int>(_meshes.size()) <= id) {
    const MeshData& data = meshes.Get(static_cast<int>(_meshes.size()));
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    // The vertex array must be bound first, because the attributes and the index buffer below are
    // recorded in it.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Locations 2 to 10 advance once per instance instead of once per vertex. Their pointers are
    // left to DrawBatches, as they depend on the frame's buffer and on the batch.
    for (GLuint location = 2; location <= 10; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
    // Unbinding keeps later index buffer binds from altering this mesh's vertex array.
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data.indices.size());
    const Vector3 lo = data.bounds.min();
    const Vector3 size = data.bounds.size();
    m.bounds[0] = lo.y;
    // The shader turns y into a height from 0 to 1 with these. For a mesh from y = -1 to 3 the
    // factor is 0.25, so y = 1 gives 0.5. A flat mesh gets 0, which avoids a division by zero and
    // puts every vertex at height 0.
    m.bounds[1] = size.y > 1e-6f ? 1.0f / size.y : 0.0f;
    // The largest extent scales the bulge, so it looks alike on small and large meshes.
    m.bounds[2] = std::max({size.x, size.y, size.z});
    _meshes.push_back(m);
  }
  return _meshes[static_cast<size_t>(id)];
}

void GlesRenderer::UploadAtlas(GlyphAtlas& atlas) {
  // The version tells whether the pixels changed since the last upload; most frames can then skip
  // the copy.
  if (atlas.version() == _atlasVersion) return;
  glBindTexture(GL_TEXTURE_2D, _atlasTexture);
  // Rows are one byte per pixel and tightly packed. With the default alignment of 4, GL would
  // expect a row of 5 pixels to take 8 bytes and would read the rows askew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A new height needs new storage; otherwise the pixels are rewritten in place.
  if (atlas.height() != _atlasHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels());
    _atlasHeight = atlas.height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), GL_RED, GL_UNSIGNED_BYTE, atlas.pixels());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  _atlasVersion = atlas.version();
}

// Text quads share one index pattern, so the buffer is built once and grows only when a frame
// needs more quads than before.
void GlesRenderer::EnsureQuadIndices(size_t quads) {
  if (quads <= _quadIndexCapacity) return;
  // Capacity starts at 1024 and doubles: 3000 quads lead to 4096. Growing in steps avoids a
  // rebuild for each additional label.
  size_t capacity = std::max<size_t>(1024, _quadIndexCapacity);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices;
  indices.reserve(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    // Quad 2 starts at vertex 8 and gets the triangles 8, 9, 10 and 8, 10, 11.
    const uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // Binding an index buffer changes whichever vertex array is current, so the text array has to be
  // bound here.
  glBindVertexArray(_textVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  _quadIndexCapacity = capacity;
}

// Draws batches in the given order and returns the number of draw calls. The caller must already
// have uploaded the instances to the current ring slot and set the frame's uniforms on both lit
// programs, because the batches may switch between them.
int GlesRenderer::DrawBatches(const std::vector<Batch>& batches, const MeshCache& meshes) {
  int calls = 0;
  constexpr size_t stride = sizeof(InstanceData);
  // No variant has index -1, so the first batch always selects its program.
  int current = -1;
  for (const Batch& b : batches) {
    const int variant = b.fill ? 1 : 0;
    if (variant != current) {
      glUseProgram(_lit[variant].program);
      current = variant;
    }
    // Mesh may upload and change the bound vertex array and array buffer, so both are bound after
    // it.
    GpuMesh& mesh = Mesh(meshes, b.mesh);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffers().instances);
    // OpenGL ES 3.0 has no first-instance argument for instanced draws, so the attribute pointers
    // are moved to the batch's start instead. An instance takes 33 floats or 132 bytes; a batch
    // starting at instance 10 begins at byte 1320.
    const size_t base = static_cast<size_t>(b.first) * stride;
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, model)));
    // The matrix rows are four floats each, 16 bytes apart; the normal rows further down are three
    // floats, 12 bytes apart.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, model) + 16));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, model) + 32));
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, normal)));
    glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, normal) + 12));
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, normal) + 24));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, emission)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, blend)));
    // glUniform writes to the program in use, so this has to follow the switch above.
    glUniform4fv(_lit[variant].meshBounds, 1, mesh.bounds);
    // Mirroring reverses the winding on screen. Without the flip, culling would remove the outer
    // faces and show the inner ones.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    ++calls;
  }
  // The winding is reset in case the last batch was mirrored.
  glFrontFace(GL_CW);
  return calls;
}

// Renders the 3D part of a frame and returns its draw calls. The order matters: opaque batches
// fill the depth buffer, the sky fills what they left, then transparent batches and world text
// blend over both. A null atlas skips the text.
int GlesRenderer::DrawScene(const DrawList& list, const MeshCache& meshes, GlyphAtlas* atlas, int width, int height) {
  // Once per frame, before the scene draws from the atlas: rewriting a texture the frame already
  // uses makes the software rasterizer finish the frame first.
  if (atlas != nullptr) UploadAtlas(*atlas);
  EnsureFramebuffer(width, height);
  // Moving to another slot each frame keeps the new data out of buffers the GPU may still be
  // reading for the frame before. DrawCanvas uses the same slot, so it must run before the next
  // DrawScene.
  _ringIndex = (_ringIndex + 1) % kRing;
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, width, height);
  const Color clear = list.sky ? list.skyBottom : list.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearDepthf(1.0f);
  // glClear obeys the depth mask, so writing must be on for the depth buffer to be cleared.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  _hasFrame = true;
  int calls = 0;

  glEnable(GL_DEPTH_TEST);
  // The sky lies at exactly the cleared depth of 1.0; a strict less-than test would reject it.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed world)
  glDisable(GL_BLEND);

  if (!list.instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffers().instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(InstanceData)),
                 list.instances.data(), GL_STREAM_DRAW);
    // Both variants get the frame's values up front, as uniforms belong to a program and a batch
    // may need either.
    for (const LitProgram& lit : _lit) {
      glUseProgram(lit.program);
      glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, list.viewProjection.m);
      glUniform3f(lit.toLight, list.toLight.x, list.toLight.y, list.toLight.z);
      glUniform3f(lit.lightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
      glUniform3f(lit.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
    }
    calls += DrawBatches(list.opaque, meshes);
  }

  if (list.sky) {
    // The sky needs the depth test but leaves no depth of its own. Its triangle winds
    // counter-clockwise, which counts as a back face here, so culling is off while it is drawn.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(_skyProgram);
    SetColor(_sky.top, list.skyTop);
    SetColor(_sky.bottom, list.skyBottom);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    glEnable(GL_CULL_FACE);
  }

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut holes
  // into each other.
  glDepthMask(GL_FALSE);
  if (!list.transparent.empty()) {
    calls += DrawBatches(list.transparent, meshes);
  }

  if (!list.text.empty() && atlas != nullptr) {
    // The vertex list must hold whole quads of four, which the shared index pattern relies on.
    const size_t quads = list.text.size() / 4;
    EnsureQuadIndices(quads);
    // Without culling, text that does not face the camera can be seen from behind as well.
    glDisable(GL_CULL_FACE);
    glUseProgram(_textProgram);
    glUniformMatrix4fv(_text.viewProjection, 1, GL_FALSE, list.viewProjection.m);
    glUniform2f(_text.invAtlas, 1.0f / static_cast<float>(atlas->width()), 1.0f / static_cast<float>(atlas->height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glUniform1i(_text.atlas, 0);
    glBindVertexArray(_textVao);
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffers().text);
    // The pointers are set every frame because the ring slot changes the buffer. They refer to the
    // buffer's name, so filling it afterwards is fine.
    Attribute(0, 3, sizeof(TextVertex), offsetof(TextVertex, position));
    Attribute(1, 2, sizeof(TextVertex), offsetof(TextVertex, uv));
    Attribute(2, 4, sizeof(TextVertex), offsetof(TextVertex, color));
    Attribute(3, 4, sizeof(TextVertex), offsetof(TextVertex, outline));
    Attribute(4, 1, sizeof(TextVertex), offsetof(TextVertex, outlineEdge));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.text.size() * sizeof(TextVertex)), list.text.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return calls;
}

// Paints the recorded overlay over the finished scene and returns its draw calls. It relies on
// DrawScene having run for this frame, which set the framebuffer, its size and the ring slot.
int GlesRenderer::DrawCanvas(const CanvasRecorder& canvas, GlyphAtlas* atlas) {
  if (canvas.commands().empty()) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _width, _height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The overlay's text may have added glyphs after DrawScene uploaded the atlas. If the version is
  // unchanged, this returns at once.
  if (atlas != nullptr) UploadAtlas(*atlas);
  for (const CanvasProgram& program : _canvas) {
    glUseProgram(program.program);
    glUniform2f(program.invScreen, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    if (atlas != nullptr) {
      glUniform2f(program.invAtlas, 1.0f / static_cast<float>(atlas->width()),
                  1.0f / static_cast<float>(atlas->height()));
    }
    // The atlas stays on unit 1 for the whole pass, while unit 0 changes with each command's
    // texture.
    glUniform1i(program.atlas, 1);
    glUniform1i(program.texture, 0);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _atlasTexture);
  glBindVertexArray(_canvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, frameBuffers().canvasVertices);
  Attribute(0, 2, sizeof(CanvasVertex), offsetof(CanvasVertex, position));
  Attribute(1, 2, sizeof(CanvasVertex), offsetof(CanvasVertex, uv));
  Attribute(2, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, color));
  Attribute(3, 2, sizeof(CanvasVertex), offsetof(CanvasVertex, local));
  Attribute(4, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, shape));
  Attribute(5, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, fill));
  Attribute(6, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, outline));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices().size() * sizeof(CanvasVertex)),
               canvas.vertices().data(), GL_STREAM_DRAW);
  // The canvas vertex array is bound at this point, so it records this slot's index buffer for the
  // draws below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, frameBuffers().canvasIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.indices().size() * sizeof(uint32_t)),
               canvas.indices().data(), GL_STREAM_DRAW);
  int calls = 0;
  glActiveTexture(GL_TEXTURE0);
  int current = -1;
  // Commands run in recorded order, so later quads cover earlier ones. The program changes only
  // when the shader kind does.
  for (const CanvasCommand& c : canvas.commands()) {
    const int shader = static_cast<int>(c.shader);
    if (shader != current) {
      glUseProgram(_canvas[shader].program);
      current = shader;
    }
    const auto it = _textures.find(c.texture);
    // An id without a texture falls back to white, so the shape shows in its plain colour.
    glBindTexture(GL_TEXTURE_2D, it != _textures.end() ? it->second : _whiteTexture);
    // The offset is in bytes: a command starting at index 12 begins at byte 48.
    glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT,
                   Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

// Copies the colour to the default framebuffer, stretching it without smoothing if the sizes
// differ. Afterwards the offscreen framebuffer is bound again for both reading and drawing.
void GlesRenderer::BlitToDefault(int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

// Returns the last frame as RGBA with the top row first, or nothing if no frame has been drawn
// since the target was created or resized. Reading into client memory makes the CPU wait for the
// GPU to finish drawing.
std::optional<Image> GlesRenderer::ReadPixels() {
  if (!_hasFrame) return std::nullopt;
  Image image;
  image.width = _width;
  image.height = _height;
  image.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
  std::vector<uint8_t> upsideDown(image.rgba.size());
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
  const size_t row = static_cast<size_t>(_width) * 4;
  for (int y = 0; y < _height; ++y) {
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, row 0
    // comes from row 2.
    std::memcpy(&image.rgba[static_cast<size_t>(y) * row], &upsideDown[static_cast<size_t>(_height - 1 - y) * row], row);
  }
  return image;
}

// Flush hands the queued commands to the GPU and returns; Finish also waits until they have
// completed.
void GlesRenderer::Flush() { glFlush(); }
void GlesRenderer::Finish() { glFinish(); }

// Uploads an image under an id that canvas commands can then refer to. The pixels must hold width
// * height * 4 bytes, with the top row first.
void GlesRenderer::CreateTexture(TextureId id, const Image& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows go bottom first, so uv (0, 0) is the image's bottom left.
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &image.rgba[static_cast<size_t>(image.height - 1 - y) * row], row);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // No mipmaps are made, so the filter must be one that does not use them. Clamping keeps the
  // opposite border from bleeding in at the edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  _textures[id] = texture;
}

void GlesRenderer::DestroyTexture(TextureId id) {
  const auto it = _textures.find(id);
  // An unknown id is ignored. Commands that still use a destroyed id draw with the white texture.
  if (it == _textures.end()) return;
  glDeleteTextures(1, &it->second);
  _textures.erase(it);
}

}  // namespace engine::render::detail
