// SDL's large blocks, mapped on their own: contents survive every move between a malloc block
// and a mapping, a large block starts on a huge page, and zeroed blocks are zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/backend/sdl/TextureMemory.h"

namespace eng::test {
namespace {

namespace tm = texturememory;
constexpr size_t kLarge = tm::kLargeBlock;

void fill(void* p, size_t bytes, uint8_t seed) {
  auto* b = static_cast<uint8_t*>(p);
  for (size_t i = 0; i < bytes; ++i) b[i] = uint8_t(i * 31 + seed);
}
size_t wrongBytes(const void* p, size_t bytes, uint8_t seed) {
  const auto* b = static_cast<const uint8_t*>(p);
  size_t wrong = 0;
  for (size_t i = 0; i < bytes; ++i) wrong += b[i] != uint8_t(i * 31 + seed);
  return wrong;
}

TEST(TextureMemory, ReallocKeepsTheContentsAcrossBothKindsOfBlock) {
  struct Case {
    const char* what;
    size_t from, to;
  };
  const Case cases[] = {
      {"small to small", 100, 5000},
      {"small to large", 300000, 3 * kLarge},  // more than the malloc block holds
      {"large to a larger mapping", 3 * kLarge, 9 * kLarge},
      {"large to large within its mapping", 3 * kLarge, 3 * kLarge + 100},
      {"large to smaller large", 5 * kLarge, kLarge},
      {"large to small", 2 * kLarge, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* p = tm::allocate(c.from);
    ASSERT_NE(p, nullptr);
    fill(p, c.from, 7);
    void* q = tm::reallocate(p, c.to);
    ASSERT_NE(q, nullptr);
    const size_t kept = std::min(c.from, c.to);
    EXPECT_EQ(wrongBytes(q, kept, 7), 0u) << "bytes lost in the move";
    fill(q, c.to, 9);  // the whole new size is usable
    EXPECT_EQ(wrongBytes(q, c.to, 9), 0u);
    tm::release(q);
  }
  tm::release(nullptr);
  void* fresh = tm::reallocate(nullptr, 2 * kLarge);  // realloc of nothing allocates
  ASSERT_NE(fresh, nullptr);
  tm::release(fresh);
}

TEST(TextureMemory, LargeBlocksStartOnAHugePageAndZeroedOnesAreZero) {
  for (size_t bytes : {kLarge, 16 * kLarge + 12345}) {
    void* p = tm::allocate(bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(uintptr_t(p) % (2u << 20), 0u) << bytes;
    tm::release(p);
  }
  for (size_t bytes : {size_t(64), 4 * kLarge}) {
    auto* z = static_cast<uint8_t*>(tm::allocateZeroed(bytes / 4, 4));
    ASSERT_NE(z, nullptr);
    size_t nonzero = 0;
    for (size_t i = 0; i < bytes; ++i) nonzero += z[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    tm::release(z);
  }
  EXPECT_EQ(tm::allocateZeroed(SIZE_MAX / 2, 4), nullptr) << "an overflowing size was granted";
}

}  // namespace
}  // namespace eng::test
