// FBLeaderboardUI.cpp: the friends' panel: its states, the ranking routine, the first-log-in
// coins, and how the panel is laid out.
#include "meta/FBLeaderboardUI.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "level/LevelLoader.h"
#include "meta/FBController.h"
#include "meta/FBGraph.h"
#include "meta/FBLogin.h"
#include "meta/FBTopPlayerUI.h"
#include "meta/MapLayout.h"
#include "meta/MapScene.h"
#include "meta/ShopManager.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialogs.h"
#include "progress/GameData.h"
#include "services/Services.h"
#include "services/WWWServer.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

FBLeaderboardUI* FBLeaderboardUI::instance = nullptr;

namespace
{

void Show(const Handle<GameObject>& o, bool shown)
{
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

void Show(const Handle<Text>& t, bool shown)
{
    if (Text* text = t.Get()) text->gameObject->SetActive(shown);
}

// The social-login reward of the shop: the coins, their sound, the map's balance.
// The shop's log-in reward: it pays with or without a shop open.
void FbLoginPlusCoin()
{
    if (ShopManager::instance)
        ShopManager::instance->FbLoginPlusCoin();
    else
        ShopManager::AddCoins(Configure::instance ? Configure::instance->FBLoginCoin : 0);
}

// Tenths of a second a row waits for its picture at most.
constexpr int kPictureWaits = 300;

struct Entry
{
    std::string id;
    uint64_t score = 0;
};

std::string FirstNameOf(const std::string& id)
{
    for (const FBController::FriendRecord& f : FBController::friends)
        if (auto it = f.find("id"); it != f.end() && it->second == id)
        {
            auto name = f.find("first_name");
            return name == f.end() ? std::string() : name->second;
        }
    return {};
}

// The two best friends of this answer and the player, best first; equal scores keep their order.
// A friend answered twice (the ids of a list that arrived twice) counts once, and an id that is
// not among the friends not at all.
std::vector<Entry> Ranking(const std::vector<std::pair<uint64_t, uint64_t>>& answered, const std::string& own,
                           int ownScore)
{
    std::vector<Entry> friends;
    for (const auto& [id, score] : answered)
    {
        const std::string text = std::to_string(id);
        const bool seen =
            std::any_of(friends.begin(), friends.end(), [&](const Entry& e) { return e.id == text; });
        if (!seen && text != own && !FirstNameOf(text).empty()) friends.push_back({text, score});
    }
    const auto best = [](const Entry& a, const Entry& b) { return a.score > b.score; };
    std::stable_sort(friends.begin(), friends.end(), best);
    if (friends.size() > 2) friends.resize(2);
    friends.push_back({own, static_cast<uint64_t>(std::max(ownScore, 0))});
    std::stable_sort(friends.begin(), friends.end(), best);
    return friends;
}

} // namespace

void FBLeaderboardUI::Awake()
{
    // The newest panel is the one on screen: an older one belongs to a level popup on its way out.
    instance = this;
}

void FBLeaderboardUI::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void FBLeaderboardUI::Start()
{
    if (Configure::instance && !Configure::instance->FBLeaderboard) return;
    if (Text* hint = getCoinText.Get())
    {
        const bool paid = PlayerPrefs::HasKey(SettingsKeys::first_time_fb_login);
        if (!paid && Configure::instance)
            hint->text = "And get " + std::to_string(Configure::instance->FBLoginCoin) + " coins";
        Show(getCoinText, !paid);
    }
    const auto user = Services::LoggedInUser();
    if (!user)
    {
        ShowLoggedOut("Log in to see your friends");
        return;
    }
    // Each log-in asks for the friends once; later popups rank the friends already known.
    if (FBController::friendsOf != *user)
    {
        FBController::OnLoginComplete();
        return;
    }
    ShowLoading();
    if (FBController::playerTexture.empty()) FBGraph::GetPlayerInfo();
    StartRanking();
}

void FBLeaderboardUI::ShowRows(int count)
{
    for (int k = 0; k < 3; ++k)
        if (FBTopPlayerUI* row = fbTopPlayerUI[static_cast<size_t>(k)].Get())
            row->gameObject->SetActive(k < count);
}

void FBLeaderboardUI::SetStatus(const std::string& text, bool underRows)
{
    Text* t = statusText.Get();
    if (!t) return;
    t->text = text;
    t->gameObject->SetActive(!text.empty());
    // Beside the log-in, or along the panel's top edge over the rows.
    t->align = underRows ? TextAlign::Center : TextAlign::Left;
    t->fontSize = underRows ? 22.0f : 24.0f;
    t->gameObject->localPosition = underRows ? Vector3{-70, 60, 0} : Vector3{-160, -4, 0};
}

void FBLeaderboardUI::ShowLoggedOut(const std::string& why)
{
    if (ranking) ranking.Stop();
    Show(loginButton, true);
    Show(loggedOutParts, true);
    Show(logoutButton, false);
    Show(loadingText, false);
    Show(getCoinText, !PlayerPrefs::HasKey(SettingsKeys::first_time_fb_login));
    ShowRows(0);
    SetStatus(why, false);
}

void FBLeaderboardUI::ShowLoading()
{
    Show(loginButton, false);
    Show(loggedOutParts, false);
    Show(getCoinText, false);
    Show(logoutButton, Services::LoggedInUser().has_value());
    Show(loadingText, true);
    ShowRows(0);
    SetStatus("", true);
}

void FBLeaderboardUI::ShowFriendsUnreachable()
{
    Show(loadingText, false);
    if (!Services::LoggedInUser())
    {
        ShowLoggedOut("Please log in again");
        return;
    }
    Show(logoutButton, true);
    SetStatus("Your friends can't be reached right now", true);
    if (Text* t = statusText.Get()) t->gameObject->localPosition = {0, 0, 0};
}

void FBLeaderboardUI::StartRanking()
{
    if (ranking) ranking.Stop();
    ranking = StartCoroutine(RankFriends());
}

void FBLeaderboardUI::LoginButtonClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    FBController::OnLoginClick();
    const Handle<FBLeaderboardUI> self(this);
    FBLogin::PromptForLogin(
        [self](const SocialResult& result)
        {
            if (Services::LoggedInUser())
            {
                FBController::OnLoginComplete();
                return;
            }
            // Why it failed is on the network's own dialog; the panel stays short.
            if (FBLeaderboardUI* panel = self.Get())
                panel->ShowLoggedOut(result.error.empty() ? "Log in to see your friends"
                                                          : "Log-in failed, try again");
        });
}

