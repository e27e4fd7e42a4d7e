// FBGraph.cpp: the graph queries and their callbacks.
#include "meta/FBGraph.h"

#include <nlohmann/json.hpp>

#include "meta/FBController.h"
#include "meta/FBLeaderboardUI.h"
#include "meta/GraphUtil.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "services/Services.h"

using namespace pv;
using nlohmann::json;

// Sends the profile, friends and picture queries and puts the replies into FBController.
// GetPlayerInfo leads to PlayerInfoCallback, which takes the name and then reuses a registered
// picture or fetches one, ending in PlayerPictureCallback. A friends reply fills the cache and
// starts the panel's ranking, or makes the panel show that friends are unreachable. Pictures are
// registered under PictureKey, so one already loaded is not requested again. The pending flags go
// up when a picture is asked for and come down whether it arrives or fails.
bool FBGraph::playerInfoPending = false;
bool FBGraph::friendPicturePending = false;

namespace
{

const char* const kFields = "fields=id,first_name,name,picture.width(128).height(128)";

std::string TextOf(const json& doc, const char* key)
{
    auto it = doc.find(key);
    // A missing key or a value that is not a string gives an empty string, so callers test only
    // for emptiness.
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void PlayerPictureCallback(const std::string& key, const std::optional<std::string>& png)
{
    // Lowered before the picture is examined, so a failure ends the wait too; playerTexture then
    // keeps its earlier value.
    FBGraph::playerInfoPending = false;
    if (png && Pictures::RegisterPng(key, *png))
        FBController::playerTexture = key;
    else
        Log::Write("PlayerPictureCallback: No Texture returned");
}

void PlayerInfoCallback(const SocialResult& result)
{
    // With exceptions turned off, unreadable text gives a discarded value, which fails the
    // is_object test below.
    const json doc = json::parse(result.rawResult, nullptr, false);
    if (!result.error.empty() || !doc.is_object())
    {
        FBGraph::playerInfoPending = false;
        Log::Write(result.error.empty() ? "the player's profile cannot be read" : result.error);
        return;
    }
    if (const std::string name = TextOf(doc, "first_name"); !name.empty()) FBController::playerName = name;
    std::string url;
    // The address lies at picture.data.url, and each level is checked to be an object before going
    // deeper; otherwise url stays empty.
    if (auto picture = doc.find("picture"); picture != doc.end() && picture->is_object())
        if (auto data = picture->find("data"); data != picture->end() && data->is_object())
            url = TextOf(*data, "url");
    std::string id = TextOf(doc, "id");
    // The picture's key is built from the id, so a profile without one falls back to the logged-in
    // user's.
    if (id.empty())
        if (auto user = Services::LoggedInUser()) id = *user;
    if (url.empty() || id.empty())
    {
        // Takes the common failure path, which lowers the flag and logs the missing picture.
        PlayerPictureCallback({}, std::nullopt);
        return;
    }
    const std::string key = FBGraph::PictureKey(id);
    if (Pictures::RegisteredPng(key))
    {
        FBGraph::playerInfoPending = false;
        FBController::playerTexture = key;
        return;
    }
    Services::Social().Picture(url,
                               [key](std::optional<std::string> png) { PlayerPictureCallback(key, png); });
}

void FriendsCallback(const SocialResult& result)
{
    const json doc = json::parse(result.rawResult, nullptr, false);
    // contains must come first, since indexing a const json with a missing key is undefined. The
    // pointer refers into doc and is valid only as long as doc is.
    const json* data =
        doc.is_object() && doc.contains("data") && doc["data"].is_array() ? &doc["data"] : nullptr;
    if (!result.error.empty() || !data)
    {
        Log::Write(result.error.empty() ? "the friends list cannot be read" : result.error);
        if (FBLeaderboardUI* panel = FBLeaderboardUI::instance) panel->ShowFriendsUnreachable();
        return;
    }
    std::vector<FBController::FriendRecord> arrived;
    for (const json& entry : *data)
    {
        // One bad entry is skipped without losing the rest of the list.
        if (!entry.is_object() || TextOf(entry, "id").empty()) continue;
        FBController::FriendRecord record;
        // Only string values are copied, so the nested picture object does not reach the record.
        for (const auto& [key, value] : entry.items())
            if (value.is_string()) record[key] = value.get<std::string>();
        arrived.push_back(std::move(record));
    }
    // A list already there grows by the new one; an empty one is replaced.
    if (!FBController::friends.empty())
        FBController::friends.insert(FBController::friends.end(), arrived.begin(), arrived.end());
    else
        FBController::friends = std::move(arrived);
    if (auto user = Services::LoggedInUser()) FBController::friendsOf = *user;
    // Comes last, so that the ranking starts with the new list and its owner already in the cache.
    if (FBLeaderboardUI* panel = FBLeaderboardUI::instance) panel->StartRanking();
}

} // namespace

std::string FBGraph::PictureKey(const std::string& fbID)
{
    return "Social/Players/" + fbID;
}

void FBGraph::GetPlayerInfo()
{
    playerInfoPending = true;
    Services::Social().Graph(std::string("/me?") + kFields, PlayerInfoCallback);
}

void FBGraph::GetFriends()
{
    Services::Social().Graph(std::string("/me/friends?") + kFields + "&limit=100", FriendsCallback);
}

void FBGraph::GetFriendPicture(const std::string& fbID)
{
    friendPicturePending = true;
    // Emptied first, so a failed request does not leave the previous friend's picture to be taken
    // for this one.
    FBController::friendTexture.clear();
    const std::string key = PictureKey(fbID);
    // A picture already registered completes within this call, so the flag is down again when it
    // returns.
    if (Pictures::RegisteredPng(key))
    {
        FBController::friendTexture = key;
        friendPicturePending = false;
        return;
    }
    Services::Social().Graph(GraphUtil::GetPictureQuery(fbID, 128, 128),
                             [key](const SocialResult& result)
                             {
                                 friendPicturePending = false;
                                 // Here rawResult is taken as the PNG data itself, where the
                                 // profile and friends replies are parsed as JSON.
                                 if (result.error.empty() && Pictures::RegisterPng(key, result.rawResult))
                                     FBController::friendTexture = key;
                                 else
                                     Log::Write("FriendPictureCallback: No Texture returned");
                             });
}
