// FBRequest.h: a game request to the friends who play, from the map's challenge button.
// Look next: services/Services.h.
#pragma once

struct FBRequest
{
    static void RequestChallenge();
};
