// SaveProblemPopup.cpp: the dialog and the reasons it gives.
#include "progress/SaveProblemPopup.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"

using namespace pv;

namespace
{

// Builds the dialog without a reason. Open finds the label to fill by the name "Message", so the
// two must stay in step.
GameObject* Build()
{
    GameObject* d = Dialogs::MakeDialog("SaveProblemPopup", {600, 560});
    Dialogs::Title(d, "Not Saved");
    Dialogs::Label(d, "Your progress cannot be saved:", {0, 130, 0}, 32, LabelStyle::Body, 500)->name =
        "Heading";
    Dialogs::Label(d, "", {0, 60, 0}, 40, LabelStyle::Heading, 500)->name = "Message";
    Dialogs::Label(d, "You can play on: the game tries again each time your progress changes.", {0, -45, 0},
                   30, LabelStyle::Body, 480)
        ->name = "Advice";
    Dialogs::Closes(Dialogs::Button(d, "OkButton", "OK", {0, -175, 0}, {240, 108}, ButtonColor::Green), d);
    return d;
}

} // namespace

GameObject* SaveProblemPopup::Open(const std::string& reason)
{
    // The builder is registered under Path() at the first Open of the run and not again.
    static bool registered = false;
    if (!registered)
    {
        Templates::Register(Path(), Build);
        registered = true;
    }
    // A throwaway object to carry the PopupOpener, which is given popupPrefab before OpenPopup. It
    // goes as soon as the popup has been opened.
    GameObject* holder = GameObject::Create("SaveProblem");
    auto* opener = holder->AddComponent<PopupOpener>();
    opener->popupPrefab = Path();
    GameObject* popup = opener->OpenPopup();
    Destroy(holder);
    if (GameObject* message = popup->FindChild("Message"))
        if (Text* t = message->GetComponent<Text>())
        {
            // Adding the full stop first guarantees that text[0] exists even for an empty reason:
            // "the disk is full" becomes "The disk is full."
            t->text = reason + ".";
            t->text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t->text[0])));
        }
    return popup;
}

// The worded reasons start in lower case and carry no full stop, because Open adds both the
// capital and the stop.
std::string SaveProblemPopup::ReasonOf(int error)
{
    switch (error)
    {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "the game may not write to its folder";
        case ENOENT:
        case ENOTDIR:
            return "the game's folder is missing";
        case EISDIR:
            return "a folder stands where the save goes";
        default:
            // Numbers without a wording of their own get the system's text.
            return std::strerror(error);
    }
}
