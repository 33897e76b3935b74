#include "engine/backend/sdl/TextureMemory.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__  // the browser has no huge pages: SDL keeps its own functions
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#endif

namespace eng {
#ifndef __EMSCRIPTEN__
namespace {

// Blocks of this size and larger are mapped on their own; a 2048 x 256 page is 2 MiB.
constexpr size_t kLargeBlock = texturememory::kLargeBlock;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr int kMaxLarge = 256;  // beyond this many at once, large blocks go to malloc too

struct Mapping {
  void* at = nullptr;
  size_t bytes = 0;   // the block's own size
  size_t mapped = 0;  // the mapping's, in whole huge pages
};
std::mutex g_lock;
Mapping g_large[kMaxLarge];
std::atomic<int> g_count{0};

size_t mappedSize(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

void* mapLarge(size_t bytes) {
  std::lock_guard<std::mutex> hold(g_lock);
  int slot = 0;
  while (slot < kMaxLarge && g_large[slot].at) ++slot;
  if (slot == kMaxLarge) return nullptr;
  // Mapped one huge page larger, so that the block can start on a huge page's boundary.
  const size_t size = mappedSize(bytes);
  void* raw =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = (uintptr_t(raw) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
  if (start > uintptr_t(raw)) munmap(raw, start - uintptr_t(raw));
  const uintptr_t end = uintptr_t(raw) + size + kHugePage;
  if (end > start + size) munmap(reinterpret_cast<void*>(start + size), end - (start + size));
  void* block = reinterpret_cast<void*>(start);
  madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages it is plain memory
  g_large[slot] = {block, bytes, size};
  g_count.fetch_add(1, std::memory_order_release);
  return block;
}

// The block's mapping when it is a mapped one, else an empty one; with forget, it is no
// longer tracked.
Mapping findLarge(void* p, bool forget) {
  if (!p || g_count.load(std::memory_order_acquire) == 0) return {};
  std::lock_guard<std::mutex> hold(g_lock);
  for (Mapping& m : g_large)
    if (m.at == p) {
      const Mapping found = m;
      if (forget) {
        m = {};
        g_count.fetch_sub(1, std::memory_order_release);
      }
      return found;
    }
  return {};
}

void* sdlMalloc(size_t bytes) {
  if (bytes >= kLargeBlock)
    if (void* p = mapLarge(bytes)) return p;
  return std::malloc(bytes);
}

void* sdlCalloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  const size_t bytes = count * size;
  if (bytes >= kLargeBlock)
    if (void* p = mapLarge(bytes)) return p;  // fresh mappings are zero already
  return std::calloc(count, size);
}

void sdlFree(void* p) {
  if (Mapping m = findLarge(p, true); m.at) {
    munmap(p, m.mapped);
    return;
  }
  std::free(p);
}

void* sdlRealloc(void* p, size_t bytes) {
  const Mapping large = findLarge(p, false);
  const size_t old = large.bytes;
  if (!old && bytes < kLargeBlock) return std::realloc(p, bytes);
  if (old && bytes <= large.mapped && bytes >= kLargeBlock) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (Mapping& m : g_large)
      if (m.at == p) m.bytes = bytes;  // the same pages serve the new size
    return p;
  }
  // Moves between the two kinds, or to a larger mapping. Like realloc, the old block stays
  // when no new one can be had.
  void* fresh = sdlMalloc(bytes);
  if (!fresh) return nullptr;
  if (p) {
    std::memcpy(fresh, p, std::min(old ? old : malloc_usable_size(p), bytes));
    sdlFree(p);
  }
  return fresh;
}

}  // namespace

namespace texturememory {
void* allocate(unsigned long bytes) {
  return sdlMalloc(bytes);
}
void* allocateZeroed(unsigned long count, unsigned long size) {
  return sdlCalloc(count, size);
}
void* reallocate(void* p, unsigned long bytes) {
  return sdlRealloc(p, bytes);
}
void release(void* p) {
  sdlFree(p);
}
}  // namespace texturememory

void useHugePagesForSdlTextures() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (SDL_GetNumAllocations() == 0)
      SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
  });
}
#else
void useHugePagesForSdlTextures() {}
namespace texturememory {
void* allocate(unsigned long bytes) {
  return SDL_malloc(bytes);
}
void* allocateZeroed(unsigned long count, unsigned long size) {
  return SDL_calloc(count, size);
}
void* reallocate(void* p, unsigned long bytes) {
  return SDL_realloc(p, bytes);
}
void release(void* p) {
  SDL_free(p);
}
}  // namespace texturememory
#endif

}  // namespace eng
