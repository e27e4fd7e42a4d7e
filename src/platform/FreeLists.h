// FreeLists.h: memory for what the engine makes and lets go of many times a move (routine frames,
// objects, components): blocks by size class kept on free lists rather than handed back to the
// heap, and never freed (a block may be let go after static destructors have run). The game runs
// on one thread.
#pragma once

#include <cstddef>

namespace pv
{

void* TakeBlock(std::size_t size);
// size: the size the block was taken with.
void GiveBlock(void* block, std::size_t size) noexcept;

} // namespace pv
