#pragma once
// SDL's memory for large blocks (the software renderer's textures, the window's surface)
// taken straight from the system as transparent huge pages where the kernel offers them.
// SDL zeroes a texture's memory when it makes it: with 4 KiB pages, the faults of that
// first touch cost more than decoding the atlas pages into them; huge pages take one fault
// for 2 MiB. Small blocks stay with malloc.

namespace eng {

// Installs the memory functions into SDL; does nothing once SDL has allocated anything (SDL
// must free every block with the functions that allocated it), nor a second time.
void useHugePagesForSdlTextures();

// The functions SDL is given, for the tests: blocks of kLargeBlock and more are mapped on
// their own, starting on a huge page's boundary; realloc moves a block between the kinds.
namespace texturememory {
inline constexpr unsigned long kLargeBlock = 1ul << 20;
void* allocate(unsigned long bytes);
void* allocateZeroed(unsigned long count, unsigned long size);
void* reallocate(void* p, unsigned long bytes);
void release(void* p);
}  // namespace texturememory

}  // namespace eng
