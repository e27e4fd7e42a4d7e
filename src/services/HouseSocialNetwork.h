// HouseSocialNetwork.h: the social network the game brings along, for a machine without one. It
// speaks to our own graph service (tools/graph-service/) over the engine's HTTP: the log-in,
// which issues the access token, the graph paths, the players' pictures, and the share, invite
// and game request dialogs, which the service records. Its own sheets (HouseSocialScreens.h) ask
// which player is playing and confirm each dialog before it goes out; a failure is shown on the
// sheet in plain words, and nothing the player had is lost by it.
//
// The session (user id, token, permissions) is kept in the settings store under
// "house_social_session", so a restart stays logged in; a token the service no longer accepts
// ends it. The service's address and the players the log-in sheet offers are settings, read once
// from assets/Tuning/social.json. Everything arrives on the main thread, between frames; the
// requests run on a layer of its own ("HouseSocial"), kept across scenes, where its sheets open.
// The token is never logged.
// Look next: Services.h for the interface, tools/graph-service/README.md for the service.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "services/Services.h"

class HouseSocialLayer;
class HouseSocialSheet;

struct HouseSocialSettings
{
    std::string graphURL = "http://127.0.0.1:8090";            // the graph service, without a trailing "/"
    std::vector<std::string> players = {"Ada", "Bram", "Gus"}; // first names or ids the log-in sheet offers
};

class HouseSocialNetwork : public SocialNetwork
{
  public:
    using Settings = HouseSocialSettings;

    // With the settings of assets/Tuning/social.json, read at the first request.
    HouseSocialNetwork();
    explicit HouseSocialNetwork(Settings settings);
    ~HouseSocialNetwork() override;
    HouseSocialNetwork(const HouseSocialNetwork&) = delete;
    HouseSocialNetwork& operator=(const HouseSocialNetwork&) = delete;

    Settings settings;
    // Reads settings from a JSON text (comments allowed); values it lacks keep what they had;
    // false, and a log line, when the text is unreadable.
    static bool ReadSettings(const std::string& text, Settings& into);
    // The settings file as read at the first call (a missing or unreadable file is logged once).
    static const Settings& StoredSettings();

    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialResult&)> done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     std::function<void(const SocialResult&)> done) override;
    void LogOut() override;
    std::optional<AccessToken> CurrentAccessToken() const override;
    void Graph(const std::string& query, std::function<void(const SocialResult&)> done) override;
    void Picture(const std::string& url, std::function<void(std::optional<std::string> png)> done) override;
    void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                   const std::string& pictureUrl, std::function<void(const SocialResult&)> done) override;
    void AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                   std::function<void(const SocialResult&)> done) override;
    void AppRequest(const std::string& message, const std::string& title,
                    std::function<void(const SocialResult&)> done) override;

    static constexpr const char* kLayerName = "HouseSocial";

    // What a failed request tells the player ("the social network cannot be reached"); the
    // refusal's own message when the service gave one. A refusal of the token ends the session.
    std::string Failure(const std::string& error, const std::string& body);

  private:
    // The settings file's values, the first time they are needed.
    void ReadStoredSettings();
    bool fromFile = false;
    HouseSocialLayer& Layer();
    HouseSocialSheet* OpenSheet(const std::string& sheet, const std::string& title, const std::string& text);
    // Asks before a dialog goes out, then sends it (its path and query, without the token).
    void Dialog(const std::string& title, const std::string& text, const std::string& send,
                const std::string& pathAndQuery, std::function<void(const SocialResult&)> done);
    // Sends the log-in for a player with these permissions and reports on the sheet.
    void LogIn(const std::string& who, const std::vector<std::string>& permissions,
               pv::Handle<HouseSocialSheet> sheet, std::function<void(const SocialResult&)> done);
    void Remember(const AccessToken& token);
    void Forget();

    pv::Handle<HouseSocialLayer> layer;
    std::shared_ptr<int> alive = std::make_shared<int>(); // for the requests still on their way
};