void FBLeaderboardUI::LogoutButtonClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    FBController::LogOut();
    ShowLoggedOut("Log in to see your friends");
}

Routine FBLeaderboardUI::RankFriends()
{
    const auto token = Services::Social().CurrentAccessToken();
    WWWServer* server = WWWServer::instance;
    if (!token || !server) co_return;
    const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    const int failures = server->failures;

    co_await server->StartCoroutine(server->GetMyScoreStar(token->userId, level, token->tokenString));
    if (!(server = WWWServer::instance)) co_return;

    std::vector<std::string> ids;
    for (const FBController::FriendRecord& f : FBController::friends)
        if (auto it = f.find("id"); it != f.end()) ids.push_back(it->second);

    if (!PlayerPrefs::HasKey(SettingsKeys::first_time_fb_login))
    {
        // The mark goes first, so the coins are paid once whatever happens next.
        PlayerPrefs::SetInt(SettingsKeys::first_time_fb_login, 1);
        PlayerPrefs::Save();
        FbLoginPlusCoin();
        Show(getCoinText, false);
    }

    // The entries this query appends: the list keeps those of every earlier query too.
    const size_t from = server->friendScores.size();
    if (!ids.empty()) co_await server->StartCoroutine(server->GetFriendScoresStars(ids, level));
    if (!(server = WWWServer::instance)) co_return;
    const std::vector<std::pair<uint64_t, uint64_t>> answered(
        server->friendScores.begin() +
            static_cast<std::ptrdiff_t>(std::min(from, server->friendScores.size())),
        server->friendScores.end());
    const std::vector<Entry> entries = Ranking(answered, token->userId, server->myScore);
    if (server->failures != failures) SetStatus("Scores can't be reached right now", true);

    for (size_t k = 0; k < entries.size() && k < fbTopPlayerUI.size(); ++k)
    {
        const Entry& entry = entries[k];
        const bool own = entry.id == token->userId;
        std::string picture;
        // A request always ends (a transfer has its time limit); the bound only keeps a lost
        // answer from holding the row for ever.
        const bool& pending = own ? FBGraph::playerInfoPending : FBGraph::friendPicturePending;
        if (!own) FBGraph::GetFriendPicture(entry.id);
        for (int waits = 0; pending && waits < kPictureWaits; ++waits) co_await WaitSeconds(0.1);
        picture = own ? FBController::playerTexture : FBController::friendTexture;
        const std::string name = own ? (FBController::playerName.empty() ? "You" : FBController::playerName)
                                     : FirstNameOf(entry.id);
        if (FBTopPlayerUI* row = fbTopPlayerUI[k].Get())
            row->UpdatePlayerUI(std::to_string(k + 1) + ". " + name, picture, std::to_string(entry.score));
        Show(loadingText, false);
        if (k + 1 < entries.size()) co_await WaitSeconds(0.5);
    }
}

