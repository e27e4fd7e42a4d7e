// HouseSocialNetwork.cpp: the stand-in social network: its settings, its session in the settings
// store, its requests to the graph service and its sheets.
#include "services/HouseSocialNetwork.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "services/HouseSocialScreens.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;
using nlohmann::json;

// The layer the sheets open on; the requests run on it, so a scene change does not stop them.
class HouseSocialLayer : public Component
{
  public:
    PopupOpener* opener = nullptr;
    // OpenSheet looks here before it opens another, which keeps one sheet up at a time.
    Handle<HouseSocialSheet> sheet; // the sheet open now, if any
};

namespace
{

// Above the game and its adverts.
constexpr int kLayerOrder = (1 << 20) + 2;
// ReadSession refuses a session whose token is longer than this.
constexpr size_t kLongestToken = 512;

// The parameters are taken by value, so the coroutine keeps its own address and callback while the
// request is under way, whatever happens to the caller's.
Routine Ask(std::string url, std::weak_ptr<void> asker, std::function<void(const WebRequest&)> then)
{
    WebRequest www = Http::Get(url);
    co_await www;
    // When the network that asked has gone, the answer is dropped, because the callbacks may use
    // that network.
    if (!asker.expired()) then(www);
}

bool Visible(const std::string& text, size_t longest)
{
    if (text.empty() || text.size() > longest) return false;
    // Only the characters from "!" to "~" pass. Bytes above the ASCII range fail whether char is
    // signed or not: signed they are negative and fail the first test, unsigned they fail the
    // second.
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// A user id the score server and the game's answers can carry: no "_" and no blanks.
bool UsableId(const std::string& id)
{
    // "anna" is usable; "anna_2", an empty id and one of more than 64 characters are not.
    return Visible(id, 64) && id.find('_') == std::string::npos;
}

std::string Join(const std::vector<std::string>& parts, const char* between)
{
    std::string out;
    // The separator goes before every part but the first, so "a" and "b" with a comma give "a,b",
    // and an empty list gives an empty text.
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? between : "") + parts[k];
    return out;
}

// Both the stored session and the service's answer to a log-in are read here, so the two pass the
// same checks and use the same keys. Unparseable text arrives as a discarded value and is refused
// by the first test.
std::optional<AccessToken> ReadSession(const json& doc)
{
    if (!doc.is_object()) return std::nullopt;
    const auto text = [&](const char* key)
    {
        auto it = doc.find(key);
        // A missing key or one of another kind reads as empty text, which the id and token checks
        // below then refuse.
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AccessToken token{text("user_id"), text("access_token"), {}};
    if (!UsableId(token.userId) || !Visible(token.tokenString, kLongestToken)) return std::nullopt;
    // The permissions are optional: without a list the session still counts, and entries that are
    // not text are skipped.
    if (auto it = doc.find("permissions"); it != doc.end() && it->is_array())
        for (const json& p : *it)
            if (p.is_string()) token.permissions.push_back(p.get<std::string>());
    return token;
}

SocialResult Cancelled()
{
    // No error and the cancelled flag set. The body has the form SaysCancelled recognises, so a
    // cancel on the sheet and one reported by the service look alike to the caller.
    return {"", true, R"({"cancelled": true})"};
}

bool SaysCancelled(const std::string& body)
{
    const json doc = json::parse(body, nullptr, false);
    // Text that is not a JSON object, or an object without the key, counts as not cancelled.
    return doc.is_object() && doc.value("cancelled", false) == true;
}

// A message from the service, made fit to show: one line, not too long.
std::string Shown(std::string text)
{
    // Line breaks and other control characters become blanks. The cast matters where char is
    // signed: without it the bytes of accented letters would be negative and be blanked as well.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    // The text ends without a full stop because the sheets add their own after it.
    return text;
}

} // namespace

// ---- settings ------------------------------------------------------------------------------

HouseSocialNetwork::HouseSocialNetwork() : fromFile(true)
{
    HouseSocialScreens::RegisterTemplates();
}

void HouseSocialNetwork::ReadStoredSettings()
{
    if (!fromFile) return;
    // Cleared before the read, so the file's settings are copied in once and later changes to this
    // object's settings are not overwritten.
    fromFile = false;
    settings = StoredSettings();
}

HouseSocialNetwork::HouseSocialNetwork(Settings settings_) : settings(std::move(settings_))
{
    HouseSocialScreens::RegisterTemplates();
}

HouseSocialNetwork::~HouseSocialNetwork()
{
    // The layer is kept across scenes, so it is removed here; without a running engine there is
    // nothing left to remove it from.
    if (GameObject* l = layer ? layer->gameObject : nullptr; l && Engine::HasCurrent()) Destroy(l);
}

bool HouseSocialNetwork::ReadSettings(const std::string& text, Settings& into)
{
    const json doc = json::parse(text, nullptr, false, true);
    if (!doc.is_object())
    {
        Log::Write("unreadable social network settings");
        return false;
    }
    // Keys that are missing or of another kind leave into as it was, and the result is still true.
    if (auto it = doc.find("graphURL"); it != doc.end() && it->is_string())
    {
        // The slashes at the end go because the paths appended later begin with one: "host/" and
        // "/login" would otherwise give "host//login".
        into.graphURL = it->get<std::string>();
        while (!into.graphURL.empty() && into.graphURL.back() == '/') into.graphURL.pop_back();
    }
    if (auto it = doc.find("players"); it != doc.end() && it->is_array())
    {
        // A list in the file replaces the names already there instead of adding to them. Names
        // that are empty, longer than 32 characters or contain blanks are skipped.
        into.players.clear();
        for (const json& p : *it)
            if (p.is_string() && Visible(p.get<std::string>(), 32))
                into.players.push_back(p.get<std::string>());
    }
    return true;
}

const HouseSocialNetwork::Settings& HouseSocialNetwork::StoredSettings()
{
    // Shared by every network in the process that takes its settings from the file, so the file is
    // read once and changes to it show up only in the next run.
    static Settings settings;
    static bool read = false;
    if (!read)
    {
        // Set before the read, so a missing or unreadable file is logged once and not tried again.
        read = true;
        const std::string path = Pictures::AssetsDir() + "/Tuning/social.json";
        if (auto text = ReadWholeFile(path))
            ReadSettings(*text, settings);
        else
            Log::Write("missing social network settings " + path);
    }
    return settings;
}

// ---- the session ---------------------------------------------------------------------------

std::optional<AccessToken> HouseSocialNetwork::CurrentAccessToken() const
{
    // Without a running engine nobody counts as logged in, and the settings store is not asked.
    if (!Engine::HasCurrent() || !PlayerPrefs::HasKey(SettingsKeys::house_social_session))
        return std::nullopt;
    // Nothing is cached: the stored text is read and checked on each call, so Remember and Forget
    // take effect at once. A damaged entry reads as not logged in.
    return ReadSession(
        json::parse(PlayerPrefs::GetString(SettingsKeys::house_social_session), nullptr, false));
}

void HouseSocialNetwork::Remember(const AccessToken& token)
{
    // These are the keys ReadSession looks for; a change to one has to be made in both places.
    const json doc = {
        {"user_id", token.userId}, {"access_token", token.tokenString}, {"permissions", token.permissions}};
    PlayerPrefs::SetString(SettingsKeys::house_social_session, doc.dump());
    PlayerPrefs::Save();
}

void HouseSocialNetwork::Forget()
{
    // With no session stored there is nothing to delete, and the store is not saved for nothing.
    if (!PlayerPrefs::HasKey(SettingsKeys::house_social_session)) return;
    PlayerPrefs::DeleteKey(SettingsKeys::house_social_session);
    PlayerPrefs::Save();
}

std::string HouseSocialNetwork::Failure(const std::string& error, const std::string& body)
{
    // The body may be empty or no JSON at all. It then parses to a discarded value and the request
    // is treated as one that did not arrive.
    const json doc = json::parse(body, nullptr, false);
    // The pointer leads into doc and holds only while doc lives. contains is asked first because
    // the const [] operator must not be used with a missing key.
    const json* refusal =
        doc.is_object() && doc.contains("error") && doc["error"].is_object() ? &doc["error"] : nullptr;
    if (!refusal)
    {
        Log::Write("house social network: cannot reach " + settings.graphURL + ": " + error);
        return "the social network cannot be reached";
    }
    // A refusal without a message falls back to the request's own error text.
    const std::string message = Shown(refusal->value("message", error));
    if (refusal->value("code", 0) == 190)
    {
        // The service no longer knows the token: the player is logged out.
        Log::Write("house social network: the session has ended: " + message);
        // Only this code ends the session; after other refusals the player stays logged in and can
        // try again.
        Forget();
    }
    return "the social network refused: " + message;
}

// ---- the layer and the sheets ----------------------------------------------------------------

HouseSocialLayer& HouseSocialNetwork::Layer()
{
    // OpenSheet comes through here, and its callers depend on that: they use settings.players and
    // settings.graphURL only after opening the sheet, when the settings have surely been read.
    ReadStoredSettings();
    // A layer that was destroyed is made again, so callers can ask for it each time instead of
    // keeping it.
    if (HouseSocialLayer* l = layer.Get()) return *l;
    GameObject* o = GameObject::Create(kLayerName);
    DontDestroyOnLoad(o);
    o->AddComponent<Canvas>()->sortingOrder = kLayerOrder;
    auto* l = o->AddComponent<HouseSocialLayer>();
    l->opener = o->AddComponent<PopupOpener>();
    l->opener->m_canvas = Handle<GameObject>(o);
    layer = Handle<HouseSocialLayer>(l);
    return *l;
}

HouseSocialSheet* HouseSocialNetwork::OpenSheet(const std::string& sheet, const std::string& title,
                                                const std::string& text)
{
    HouseSocialLayer& l = Layer();
    // A null result tells the caller that another sheet is in the way, and the caller answers done
    // with an error. A sheet that is closed but still exists does not block the next one.
    if (HouseSocialSheet* open = l.sheet.Get(); open && !open->Closed()) return nullptr;
    l.opener->popupPrefab = sheet;
    GameObject* o = l.opener->OpenPopup();
    HouseSocialScreens::Fill(o, title, text);
    auto* s = o->GetComponent<HouseSocialSheet>();
    // Recorded so that the next call can see whether this sheet is still up.
    l.sheet = Handle<HouseSocialSheet>(s);
    return s;
}

// ---- logging in and out ------------------------------------------------------------------------

void HouseSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(const SocialResult&)> done)
{
    HouseSocialSheet* sheet =
        OpenSheet(HouseSocialScreens::LoginSheet(), "Log in",
                  "Who is playing? Log in as one of the players of our friends' service.");
    if (!sheet)
    {
        // Answered at once, before this function returns, so the caller must be ready for done to
        // run inside its own call.
        done({"another dialog of the social network is open", false, ""});
        return;
    }
    for (size_t k = 0; k < settings.players.size() && k < 6; ++k)
    {
        const std::string& who = settings.players[k];
        // Two columns and up to three rows: player 0 stands at (-125, 110), player 3 at (125, -2)
        // and player 5 at (125, -114). Names beyond the sixth get no button.
        const Vector3 at{k % 2 ? 125.0f : -125.0f, 110.0f - 112.0f * static_cast<float>(k / 2), 0};
        // The name serves three times: in the button's object name, as its label and as the value
        // that onChoose receives.
        sheet->AddChoice("LoginAs" + who, who, who, at, {230, 96}, ButtonColor::Blue);
    }
    // The sheet may be gone by the time the service answers, so the callbacks keep a handle and
    // ask it again each time.
    const Handle<HouseSocialSheet> handle(sheet);
    std::weak_ptr<int> self = alive;
    sheet->onCancel = [done] { done(Cancelled()); };
    sheet->onChoose = [this, self, handle, permissions, done](const std::string& who)
    {
        // The sheet is not owned by this network and may outlast it, so a press after the network
        // has gone does nothing.
        if (!self.expired()) LogIn(who, permissions, handle, done);
    };
}

void HouseSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                     std::function<void(const SocialResult&)> done)
{
    const auto token = CurrentAccessToken();
    // Without a session no sheet is opened at all, and the null pointer leads to the same early
    // answer as a sheet in the way.
    HouseSocialSheet* sheet = token ? OpenSheet(HouseSocialScreens::DialogSheet(), "Posting",
                                                "Let Plumvale post your results for you?")
                                    : nullptr;
    if (!sheet)
    {
        // The token tells the two reasons apart: with one, a sheet was in the way; without one,
        // nobody is logged in.
        done({token ? "another dialog of the social network is open" : "not logged in", false, ""});
        return;
    }
    // The value behind the button is the id of the player already logged in, so allowing runs the
    // ordinary log-in again for the same player with the wider permissions.
    sheet->AddChoice("SocialAllowButton", "Allow", token->userId, {0, -100, 0}, {240, 100},
                     ButtonColor::Green);
    const Handle<HouseSocialSheet> handle(sheet);
    std::weak_ptr<int> self = alive;
    sheet->onCancel = [done] { done(Cancelled()); };
    sheet->onChoose = [this, self, handle, permissions, done](const std::string& who)
    {
        if (!self.expired()) LogIn(who, permissions, handle, done);
    };
}

void HouseSocialNetwork::LogIn(const std::string& who, const std::vector<std::string>& permissions,
                               Handle<HouseSocialSheet> sheet, std::function<void(const SocialResult&)> done)
{
    if (HouseSocialSheet* s = sheet.Get()) s->ShowBusy("Logging in...");
    // The permissions travel as one comma-separated value. Both values are escaped so that
    // characters with a meaning in an address cannot break the query.
    const std::string url =
        settings.graphURL + "/login?user=" + EscapeURL(who) + "&scope=" + EscapeURL(Join(permissions, ","));
    // The answer ends in one of three ways, and done is called once in each: failed or unreadable,
    // cancelled by the service, or logged in.
    Layer().StartCoroutine(Ask(url, alive,
                               [this, sheet, done](const WebRequest& www)
                               {
                                   std::optional<AccessToken> token;
                                   std::string error;
                                   if (www.Failed())
                                       error = Failure(www.Error(), www.ErrorBody());
                                   else if (SaysCancelled(www.Text()))
                                   {
                                       if (HouseSocialSheet* s = sheet.Get()) s->Close();
                                       done(Cancelled());
                                       return;
                                   }
                                   else if (!(token = ReadSession(json::parse(www.Text(), nullptr, false))))
                                       error = "the social network's answer cannot be read";
                                   // The sheet stays up to show the reason, while the caller
                                   // already gets its answer.
                                   if (!error.empty())
                                   {
                                       if (HouseSocialSheet* s = sheet.Get())
                                           s->ShowFailure("You are not logged in: " + error + ".");
                                       done({error, false, www.ErrorBody()});
                                       return;
                                   }
                                   // Stored before done is called, so the callback already finds
                                   // the new session through CurrentAccessToken. It replaces the
                                   // earlier session, permissions included.
                                   Remember(*token);
                                   if (HouseSocialSheet* s = sheet.Get()) s->Close();
                                   done({"", false, www.Text()});
                               }));
}

