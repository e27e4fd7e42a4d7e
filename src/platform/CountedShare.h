// CountedShare.h: one share of a counter of things in progress that a routine waits on (pieces
// clearing, falling, flying). Making a share raises the counter; the share lowers it again
// exactly once, when it is released or destroyed with whatever holds it: an animation however it
// ends (completed, stopped, or its object removed), a routine's frame however the routine ends
// (finished or stopped). A counter whose owner has been removed is left alone.
//
//   Tweens::ScaleTo(piece, Vector3::zero(), 0.2f).Hold(CountedShare(board, board->destroyingItems));
//   CountedShare running(this, matching); ...; running.Release();
#pragma once

#include "platform/GameObject.h"

namespace pv
{

class Component;

class CountedShare
{
  public:
    CountedShare() = default;
    // counter is a field of owner; a null owner counts nothing.
    CountedShare(const Component* owner, int& counter);
    CountedShare(CountedShare&& o) noexcept : counter(o.counter), alive(std::move(o.alive))
    {
        o.counter = nullptr;
    }
    CountedShare& operator=(CountedShare&& o) noexcept
    {
        if (this != &o)
        {
            Release();
            counter = o.counter;
            alive = std::move(o.alive);
            o.counter = nullptr;
        }
        return *this;
    }
    CountedShare(const CountedShare&) = delete;
    CountedShare& operator=(const CountedShare&) = delete;
    ~CountedShare() { Release(); }

    // Lowers the counter now; later releases do nothing.
    void Release()
    {
        if (!counter) return;
        if (!alive.expired()) --*counter;
        counter = nullptr;
        alive.reset();
    }
    bool Held() const { return counter != nullptr; }

  private:
    int* counter = nullptr;
    LifeToken alive;
};

} // namespace pv
