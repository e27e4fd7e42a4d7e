// TapGuard.cpp: the one-second guard.
#include "meta/TapGuard.h"

#include "platform/Component.h"
#include "platform/Routine.h"

using namespace pv;

namespace
{
// The flag is the owner's field; the routine stops with the owner's object.
Routine ClearAfterASecond(bool& clicking)
{
    co_await WaitSeconds(1.0);
    clicking = false;
}
} // namespace

bool AcceptTap(Component& owner, bool& clicking)
{
    if (clicking) return false;
    clicking = true;
    owner.StartCoroutine(ClearAfterASecond(clicking));
    return true;
}
