// HouseSocialScreens.h: the dialogs of our own stand-in social network, in the game's art: the
// log-in sheet, which asks which player of the friends' service is playing, and the sheet that
// asks before something goes out in the player's name (a share, an invitation, a game request,
// the right to post). A sheet offers its choices as buttons and a cancel button; once a choice
// is made it says it is busy, then either closes or says what went wrong, with an OK button.
// HouseSocialNetwork.cpp opens the sheets and answers their choices.
// Look next: HouseSocialNetwork.h.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Text;
}
enum class ButtonColor;

// The sheet's state and its buttons. Object names: the choices are named by their caller
// ("LoginAsAda"), the cancel button is "SocialCancelButton", the OK button after a failure
// "OkButton", the corner's close button "Close" (it cancels too).
class HouseSocialSheet : public pv::Component
{
  public:
    pv::Handle<pv::Text> message;
    pv::Handle<pv::GameObject> choices;      // the choice buttons' parent
    pv::Handle<pv::GameObject> cancelButton; // "SocialCancelButton"
    pv::Handle<pv::GameObject> okButton;     // "OkButton", shown with a failure

    // A choice's key goes to onChoose; a cancel (its button or the corner's) to onCancel. Each
    // is called once at most, and not at all after the other.
    std::function<void(const std::string& key)> onChoose;
    std::function<void()> onCancel;

    void AddChoice(const std::string& objectName, const std::string& label, const std::string& key,
                   pv::Vector3 at, pv::Vector2 size, ButtonColor color);
    // A choice was made: its request is on its way.
    void ShowBusy(const std::string& text);
    // It did not go through: the text says why; OK closes the sheet.
    void ShowFailure(const std::string& text);
    void Close();
    bool Closed() const { return closed; }

    void Choose(const std::string& key);
    void Cancel();

  private:
    bool answered = false, closed = false;
};

struct HouseSocialScreens
{
    static void RegisterTemplates();
    static std::string LoginSheet() { return "Social/HouseLoginSheet"; }
    static std::string DialogSheet() { return "Social/HouseDialogSheet"; }
    // Fills an opened sheet's title and message.
    static void Fill(pv::GameObject* sheet, const std::string& title, const std::string& text);
};
