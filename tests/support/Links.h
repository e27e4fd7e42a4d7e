// Links.h: the links the game asks to open, recorded for a test. While one lives, the link
// service is a recorder; afterwards it is the null one again.
#pragma once

#include <string>
#include <vector>

#include "services/Services.h"

// A social network that refuses every request with the given error; tests derive from it to
// answer the one request they look at.
class RefusingSocialNetwork : public SocialNetwork
{
  public:
    explicit RefusingSocialNetwork(std::string why = "refused in this test") : error(std::move(why)) {}
    SocialResult Refused() const { return {error, false, ""}; }
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const SocialResult&)> done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>&,
                                     std::function<void(const SocialResult&)> done) override;
    void LogOut() override {}
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void Graph(const std::string&, std::function<void(const SocialResult&)> done) override;
    void Picture(const std::string&, std::function<void(std::optional<std::string>)> done) override;
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const SocialResult&)> done) override;
    void AppInvite(const std::string&, const std::string&,
                   std::function<void(const SocialResult&)> done) override;
    void AppRequest(const std::string&, const std::string&,
                    std::function<void(const SocialResult&)> done) override;
    std::string error;
};

struct RecordedLinks
{
    RecordedLinks();
    ~RecordedLinks();
    RecordedLinks(const RecordedLinks&) = delete;
    RecordedLinks& operator=(const RecordedLinks&) = delete;
    std::vector<std::string> opened;
};

// While one lives, the social network says this user is logged in and refuses everything else.
struct LoggedInAs
{
    explicit LoggedInAs(std::string userId);
    ~LoggedInAs();
    LoggedInAs(const LoggedInAs&) = delete;
    LoggedInAs& operator=(const LoggedInAs&) = delete;
};
