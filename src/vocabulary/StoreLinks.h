// StoreLinks.h: the store addresses the game opens: the publisher's developer page (the start
// screen's "more") and the game's own product page (rating, sharing). They are settings, read
// once from assets/Tuning/links.json. Look next: Configure.h for the tuning record.
#pragma once

#include <string>

struct StoreLinks
{
    // The developer page with the query key "id" set to the publisher's account name.
    static std::string DeveloperPage();
    static std::string GamePage();
    // The picture a shared result or an invitation shows.
    static std::string SharePicture();
    // Reads the links from a JSON text (comments allowed); false, and a log line, when unreadable.
    static bool Read(const std::string& text);
};
