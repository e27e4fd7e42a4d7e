// LoggedInUser.h: who is logged in to the social network, as the score upload asks it. The social
// features fill the hook with the current access token's user id when they land; until then the
// hook is empty and nobody is logged in, so nothing is uploaded. Look next: WWWServer.h.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct LoggedInUser
{
    // The user id of the current access token, or nothing when the player is not logged in.
    static inline std::function<std::optional<std::string>()> UserId;

    static std::optional<std::string> Current() { return UserId ? UserId() : std::nullopt; }
};
