// Services.h: the platform services this machine may lack, each behind one narrow interface:
// the in-app store, the social network, the score server's upload and opening an external link
// (the advert network has its own, AdvertNetwork.h, owned by the advert manager). The app
// installs the real service or our own stand-in at start; until it does, and in tests that
// install nothing, each is a null service that refuses plainly: it logs once which service is
// absent, and every request it gets ends in a failure the caller handles as the game would.
// Everything arrives on the main thread, between frames.
// Look next: NullServices.cpp; app/Game.cpp installs the services the game ships with.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- the in-app store ---------------------------------------------------------------------------

enum class PurchaseOutcome
{
    Purchased,
    Cancelled,
    Failed,
};

struct PurchaseResult
{
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string productId;
    std::string message; // why it failed; empty otherwise
};

class InAppStore
{
  public:
    virtual ~InAppStore() = default;
    // Registers the consumable products (each consumed when its purchase completes); done runs
    // once, later, with an empty text when the store is ready, or with the name of the reason it
    // cannot be ("PurchasingUnavailable", "NoProductsAvailable", ...).
    virtual void Initialize(const std::vector<std::string>& productIds,
                            std::function<void(const std::string& failure)> done) = 0;
    virtual bool IsInitialized() const = 0;
    // Whether a registered product can be bought now; false for an unknown one.
    virtual bool IsAvailable(const std::string& productId) const = 0;
    // Starts a purchase; done runs once, later, with the outcome.
    virtual void BuyProductID(const std::string& productId, std::function<void(const PurchaseResult&)> done) = 0;
};

// ---- the social network -------------------------------------------------------------------------

struct AccessToken
{
    std::string userId;
    std::string tokenString;
    std::vector<std::string> permissions;
};

// The answer to a request of the social network: an error text, a cancellation, or the raw
// result (a JSON text).
struct SocialResult
{
    std::string error;
    bool cancelled = false;
    std::string rawResult;
};

class SocialNetwork
{
  public:
    virtual ~SocialNetwork() = default;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialResult&)> done) = 0;
    virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                             std::function<void(const SocialResult&)> done) = 0;
    virtual void LogOut() = 0;
    // The current access token, or nothing when nobody is logged in.
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // A graph query, "/me?fields=..." and the like.
    virtual void Graph(const std::string& query, std::function<void(const SocialResult&)> done) = 0;
    // Downloads a picture (an address a graph answer gave); done gets the image bytes, or nothing.
    virtual void Picture(const std::string& url, std::function<void(std::optional<std::string> png)> done) = 0;
    virtual void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                           const std::string& pictureUrl, std::function<void(const SocialResult&)> done) = 0;
    virtual void AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                           std::function<void(const SocialResult&)> done) = 0;
    virtual void AppRequest(const std::string& message, const std::string& title,
                            std::function<void(const SocialResult&)> done) = 0;
};

// ---- the score server's upload ------------------------------------------------------------------

class ScoreUpload
{
  public:
    virtual ~ScoreUpload() = default;
    // Sends the stored best of a level for the logged-in player; nothing when nobody is.
    virtual void UploadStoredBest(int level) = 0;
};

// ---- external links -----------------------------------------------------------------------------

class LinkOpener
{
  public:
    virtual ~LinkOpener() = default;
    // Opens a web address (http or https only) outside the game.
    virtual void Open(const std::string& url) = 0;
};

// ---- the locator --------------------------------------------------------------------------------

struct Services
{
    static InAppStore& Store();
    static SocialNetwork& Social();
    static ScoreUpload& Scores();
    static LinkOpener& Links();

    static void Install(std::unique_ptr<InAppStore> store);
    static void Install(std::unique_ptr<SocialNetwork> social);
    static void Install(std::unique_ptr<ScoreUpload> scores);
    static void Install(std::unique_ptr<LinkOpener> links);
    // Back to the null services (tests).
    static void Reset();
    // Logs one line for each service that is still the null one.
    static void ReportAbsent();
    // The social network is the null one: its failures reach the player only if the caller
    // shows them (an installed network shows its own).
    static bool SocialAbsent();

    // The user id of the current access token, or nothing when the player is not logged in.
    static std::optional<std::string> LoggedInUser();
};
