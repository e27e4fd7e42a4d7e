// FreeLists.cpp: the free lists of blocks by size class.
#include "platform/FreeLists.h"

#include <new>

namespace pv
{

namespace
{

// 64 bytes a class; larger blocks go to the heap.
constexpr std::size_t kClassSize = 64;
// Index k stands for blocks of k * 64 bytes, so the largest size kept on a list is 31 * 64 = 1984
// bytes.
constexpr std::size_t kClasses = 32;

struct FreeBlock
{
    FreeBlock* next;
};

struct Lists
{
    FreeBlock* free[kClasses] = {};
};

FreeBlock** FreeLists()
{
    static Lists& lists = *new Lists;
    return lists.free;
}

} // namespace

void* TakeBlock(std::size_t size)
{
    // Rounds up to whole classes: 64 bytes give class 1, 65 give class 2.
    const std::size_t k = (size + kClassSize - 1) / kClassSize;
    if (!kReuseMemory || k >= kClasses) return ::operator new(size);
    FreeBlock*& list = FreeLists()[k];
    if (FreeBlock* b = list)
    {
        list = b->next;
        return b;
    }
    // The whole class size is allocated, since the block may later serve a bigger request of its
    // class: taken for 70 bytes, it has 128.
    const std::size_t classBytes = k * kClassSize;
    return ::operator new(classBytes);
}

void GiveBlock(void* block, std::size_t size) noexcept
{
    const std::size_t k = (size + kClassSize - 1) / kClassSize;
    if (!kReuseMemory || k >= kClasses)
    {
        ::operator delete(block);
        return;
    }
    FreeBlock*& list = FreeLists()[k];
    auto* b = static_cast<FreeBlock*>(block);
    // The link overwrites the block's first bytes, so its old contents must be finished with.
    b->next = list;
    list = b;
}

} // namespace pv
