#pragma once
// Atlas pages as the desktop game reads them: the page's RGBA bytes (alpha not premultiplied,
// rows top to bottom, no padding) compressed as one LZ4 block behind a 20-byte header. They
// decode several times faster than the same page as a PNG, which makes the start of the
// game wait mostly on SDL rather than on inflating pages. The browser build keeps the PNG
// pages, which are smaller to download.
//
// Header, little-endian: "LZPG", width, height, the compressed block's bytes (the rest of
// the file), the block's XXH32 checksum (a page whose bytes were damaged is refused rather
// than drawn wrong).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::lzpage {

inline constexpr char kSuffix[] = ".lz4page";

// The file's bytes for width x height RGBA pixels; empty with the reason in *error.
std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, std::string* error);
// The picture's size from the header alone. False with the reason in *error.
bool readSize(const std::filesystem::path& path, int& width, int& height, std::string* error);
// Decodes a page of exactly width x height into rows of four bytes a pixel that the caller
// provides (pitch bytes apart), as R, G, B, A or, with bgra, as B, G, R, A. False with the
// reason in *error for a file that is not such a page of that size; the pixels are then
// undefined. Safe to call from several threads at once.
bool readInto(const std::filesystem::path& path, bool bgra, uint8_t* pixels, int pitch, int width,
              int height, std::string* error);

}  // namespace eng::lzpage
