#include "support/Links.h"

#include <functional>
#include <memory>
#include <optional>

#include "services/Services.h"

namespace
{

class Recorder : public LinkOpener
{
  public:
    explicit Recorder(std::vector<std::string>& into_) : into(into_) {}
    void Open(const std::string& url) override { into.push_back(url); }
    std::vector<std::string>& into;
};

} // namespace

RecordedLinks::RecordedLinks()
{
    Services::Install(std::make_unique<Recorder>(opened));
}

RecordedLinks::~RecordedLinks()
{
    Services::Install(std::unique_ptr<LinkOpener>());
}

namespace
{

class SignedIn : public SocialNetwork
{
  public:
    explicit SignedIn(std::string id) : userId(std::move(id)) {}
    static SocialResult Refused() { return {"refused in this test", false, ""}; }
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const SocialResult&)> done) override
    {
        done(Refused());
    }
    void LogInWithPublishPermissions(const std::vector<std::string>&,
                                     std::function<void(const SocialResult&)> done) override
    {
        done(Refused());
    }
    void LogOut() override {}
    std::optional<AccessToken> CurrentAccessToken() const override
    {
        return AccessToken{userId, "token-" + userId, {"public_profile", "user_friends"}};
    }
    void Graph(const std::string&, std::function<void(const SocialResult&)> done) override { done(Refused()); }
    void Picture(const std::string&, std::function<void(std::optional<std::string>)> done) override
    {
        done(std::nullopt);
    }
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const SocialResult&)> done) override
    {
        done(Refused());
    }
    void AppInvite(const std::string&, const std::string&, std::function<void(const SocialResult&)> done) override
    {
        done(Refused());
    }
    void AppRequest(const std::string&, const std::string&, std::function<void(const SocialResult&)> done) override
    {
        done(Refused());
    }
    std::string userId;
};

} // namespace

LoggedInAs::LoggedInAs(std::string userId)
{
    Services::Install(std::make_unique<SignedIn>(std::move(userId)));
}

LoggedInAs::~LoggedInAs()
{
    Services::Install(std::unique_ptr<SocialNetwork>());
}
