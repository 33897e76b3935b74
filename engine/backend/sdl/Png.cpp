/*
 * Reads PNG files into four-byte pixels and writes RGB or RGBA pixels as PNG bytes in memory, both
 * through libpng. readFile and readInto fill in a Target and share readTo, which owns the file and
 * the libpng structs and runs decode; encodeRgb and encodeRgba share encodePixels in the same way.
 * A libpng error jumps back into decode or encode, which then returns false, so the function that
 * owns the resources frees them on either outcome. readSize does without a decoder and looks only
 * at the first 24 bytes.
 */
#include "engine/backend/sdl/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::png {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The error pointer is the caller's why string, given when the struct was created. libpng requires
// that an error handler does not return, hence the jump to the setjmp in decode or encode.
void onError(png_structp p, png_const_charp msg) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(p));
  if (why) *why = msg;
  png_longjmp(p, 1);
}
void onWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp p, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  out->insert(out->end(), data, data + n);
}
void noFlush(png_structp) {}

// The libpng calls of a decode, kept apart from any C++ object with a destructor because
// an error leaves through longjmp.
// Where decoded rows go: a Pixels that grows to fit, or a caller's fixed buffer.
struct Target {
  // When grow is set the other fields are ignored; otherwise fixed must hold height rows, each
  // pitch bytes apart.
  Pixels* grow = nullptr;
  uint8_t* fixed = nullptr;
  int pitch = 0, width = 0, height = 0;
};

// The transforms below bring every colour type to 8-bit RGBA or BGRA. rows belongs to the caller,
// so the jump on an error skips no destructor and the vector is still freed.
bool decode(png_structp p, png_infop info, FILE* f, Order order, Target& out,
            std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(p))) return false;
  png_init_io(p, f);
  png_read_info(p, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0;
  png_get_IHDR(p, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  if (depth == 16) png_set_strip_16(p);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(p);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(p);
  if (png_get_valid(p, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(p);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(p);
  // Opaque alpha is added only where neither an alpha channel nor a tRNS chunk supplies one; a
  // plain RGB pixel 10, 20, 30 becomes 10, 20, 30, 255.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(p, info, PNG_INFO_tRNS))
    png_set_add_alpha(p, 0xff, PNG_FILLER_AFTER);
  if (order == Order::BGRA) png_set_bgr(p);
  png_set_interlace_handling(p);
  // Applies the transforms to info, so that the row size checked next is that of the output. A
  // picture 100 wide must give 400 bytes; anything else would not fit the row pointers set up
  // below.
  png_read_update_info(p, info);
  if (png_get_rowbytes(p, info) != size_t(w) * 4) png_error(p, "unexpected pixel layout");
  uint8_t* base = out.fixed;
  size_t pitch = size_t(out.pitch);
  if (out.grow) {
    out.grow->width = int(w);
    out.grow->height = int(h);
    out.grow->bytes.resize(size_t(w) * h * 4);
    base = out.grow->bytes.data();
    pitch = size_t(w) * 4;
  } else if (int(w) != out.width || int(h) != out.height) {
    png_error(p, "the picture changed size");
  }
  rows.resize(h);
  // libpng writes through these pointers, so a fixed buffer with a wider pitch keeps its padding
  // bytes untouched.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = base + size_t(y) * pitch;
  png_read_image(p, rows.data());
  png_read_end(p, nullptr);
  return true;
}

// Pixels of `channels` bytes each (3: RGB, 4: RGBA), rows without padding.
bool encode(png_structp p, png_infop info, const uint8_t* pixels, int channels, int width,
            int height, std::vector<uint8_t>& out, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(p))) return false;
  png_set_write_fn(p, &out, appendBytes, noFlush);
  // Level 1 with the Up filter: screen pictures and pictures of the look are mostly flat
  // runs, repeated rows and clear margins, which this keeps small at a fraction of the
  // default level's time.
  png_set_compression_level(p, 1);
  // Up stores each byte as its difference from the one above, so a row equal to the previous one
  // becomes all zeros.
  png_set_filter(p, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(p, info, png_uint_32(width), png_uint_32(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  const size_t row = size_t(width) * size_t(channels);
  rows.resize(size_t(height));
  for (int y = 0; y < height; ++y)
    rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * row);
  png_write_image(p, rows.data());
  png_write_end(p, nullptr);
  return true;
}

// Returns an empty vector on failure. The pixels must hold width * height * channels bytes.
std::vector<uint8_t> encodePixels(const uint8_t* pixels, int channels, int width, int height,
                                  std::string* error) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) {
    if (error) *error = "an empty picture";
    return out;
  }
  // A screen picture rarely compresses to less than a third of its RGB bytes.
  out.reserve(size_t(width) * size_t(height));
  // Stays as the reason when a struct cannot be created without onError being called; otherwise
  // onError replaces it.
  std::string why = "the PNG could not be written";
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  std::vector<png_bytep> rows;
  bool ok = info && encode(p, info, pixels, channels, width, height, out, rows);
  // Reached after a failed encode too, because the jump ends inside encode. A null p is accepted
  // here.
  png_destroy_write_struct(&p, info ? &info : nullptr);
  if (!ok) {
    // Drops whatever was appended before the error, so that a partial PNG is never returned.
    out.clear();
    if (error) *error = why;
  }
  return out;
}

}  // namespace