void HouseSocialNetwork::LogOut()
{
    // No sheet is opened on this path, so the settings are read here before the address is built.
    ReadStoredSettings();
    const auto token = CurrentAccessToken();
    if (!token) return;
    // token is a copy, so it can still be sent to the service after the stored session is gone.
    Forget();
    // The service is told too; the player is logged out here whatever it answers.
    Layer().StartCoroutine(
        Ask(settings.graphURL + "/logout?access_token=" + EscapeURL(token->tokenString), alive,
            [](const WebRequest& www)
            {
                if (www.Failed())
                    Log::Write("house social network: the log-out did not reach the service: " + www.Error());
            }));
}

// ---- the graph -----------------------------------------------------------------------------

void HouseSocialNetwork::Graph(const std::string& query, std::function<void(const SocialResult&)> done)
{
    ReadStoredSettings();
    const auto token = CurrentAccessToken();
    // The query is appended to an address without a slash at its end, so it has to bring its own.
    // The empty test comes before the look at the first character.
    if (!token || query.empty() || query[0] != '/')
    {
        done({token ? "not a graph path" : "not logged in", false, ""});
        return;
    }
    // "/me" continues with "?access_token=", while "/me?fields=id" already has its question mark
    // and continues with "&access_token=".
    const std::string url = settings.graphURL + query + (query.find('?') == std::string::npos ? "?" : "&") +
                            "access_token=" + EscapeURL(token->tokenString);
    Layer().StartCoroutine(Ask(url, alive,
                               [this, done](const WebRequest& www)
                               {
                                   // Failure does more than word the error: if the service no
                                   // longer knows the token, it also ends the stored session.
                                   if (www.Failed())
                                       done({Failure(www.Error(), www.ErrorBody()), false, ""});
                                   else
                                       done({"", false, www.Text()});
                               }));
}

