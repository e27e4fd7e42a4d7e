// FreeLists.h: memory for what the engine makes and lets go of many times a move (routine frames,
// objects, components): blocks by size class kept on free lists rather than handed back to the
// heap, and never freed (a block may be let go after static destructors have run). The game runs
// on one thread.
#pragma once

#include <cstddef>

namespace pv
{

// Under the address checker nothing is reused (blocks come from the heap and go back to it,
// removed objects are freed), so that a use of something let go is caught rather than landing in
// a block or an object given out again.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) // clang's way of telling
#define PLUMVALE_ADDRESS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PLUMVALE_ADDRESS_CHECKED)
inline constexpr bool kReuseMemory = false;
#else
inline constexpr bool kReuseMemory = true;
#endif

void* TakeBlock(std::size_t size);
// size: the size the block was taken with.
void GiveBlock(void* block, std::size_t size) noexcept;

} // namespace pv
