/*
 * Stands in for the social network by answering each request from values a test has set
 * beforehand. Requests note what was asked where a test may want to check it, then pass a closure
 * to one gate, which runs it at once or queues it while hold is set. Log-ins change the token
 * inside that closure, so a held log-in leaves the player as they were until it is released. The
 * guard object installs the network and takes it out again.
 */
#include "support/Social.h"

#include <memory>

namespace
{

ScriptedSocial& Installed()
{
    auto network = std::make_unique<ScriptedSocial>();
    ScriptedSocial& ref = *network;
    // Ownership moves to Services here, so the reference is taken first; it stays valid only while
    // this network remains installed.
    Services::Install(std::move(network));
    return ref;
}

} // namespace

UsingScriptedSocial::UsingScriptedSocial() : social(Installed()) {}

UsingScriptedSocial::~UsingScriptedSocial()
{
    Services::Install(std::unique_ptr<SocialNetwork>());
}

void ScriptedSocial::Answer(std::function<void()> answer)
{
    if (hold)
        held.push_back(std::move(answer));
    else
        answer();
}

void ScriptedSocial::Release()
{
    // The queue is moved out before it runs, because an answer may make a new request: with hold
    // still set, that one is pushed onto held and waits for the next release instead of growing
    // the vector being looped over.
    auto now = std::move(held);
    held.clear();
    for (auto& answer : now) answer();
}

void ScriptedSocial::LogIn(const std::string& userId)
{
    token = AccessToken{userId, "tok-" + userId, {"public_profile", "user_friends"}};
}

void ScriptedSocial::LogInWithReadPermissions(const std::vector<std::string>&,
                                              std::function<void(const SocialResult&)> done)
{
    Answer(
        [this, done]
        {
            // The settings are read when the answer is delivered, so a test may change them while
            // it is held. An error wins over logInAs, and with neither set the log-in counts as
            // cancelled.
            if (!logInError.empty())
                done({logInError, false, ""});
            else if (!logInAs)
                done({"", true, "{\"cancelled\": true}"});
            else
            {
                token = logInAs;
                done({"", false, "{\"user_id\": \"" + token->userId + "\"}"});
            }
        });
}

void ScriptedSocial::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                 std::function<void(const SocialResult&)> done)
{
    Answer(
        [this, permissions, done]
        {
            if (!token) return done({"not logged in", false, ""});
            // Permissions are appended without a check for duplicates, so asking twice for the
            // same one lists it twice.
            token->permissions.insert(token->permissions.end(), permissions.begin(), permissions.end());
            done({"", false, "{}"});
        });
}

void ScriptedSocial::LogOut()
{
    ++logOuts;
    token.reset();
}

void ScriptedSocial::Graph(const std::string& query, std::function<void(const SocialResult&)> done)
{
    asked.push_back(query);
    const auto it = graph.find(query);
    // The result is copied at the time of asking, unlike the dialogs' answers, which read
    // dialogResult on delivery; changing graph later does not alter a held answer.
    const SocialResult result =
        it != graph.end() ? it->second : SocialResult{"no answer in this test", false, ""};
    Answer([done, result] { done(result); });
}

void ScriptedSocial::Picture(const std::string& url, std::function<void(std::optional<std::string>)> done)
{
    asked.push_back(url);
    const auto it = graph.find(url);
    std::optional<std::string> png;
    // Pictures share the graph map, keyed by URL, with the image bytes in rawResult; an unknown
    // URL or an entry with an error gives nullopt.
    if (it != graph.end() && it->second.error.empty()) png = it->second.rawResult;
    Answer([done, png] { done(png); });
}

void ScriptedSocial::ShareLink(const std::string& contentUrl, const std::string& title,
                               const std::string& description, const std::string& pictureUrl,
                               std::function<void(const SocialResult&)> done)
{
    dialogs.push_back({"share", {contentUrl, title, description, pictureUrl}});
    Answer([this, done] { done(dialogResult); });
}

void ScriptedSocial::AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                               std::function<void(const SocialResult&)> done)
{
    dialogs.push_back({"invite", {appLinkUrl, previewImageUrl}});
    Answer([this, done] { done(dialogResult); });
}

void ScriptedSocial::AppRequest(const std::string& message, const std::string& title,
                                std::function<void(const SocialResult&)> done)
{
    dialogs.push_back({"apprequests", {message, title}});
    Answer([this, done] { done(dialogResult); });
}

std::string TinyPng()
{
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92,
        0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}
