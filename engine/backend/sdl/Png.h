#pragma once
// PNG reading and writing on libpng, where SDL_image's fixed choices cost too much: atlas
// pages decoded straight into the byte order the renderer keeps its textures in, and
// lossless RGB and RGBA pictures written at a fast compression level with one fixed row
// filter (SDL_image writes at zlib's default level, five times slower).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::png {

enum class Order { RGBA, BGRA };  // byte order of a decoded pixel

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // four a pixel, rows top to bottom, no padding
};

// Any PNG file as 8-bit pixels with alpha. False with the reason in *error.
bool readFile(const std::filesystem::path& path, Order order, Pixels& out, std::string* error);
// The size of the picture in a PNG file, from its header alone.
bool readSize(const std::filesystem::path& path, int& width, int& height, std::string* error);
// Decodes into rows of four bytes a pixel that the caller provides (pitch bytes apart), for a
// picture of exactly width x height. Safe to call from several threads at once.
bool readInto(const std::filesystem::path& path, Order order, uint8_t* pixels, int pitch, int width,
              int height, std::string* error);

// RGB24 rows (no padding) as PNG bytes; empty with the reason in *error when encoding fails.
std::vector<uint8_t> encodeRgb(const uint8_t* rgb, int width, int height, std::string* error);
// RGBA32 rows (no padding, alpha not premultiplied) as PNG bytes, the same way.
std::vector<uint8_t> encodeRgba(const uint8_t* rgba, int width, int height, std::string* error);

}  // namespace eng::png
