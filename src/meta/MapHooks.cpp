// MapHooks.cpp: the one installed set.
#include "meta/MapHooks.h"

MapHooks& MapHooks::Installed()
{
    static MapHooks hooks;
    return hooks;
}
