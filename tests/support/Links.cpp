/*
 * Replaces the link opener and the social network with test doubles through Services::Install, for
 * as long as a scoped object lives. RecordedLinks installs an opener that appends each URL to its
 * list; LoggedInAs installs a network that reports one user's access token and leaves every
 * request to RefusingSocialNetwork. Both destructors install an empty pointer instead of bringing
 * back an earlier service, so two objects of one kind should not overlap.
 */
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
    // Refers to the list inside RecordedLinks, whose destructor body replaces the recorder before
    // that list is destroyed.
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

class SignedIn : public RefusingSocialNetwork
{
  public:
    explicit SignedIn(std::string id) : userId(std::move(id)) {}
    std::optional<AccessToken> CurrentAccessToken() const override
    {
        // The token text follows from the id: user "42" gets "token-42".
        return AccessToken{userId, "token-" + userId, {"public_profile", "user_friends"}};
    }
    std::string userId;
};

} // namespace

void RefusingSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>&,
                                                     std::function<void(const SocialResult&)> done)
{
    // The callback runs before the request returns, so whatever it touches must be ready before
    // the call; an empty function would throw.
    done(Refused());
}

void RefusingSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>&,
                                                        std::function<void(const SocialResult&)> done)
{
    done(Refused());
}

void RefusingSocialNetwork::Graph(const std::string&, std::function<void(const SocialResult&)> done)
{
    done(Refused());
}

void RefusingSocialNetwork::Picture(const std::string&, std::function<void(std::optional<std::string>)> done)
{
    // A picture's callback takes no SocialResult, so a refusal arrives as no value.
    done(std::nullopt);
}

void RefusingSocialNetwork::ShareLink(const std::string&, const std::string&, const std::string&,
                                      const std::string&, std::function<void(const SocialResult&)> done)
{
    done(Refused());
}

void RefusingSocialNetwork::AppInvite(const std::string&, const std::string&,
                                      std::function<void(const SocialResult&)> done)
{
    done(Refused());
}

void RefusingSocialNetwork::AppRequest(const std::string&, const std::string&,
                                       std::function<void(const SocialResult&)> done)
{
    done(Refused());
}

LoggedInAs::LoggedInAs(std::string userId)
{
    Services::Install(std::make_unique<SignedIn>(std::move(userId)));
}

LoggedInAs::~LoggedInAs()
{
    Services::Install(std::unique_ptr<SocialNetwork>());
}
