// The desktop's LZ4 atlas pages: the generated art's pages hold exactly the pixels of their
// PNGs, a page decodes into padded rows in either byte order, and a damaged or mismatched file
// is refused with a reason rather than read past its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/backend/lzpage/LzPage.h"
#include "engine/backend/sdl/Png.h"
#include "engine/platform/Files.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

TEST(LzPages, EveryPageOfTheArtHoldsThePixelsOfItsPng) {
  const fs::path dir = LUMI_TEST_ASSET_DIR;
  auto manifest = nlohmann::json::parse(*files::read(dir / "manifest.json"));
  const auto pages = manifest.at("pages").get<std::vector<std::string>>();
  const auto lz4 = manifest.at("lz4Pages").get<std::vector<std::string>>();
  ASSERT_EQ(lz4.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(lz4[i]);
    png::Pixels want;
    std::string error;
    ASSERT_TRUE(png::readFile(dir / pages[i], png::Order::RGBA, want, &error)) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(lzpage::readSize(dir / lz4[i], w, h, &error)) << error;
    ASSERT_EQ(w, want.width);
    ASSERT_EQ(h, want.height);
    std::vector<uint8_t> got(want.bytes.size());
    ASSERT_TRUE(lzpage::readInto(dir / lz4[i], false, got.data(), w * 4, w, h, &error)) << error;
    size_t wrong = 0;
    for (size_t k = 0; k < got.size(); k += 4)
      if (std::memcmp(&got[k], &want.bytes[k], 4) != 0) ++wrong;
    EXPECT_EQ(wrong, 0u) << "pixels that differ from the PNG";
  }
}

// A small picture with every kind of pixel: clear, part and fully opaque, and runs that
// compress as well as noise that does not.
std::vector<uint8_t> pattern(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  uint32_t seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      seed = seed * 1664525u + 1013904223u;
      const bool noise = x > w / 2;
      p[0] = noise ? uint8_t(seed >> 24) : uint8_t(x * 3);
      p[1] = noise ? uint8_t(seed >> 16) : uint8_t(y * 11);
      p[2] = noise ? uint8_t(seed >> 8) : 200;
      p[3] = uint8_t((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 128 : 255);
    }
  return px;
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("lumi_lzpage_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(LzPages, DecodeIntoPaddedRowsInEitherByteOrder) {
  const int w = 37, h = 9, pitch = w * 4 + 12;
  const std::vector<uint8_t> px = pattern(w, h);
  std::string error;
  const std::vector<uint8_t> file = lzpage::encode(px.data(), w, h, &error);
  ASSERT_FALSE(file.empty()) << error;
  TempDir dir;
  writeBytes(dir.path / "p.lz4page", file);
  for (bool bgra : {false, true}) {
    SCOPED_TRACE(bgra ? "BGRA" : "RGBA");
    std::vector<uint8_t> out(size_t(pitch) * h, 0xAB);
    ASSERT_TRUE(lzpage::readInto(dir.path / "p.lz4page", bgra, out.data(), pitch, w, h, &error))
        << error;
    size_t wrong = 0, padding = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* want = &px[(size_t(y) * w + x) * 4];
        const uint8_t* got = &out[size_t(y) * pitch + size_t(x) * 4];
        const uint8_t order[4] = {uint8_t(bgra ? 2 : 0), 1, uint8_t(bgra ? 0 : 2), 3};
        for (int c = 0; c < 4; ++c)
          if (got[c] != want[order[c]]) ++wrong;
      }
      for (int k = w * 4; k < pitch; ++k) padding += out[size_t(y) * pitch + k] != 0xAB;
    }
    EXPECT_EQ(wrong, 0u) << "wrong channels";
    EXPECT_EQ(padding, 0u) << "bytes written into the rows' padding";
  }
}

TEST(LzPages, DamagedOrMismatchedFilesAreRefusedWithAReason) {
  const int w = 40, h = 12;
  const std::vector<uint8_t> px = pattern(w, h);
  std::string error;
  const std::vector<uint8_t> good = lzpage::encode(px.data(), w, h, &error);
  ASSERT_GT(good.size(), 40u) << error;
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int expectW = w, expectH = h;
    bool sizeReadable = false;  // the header alone still looks right
  };
  const Case cases[] = {
      {"an empty file", [](auto& f) { f.clear(); }},
      {"a header cut short", [](auto& f) { f.resize(10); }},
      {"another kind of file", [](auto& f) { f[0] = 0x89; }},
      {"the block cut short", [](auto& f) { f.pop_back(); }},
      {"bytes after the block", [](auto& f) { f.push_back(0); }},
      {"no width", [&](auto& f) { put32(f, 4, 0); }},
      {"a height beyond any texture", [&](auto& f) { put32(f, 8, 1u << 20); }},
      // The header claims a larger picture than the block holds: it decodes short.
      {"a header larger than its pixels", [&](auto& f) { put32(f, 8, h + 1); }, w, h + 1, true},
      {"a block of garbage",
       [](auto& f) {
         for (size_t k = 20; k < f.size(); ++k) f[k] = 0xFF;
       },
       w, h, true},
      // A block ends in literal bytes: one of them changed still decodes to a whole page,
      // of wrong pixels, which only the checksum tells.
      {"a pixel changed in the block", [](auto& f) { f.back() ^= 0x10; }, w, h, true},
      {"a checksum that does not match", [](auto& f) { f[16] ^= 0x01; }, w, h, true},
      // An intact page, but not of the size the caller made its texture for.
      {"a page of another size", [](auto&) {}, w + 1, h, true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = good;
    c.damage(file);
    const fs::path path = dir.path / "p.lz4page";
    writeBytes(path, file);
    int rw = 0, rh = 0;
    error.clear();
    EXPECT_EQ(lzpage::readSize(path, rw, rh, &error), c.sizeReadable);
    if (!c.sizeReadable) {
      EXPECT_NE(error.find("p.lz4page"), std::string::npos) << error;
    }
    std::vector<uint8_t> out(size_t(c.expectW) * c.expectH * 4);
    error.clear();
    EXPECT_FALSE(
        lzpage::readInto(path, false, out.data(), c.expectW * 4, c.expectW, c.expectH, &error));
    EXPECT_NE(error.find("p.lz4page"), std::string::npos) << "no reason naming the file: " << error;
  }
  EXPECT_FALSE(lzpage::readInto(dir.path / "missing.lz4page", false, nullptr, 0, 1, 1, &error));
  EXPECT_NE(error.find("missing.lz4page"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng::test