void HouseSocialNetwork::Picture(const std::string& url, std::function<void(std::optional<std::string>)> done)
{
    // rfind with position 0 asks whether the text begins with the prefix. Anything but a web
    // address is answered at once with no picture.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
    {
        done(std::nullopt);
        return;
    }
    // The address is fetched as it stands, without the player's token, and a failure leaves the
    // session alone.
    Layer().StartCoroutine(Ask(url, alive,
                               [done](const WebRequest& www)
                               {
                                   if (www.Failed())
                                       done(std::nullopt);
                                   else
                                       done(www.Text());
                               }));
}

// ---- the dialogs -----------------------------------------------------------------------------

void HouseSocialNetwork::Dialog(const std::string& title, const std::string& text, const std::string& send,
                                const std::string& pathAndQuery,
                                std::function<void(const SocialResult&)> done)
{
    // Taken before the sheet opens, but judged only afterwards, so a player who is not logged in
    // is told so on the sheet itself.
    const auto token = CurrentAccessToken();
    HouseSocialSheet* sheet = OpenSheet(HouseSocialScreens::DialogSheet(), title, text);
    if (!sheet)
    {
        done({"another dialog of the social network is open", false, ""});
        return;
    }
    if (!token)
    {
        // done is answered right away, and the sheet stays up with neither a choice nor a cancel
        // action set here.
        sheet->ShowFailure("You are not logged in. Log in on the friends' panel of a level first.");
        done({"not logged in", false, ""});
        return;
    }
    sheet->AddChoice("SocialSendButton", send, "", {0, -100, 0}, {240, 100}, ButtonColor::Green);
    // The token is joined with "&", so pathAndQuery must already hold a "?" and at least one
    // value, as the three callers below see to.
    const std::string url =
        settings.graphURL + pathAndQuery + "&access_token=" + EscapeURL(token->tokenString);
    const Handle<HouseSocialSheet> handle(sheet);
    std::weak_ptr<int> self = alive;
    sheet->onCancel = [done] { done(Cancelled()); };
    // The finished address is captured, so what is sent uses the token from the moment the sheet
    // opened.
    sheet->onChoose = [this, self, handle, url, done](const std::string&)
    {
        if (self.expired()) return;
        if (HouseSocialSheet* s = handle.Get()) s->ShowBusy("Sending...");
        Layer().StartCoroutine(
            Ask(url, alive,
                [this, handle, done](const WebRequest& www)
                {
                    if (www.Failed())
                    {
                        // Called once and its text kept, because it also logs and can end the
                        // session; the sheet and the caller then get the same wording.
                        const std::string error = Failure(www.Error(), www.ErrorBody());
                        if (HouseSocialSheet* s = handle.Get())
                            s->ShowFailure("Nothing was sent: " + error + ".");
                        done({error, false, www.ErrorBody()});
                        return;
                    }
                    if (HouseSocialSheet* s = handle.Get()) s->Close();
                    // A request can succeed and still report that the player cancelled, so the
                    // body is looked at before the result counts as sent.
                    done(SaysCancelled(www.Text()) ? Cancelled() : SocialResult{"", false, www.Text()});
                }));
    };
}

