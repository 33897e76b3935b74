#include "engine/backend/lzpage/LzPage.h"

#include <lz4.h>
#include <lz4hc.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::lzpage {
namespace {

constexpr size_t kHeader = 20;
constexpr uint32_t kMaxSide = 16384;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

void put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint32_t rotl(uint32_t v, int by) {
  return (v << by) | (v >> (32 - by));
}

// XXH32 with seed 0 (the checksum LZ4's own frame format uses): several gigabytes a second,
// so checking a page's compressed bytes costs a small part of decoding them.
uint32_t xxh32(const uint8_t* p, size_t n) {
  static constexpr uint32_t k1 = 0x9E3779B1u, k2 = 0x85EBCA77u, k3 = 0xC2B2AE3Du, k4 = 0x27D4EB2Fu,
                            k5 = 0x165667B1u;
  const uint8_t* end = p + n;
  uint32_t h;
  if (n >= 16) {
    // Four lanes in locals of their own, so that the four chains run side by side.
    uint32_t v1 = k1 + k2, v2 = k2, v3 = 0, v4 = 0u - k1;
    auto round = [](uint32_t v, const uint8_t* at) {
      uint32_t lane;
      std::memcpy(&lane, at, 4);  // little-endian, as the format is
      return rotl(v + lane * k2, 13) * k1;
    };
    for (; end - p >= 16; p += 16) {
      v1 = round(v1, p);
      v2 = round(v2, p + 4);
      v3 = round(v3, p + 8);
      v4 = round(v4, p + 12);
    }
    h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
  } else {
    h = k5;
  }
  h += uint32_t(n);
  for (; end - p >= 4; p += 4) h = rotl(h + get32(p) * k3, 17) * k4;
  for (; p < end; ++p) h = rotl(h + *p * k5, 11) * k1;
  h ^= h >> 15;
  h *= k2;
  h ^= h >> 13;
  h *= k3;
  return h ^ (h >> 16);
}

// The header's size and block length; false when it is not a page header.
bool parseHeader(const uint8_t* head, size_t fileBytes, uint32_t& w, uint32_t& h, uint32_t& block) {
  if (std::memcmp(head, "LZPG", 4) != 0) return false;
  w = get32(head + 4);
  h = get32(head + 8);
  block = get32(head + 12);
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && fileBytes == kHeader + block;
}

// R, G, B, A to B, G, R, A in place, a whole pixel at a time (which the compiler vectorises).
void swapRedBlue(uint8_t* px, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, px + 4 * i, 4);
    v = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    std::memcpy(px + 4 * i, &v, 4);
  }
}

std::string why(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " (" + path.string() + ")";
}

}  // namespace

std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || uint32_t(width) > kMaxSide || uint32_t(height) > kMaxSide) {
    if (error) *error = "a page of an unusable size";
    return {};
  }
  const int raw = width * height * 4;
  std::vector<uint8_t> out(kHeader + size_t(LZ4_compressBound(raw)));
  // The high-compression coder: slower to write (once, when the art is drawn), smaller, and
  // as fast to decode as the plain one.
  const int block = LZ4_compress_HC(reinterpret_cast<const char*>(rgba),
                                    reinterpret_cast<char*>(out.data() + kHeader), raw,
                                    int(out.size() - kHeader), LZ4HC_CLEVEL_DEFAULT);
  if (block <= 0) {
    if (error) *error = "the page could not be compressed";
    return {};
  }
  std::memcpy(out.data(), "LZPG", 4);
  put32(out.data() + 4, uint32_t(width));
  put32(out.data() + 8, uint32_t(height));
  put32(out.data() + 12, uint32_t(block));
  put32(out.data() + 16, xxh32(out.data() + kHeader, size_t(block)));
  out.resize(kHeader + size_t(block));
  return out;
}

bool readSize(const std::filesystem::path& path, int& width, int& height, std::string* error) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  uint8_t head[kHeader];
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  uint32_t w = 0, h = 0, block = 0;
  if (!f || ec || std::fread(head, 1, kHeader, f.get()) != kHeader ||
      !parseHeader(head, size_t(bytes), w, h, block)) {
    if (error) *error = why("not a readable page", path);
    return false;
  }
  width = int(w);
  height = int(h);
  return true;
}

bool readInto(const std::filesystem::path& path, bool bgra, uint8_t* pixels, int pitch, int width,
              int height, std::string* error) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    if (error) *error = "cannot open " + path.string();
    return false;
  }
  std::vector<uint8_t> file;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    long n = std::ftell(f.get());
    if (n > 0) file.resize(size_t(n));
  }
  std::rewind(f.get());
  uint32_t w = 0, h = 0, block = 0;
  if (file.size() < kHeader || std::fread(file.data(), 1, file.size(), f.get()) != file.size() ||
      !parseHeader(file.data(), file.size(), w, h, block)) {
    if (error) *error = why("not a readable page", path);
    return false;
  }
  if (int(w) != width || int(h) != height || pitch < width * 4) {
    if (error) *error = why("the page changed size", path);
    return false;
  }
  const size_t row = size_t(width) * 4, raw = row * size_t(height);
  // A damaged block may still decode to the right number of bytes, only wrong ones.
  if (xxh32(file.data() + kHeader, block) != get32(file.data() + 16)) {
    if (error) *error = why("the page's checksum does not match: the file is damaged", path);
    return false;
  }
  const char* src = reinterpret_cast<const char*>(file.data() + kHeader);
  // Straight into the caller's rows when they have no padding, else through a buffer.
  std::vector<uint8_t> staging;
  uint8_t* dst = pixels;
  if (size_t(pitch) != row) {
    staging.resize(raw);
    dst = staging.data();
  }
  if (LZ4_decompress_safe(src, reinterpret_cast<char*>(dst), int(block), int(raw)) != int(raw)) {
    if (error) *error = why("the page's pixels are damaged", path);
    return false;
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* out = pixels + size_t(y) * size_t(pitch);
    if (dst != pixels) std::memcpy(out, dst + size_t(y) * row, row);
    if (bgra) swapRedBlue(out, size_t(width));
  }
  return true;
}

}  // namespace eng::lzpage
