// NullServices.cpp: the locator of the platform services and the null ones it starts with. A null
// service answers every request with a failure that names what is missing, so the game shows the
// player why nothing happened instead of doing nothing.
#include <string>

#include "platform/Log.h"
#include "services/Services.h"

using namespace pv;

namespace
{

// Every request is answered inside the call itself, before it returns, so a caller must have its
// own state ready before it asks. An empty callback is skipped.
class NullStore : public InAppStore
{
  public:
    void Initialize(const std::vector<std::string>&, std::function<void(const std::string&)> done) override
    {
        if (done) done("PurchasingUnavailable");
    }
    // Stays false even after Initialize has run, since that call only reports a failure.
    bool IsInitialized() const override { return false; }
    bool IsAvailable(const std::string&) const override { return false; }
    void BuyProductID(const std::string& productId, std::function<void(const PurchaseResult&)> done) override
    {
        // The product id goes back with the failure, so the caller can tell which purchase it
        // belongs to.
        if (done) done({PurchaseOutcome::Failed, productId, "there is no store on this device"});
    }
};

class NullSocial : public SocialNetwork
{
  public:
    // The fields are error, cancelled and rawResult in that order: the error text is set and
    // cancelled is false, so callers see a failure and not a player who backed out.
    static SocialResult Absent() { return {"the social network cannot be reached", false, ""}; }
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
    void LogInWithPublishPermissions(const std::vector<std::string>&,
                                     std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
    void LogOut() override {}
    // Having no token is what makes LoggedInUser return nothing and ServerScoreUpload stop before
    // it sends a request.
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void Graph(const std::string&, std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
    void Picture(const std::string&, std::function<void(std::optional<std::string>)> done) override
    {
        // This callback has no error text to fill; the missing image is the whole failure.
        if (done) done(std::nullopt);
    }
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
    void AppInvite(const std::string&, const std::string&, std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
    void AppRequest(const std::string&, const std::string&, std::function<void(const SocialResult&)> done) override
    {
        if (done) done(Absent());
    }
};

class NullScores : public ScoreUpload
{
  public:
    void UploadStoredBest(int) override {}
};

class NullLinks : public LinkOpener
{
  public:
    void Open(const std::string& url) override { Log::Write("open url " + url); }
};

// Each pointer starts with a null service and Install never stores an empty one, which is why the
// accessors dereference without a check.
struct Installed
{
    std::unique_ptr<InAppStore> store = std::make_unique<NullStore>();
    std::unique_ptr<SocialNetwork> social = std::make_unique<NullSocial>();
    std::unique_ptr<ScoreUpload> scores = std::make_unique<NullScores>();
    std::unique_ptr<LinkOpener> links = std::make_unique<NullLinks>();
};

// Built at the first call, so code that runs during static initialisation can already ask for a
// service.
Installed& Current()
{
    static Installed installed;
    return installed;
}

// Null has to be named by the caller, while Service is deduced. The cast gives a null pointer for
// any other implementation.
template <class Null, class Service>
bool IsNull(const std::unique_ptr<Service>& service)
{
    return dynamic_cast<const Null*>(service.get()) != nullptr;
}

} // namespace

// The reference lasts only until the next Install or Reset replaces that service, so fetch it anew
// instead of keeping it.
InAppStore& Services::Store() { return *Current().store; }
SocialNetwork& Services::Social() { return *Current().social; }
ScoreUpload& Services::Scores() { return *Current().scores; }
LinkOpener& Services::Links() { return *Current().links; }

void Services::Install(std::unique_ptr<InAppStore> store)
{
    // An empty pointer brings the null service back. The assignment destroys the previous store,
    // so references to it end here.
    Current().store = store ? std::move(store) : std::make_unique<NullStore>();
}

void Services::Install(std::unique_ptr<SocialNetwork> social)
{
    Current().social = social ? std::move(social) : std::make_unique<NullSocial>();
}

void Services::Install(std::unique_ptr<ScoreUpload> scores)
{
    Current().scores = scores ? std::move(scores) : std::make_unique<NullScores>();
}

void Services::Install(std::unique_ptr<LinkOpener> links)
{
    Current().links = links ? std::move(links) : std::make_unique<NullLinks>();
}

void Services::Reset()
{
    // Moves a fresh set over the old one, which destroys all four services installed so far.
    Current() = Installed();
}

void Services::ReportAbsent()
{
    const Installed& s = Current();
    if (IsNull<NullStore>(s.store)) Log::Write("no in-app store: coin packs cannot be bought");
    if (IsNull<NullSocial>(s.social)) Log::Write("no social network: nobody can log in");
    if (IsNull<NullScores>(s.scores)) Log::Write("no score server: won levels are not uploaded");
    if (IsNull<NullLinks>(s.links)) Log::Write("no link opener: links are only logged");
}

bool Services::SocialAbsent()
{
    return IsNull<NullSocial>(Current().social);
}

std::optional<std::string> Services::LoggedInUser()
{
    // Goes through whichever network is installed; the id is copied out before the token ends with
    // this statement.
    if (auto token = Social().CurrentAccessToken()) return token->userId;
    return std::nullopt;
}