void HouseSocialNetwork::ShareLink(const std::string& contentUrl, const std::string& title,
                                   const std::string& description, const std::string& pictureUrl,
                                   std::function<void(const SocialResult&)> done)
{
    // The sheet shows the plain texts, while the address carries each part escaped on its own, so
    // an "&" in a title stays part of the title. An empty part is still sent, as a key without a
    // value.
    Dialog("Share", title + "\n" + description, "Post",
           "/share?link=" + EscapeURL(contentUrl) + "&title=" + EscapeURL(title) +
               "&description=" + EscapeURL(description) + "&picture=" + EscapeURL(pictureUrl),
           std::move(done));
}

void HouseSocialNetwork::AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                                   std::function<void(const SocialResult&)> done)
{
    Dialog("Invite", "Invite your friends to play Plumvale with you?", "Invite",
           "/invite?app_link=" + EscapeURL(appLinkUrl) + "&preview_image=" + EscapeURL(previewImageUrl),
           std::move(done));
}

void HouseSocialNetwork::AppRequest(const std::string& message, const std::string& title,
                                    std::function<void(const SocialResult&)> done)
{
    // The query ends in an empty data value, and Dialog puts the token after it as the next one.
    Dialog("Challenge", title + "\n" + message + "\nIt goes to every friend of yours who plays.", "Send",
           "/apprequests?message=" + EscapeURL(message) + "&title=" + EscapeURL(title) + "&data=",
           std::move(done));
}
