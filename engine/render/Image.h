#pragma once
// 8-bit RGBA images in memory and as PNG files (screenshots, golden images, UI textures).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top first

  // Writes a PNG; false (and an error in the log) when the file cannot be written.
  bool WritePng(const std::string& path) const;
  // Any format stb_image reads (PNG, JPEG, ...), converted to RGBA; nullopt when unreadable.
  static std::optional<Image> ReadFile(const std::string& path);
};

}  // namespace engine::render
