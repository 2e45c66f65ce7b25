/*
 * Saves RGBA pixels as a PNG and loads image files back into the same layout, leaving the encoding
 * and decoding to stb. Both stb implementations are compiled here as static functions, so their
 * symbols stay private to this translation unit.
 */
#include "engine/render/Image.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::render {

bool Image::WritePng(const std::string& path) const {
  // The encoder reads height rows of width * 4 bytes from rgba, so a shorter buffer would be read
  // past its end. A 2 x 3 image must hold exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("render: cannot write " + path + ": the image is empty or malformed");
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string temporary = path + ".tmp";
  if (stbi_write_png(temporary.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("render: cannot write " + path);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    Log::Error("render: cannot write " + path + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<Image> Image::ReadFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels per pixel; channels only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace engine::render