static bool readTo(const std::filesystem::path& path, Order order, Target& target,
                   std::string* error) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    if (error) *error = "cannot open " + path.string();
    return false;
  }
  std::string why = "not a readable PNG";
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  std::vector<png_bytep> rows;
  bool ok = info && decode(p, info, f.get(), order, target, rows);
  png_destroy_read_struct(&p, info ? &info : nullptr, nullptr);
  if (!ok && error) *error = why + " (" + path.string() + ")";
  return ok;
}

// A failed decode may already have sized out and filled some rows, so it is reset to an empty
// picture.
bool readFile(const std::filesystem::path& path, Order order, Pixels& out, std::string* error) {
  Target t;
  t.grow = &out;
  if (readTo(path, order, t, error)) return true;
  out = {};
  return false;
}

// The caller's buffer is fixed, so a file whose size differs from width x height is refused before
// any row is written. An error later in the file can leave some rows already overwritten.
bool readInto(const std::filesystem::path& path, Order order, uint8_t* pixels, int pitch, int width,
              int height, std::string* error) {
  Target t;
  t.fixed = pixels;
  t.pitch = pitch;
  t.width = width;
  t.height = height;
  return readTo(path, order, t, error);
}

bool readSize(const std::filesystem::path& path, int& width, int& height, std::string* error) {
  // The signature, then the IHDR chunk: length, type, width and height, big-endian.
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  // 8 signature bytes, 4 of chunk length, 4 of type, then 4 each for width and height: the type
  // starts at 12, the width at 16 and the height at 20.
  unsigned char head[24];
  if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head || png_sig_cmp(head, 0, 8) ||
      std::memcmp(head + 12, "IHDR", 4) != 0) {
    if (error) *error = "not a readable PNG (" + path.string() + ")";
    return false;
  }
  // The bytes 0, 0, 4, 56 give 4 * 256 + 56 = 1080.
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
           (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]);
  };
  uint32_t w = be32(16), h = be32(20);
  // Sides from 1 to 16384 pass, which also keeps the casts to int below exact. width and height
  // are left as they were on failure.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    if (error) *error = "a PNG of an unusable size (" + path.string() + ")";
    return false;
  }
  width = int(w);
  height = int(h);
  return true;
}

std::vector<uint8_t> encodeRgb(const uint8_t* rgb, int width, int height, std::string* error) {
  return encodePixels(rgb, 3, width, height, error);
}

std::vector<uint8_t> encodeRgba(const uint8_t* rgba, int width, int height, std::string* error) {
  return encodePixels(rgba, 4, width, height, error);
}

}  // namespace eng::png
