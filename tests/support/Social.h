// Social.h: a social network for tests, scripted: who is logged in, what a log-in gives, the
// answers to graph queries and pictures by their query, and what it was asked (queries, shares,
// invitations, requests). Answers come at once, or, while `hold` is set, when the test releases
// them. While a UsingScriptedSocial lives, it is the installed social network; afterwards the
// null one is again.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/Services.h"

class ScriptedSocial : public SocialNetwork
{
  public:
    std::optional<AccessToken> token;          // logged in as, or nobody
    std::optional<AccessToken> logInAs;        // what a log-in gives; nothing: the player cancels it
    std::string logInError;                    // not empty: a log-in fails with it
    std::map<std::string, SocialResult> graph; // by query; others fail with "no answer in this test"
    SocialResult dialogResult{"", false, "{}"};

    struct Dialog
    {
        std::string kind; // share, invite, apprequests
        std::vector<std::string> fields;
    };
    std::vector<std::string> asked; // graph queries and pictures, in order
    std::vector<Dialog> dialogs;
    int logOuts = 0;

    bool hold = false;
    void Release(); // delivers the answers held so far

    // Logged in as this user with the read permissions.
    void LogIn(const std::string& userId);

    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialResult&)> done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     std::function<void(const SocialResult&)> done) override;
    void LogOut() override;
    std::optional<AccessToken> CurrentAccessToken() const override { return token; }
    void Graph(const std::string& query, std::function<void(const SocialResult&)> done) override;
    void Picture(const std::string& url, std::function<void(std::optional<std::string> png)> done) override;
    void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                   const std::string& pictureUrl, std::function<void(const SocialResult&)> done) override;
    void AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                   std::function<void(const SocialResult&)> done) override;
    void AppRequest(const std::string& message, const std::string& title,
                    std::function<void(const SocialResult&)> done) override;

  private:
    void Answer(std::function<void()> answer);
    std::vector<std::function<void()>> held;
};

struct UsingScriptedSocial
{
    UsingScriptedSocial();
    ~UsingScriptedSocial();
    UsingScriptedSocial(const UsingScriptedSocial&) = delete;
    UsingScriptedSocial& operator=(const UsingScriptedSocial&) = delete;
    ScriptedSocial& social;
};

// The bytes of a real 1 x 1 PNG.
std::string TinyPng();
