// StoreLinks.cpp: reading the store addresses.
#include "vocabulary/StoreLinks.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"

namespace
{
struct Links
{
    // Stays true even when the file is missing, so it is tried once per process.
    bool read = false;
    std::string developerPage, developerAccount, gamePage, sharePicture;
};

Links& Current()
{
    static Links links;
    if (!links.read)
    {
        // Must be set before Read runs: Read calls Current() again, and with the flag still false
        // the two would call each other without end.
        links.read = true;
        const std::string path = pv::Pictures::AssetsDir() + "/Tuning/links.json";
        if (auto text = pv::ReadWholeFile(path)) StoreLinks::Read(*text);
        else pv::Log::Write("missing store links " + path);
    }
    return links;
}
} // namespace

// Lays the text over the links already held: a key it has replaces the value, an absent key keeps
// the old one.
bool StoreLinks::Read(const std::string& text)
{
    Links& links = Current();
    // Exceptions are off: a syntax error gives a discarded value, which the is_object test refuses
    // just as it refuses an array.
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object())
    {
        pv::Log::Write("unreadable store links");
        return false;
    }
    links.developerPage = doc.value("developerPage", links.developerPage);
    links.developerAccount = doc.value("developerAccount", links.developerAccount);
    links.gamePage = doc.value("gamePage", links.gamePage);
    links.sharePicture = doc.value("sharePicture", links.sharePicture);
    return true;
}

std::string StoreLinks::DeveloperPage()
{
    const Links& links = Current();
    return links.developerPage + "?id=" + links.developerAccount;
}

std::string StoreLinks::GamePage() { return Current().gamePage; }
std::string StoreLinks::SharePicture() { return Current().sharePicture; }
