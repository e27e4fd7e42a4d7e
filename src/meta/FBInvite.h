// FBInvite.h: inviting friends to the game, from the map's invite button: the game's store page
// and the share picture. Look next: services/Services.h.
#pragma once

struct FBInvite
{
    static void AppInvite();
};