// ---- the panel's layout ----------------------------------------------------------------------

namespace
{

constexpr Vector2 kPanelSize{600, 170};

template <class Owner> void OnClick(AnimatedButton* button, Handle<Owner> owner, void (Owner::*action)())
{
    button->AddListener(
        [owner, action]
        {
            if (Owner* o = owner.Get()) (o->*action)();
        });
}

Text* LeftLabel(GameObject* parent, const char* name, const std::string& text, Vector3 at, float size,
                LabelStyle style)
{
    GameObject* o = Dialogs::Label(parent, text, at, size, style);
    o->name = name;
    Text* t = o->GetComponent<Text>();
    t->align = TextAlign::Left;
    return t;
}

// One row: the picture in a round slot, the place and name above the score.
FBTopPlayerUI* Row(GameObject* panel, int k)
{
    GameObject* row = GameObject::Create("Row" + std::to_string(k + 1), panel);
    row->localPosition = {-190.0f + 190.0f * static_cast<float>(k), -2, 0};
    auto* ui = row->AddComponent<FBTopPlayerUI>();
    GameObject* slot = Dialogs::ImageSlot(row, "Picture", "", {-46, 0, 0}, {80, 80});
    Image* picture = slot->FindChild("Picture")->GetComponent<Image>();
    picture->color.a = 1;
    ui->profileImage = Handle<Image>(picture);
    ui->playerNameText = Handle<Text>(LeftLabel(row, "Name", "", {0, 18, 0}, 26, LabelStyle::Heading));
    ui->scoreText = Handle<Text>(LeftLabel(row, "Score", "", {0, -20, 0}, 26, LabelStyle::Number));
    row->SetActive(false);
    return ui;
}

} // namespace

GameObject* FBLeaderboardUI::MakePanel(GameObject* parent, Vector3 at)
{
    GameObject* panel =
        Dialogs::Picture(parent, "Leaderboard", Dialogs::PanelPicture(kPanelSize), at, kPanelSize);
    panel->GetComponent<Image>()->raycastTarget = true;
    auto* ui = panel->AddComponent<FBLeaderboardUI>();
    const Handle<FBLeaderboardUI> self(ui);

    GameObject* loggedOut = GameObject::Create("LoggedOut", panel);
    Dialogs::IconButton(loggedOut, "Friends", MapLayout::InviteGlyph(), {-226, 2, 0}, 86, ButtonColor::Blue)
        ->interactable = false;
    LeftLabel(loggedOut, "Heading", "Friends", {-160, 40, 0}, 34, LabelStyle::Heading);
    ui->loggedOutParts = Handle<GameObject>(loggedOut);

    ui->statusText = Handle<Text>(LeftLabel(panel, "StatusText", "", {-160, -4, 0}, 24, LabelStyle::Body));
    ui->getCoinText = Handle<Text>(LeftLabel(panel, "CoinHint", "", {-160, -44, 0}, 26, LabelStyle::Number));
    ui->getCoinText->gameObject->SetActive(false);

    AnimatedButton* login =
        Dialogs::Button(panel, "LoginButton", "Log in", {212, 0, 0}, {150, 90}, ButtonColor::Blue);
    OnClick(login, self, &FBLeaderboardUI::LoginButtonClick);
    ui->loginButton = Handle<GameObject>(login->gameObject);

    GameObject* loading = Dialogs::Label(panel, "Loading your friends...", {0, 0, 0}, 28, LabelStyle::Body);
    loading->name = "LoadingText";
    loading->SetActive(false);
    ui->loadingText = Handle<Text>(loading->GetComponent<Text>());

    for (int k = 0; k < 3; ++k)
        ui->fbTopPlayerUI[static_cast<size_t>(k)] = Handle<FBTopPlayerUI>(Row(panel, k));

    // A tab on the panel's top edge.
    AnimatedButton* logout = Dialogs::Button(panel, "LogoutButton", "Log out", {214, kPanelSize.y / 2 + 4, 0},
                                             {150, 56}, ButtonColor::Red);
    OnClick(logout, self, &FBLeaderboardUI::LogoutButtonClick);
    logout->gameObject->SetActive(false);
    ui->logoutButton = Handle<GameObject>(logout->gameObject);
    return panel;
}
