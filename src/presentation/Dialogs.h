// Dialogs.h: the dialog toolkit every popup is built with. A dialog is a rounded cream panel with
// a deep chocolate outline, a ribbon title across its top edge, labels in the game's font, image
// slots, and large glossy buttons that sink when pressed; it grows in (ease-out-back) when opened
// and shrinks away when closed. Panels, ribbons and buttons are SVG drawn at their own size, so
// their corners stay round at any size. Sizes and places are in user-interface units (720 across).
//
//   Templates::Register("Prefabs/Popups/Quiz", [] {
//       GameObject* d = Dialogs::MakeDialog("Quiz", {600, 640});
//       Dialogs::Title(d, "Quiz");
//       Dialogs::Button(d, "Ok", "OK", {0, -200, 0}, {300, 110}, ButtonColor::Green)->AddListener(...);
//       return d;
//   });
//
// Look next: PopupOpener.h opens a dialog, Popup.h closes it, AnimatedButton.h presses buttons.
#pragma once

#include <string>

#include "platform/Math.h"

namespace pv
{
class GameObject;
}
class AnimatedButton;

enum class ButtonColor
{
    Green,  // the main action
    Orange, // a second action
    Blue,   // neutral
    Red,    // closing, leaving
    Plum,   // buying
};

enum class LabelStyle
{
    Title,   // white with a deep outline, on ribbons and over pictures
    Heading, // chocolate, bold
    Body,    // chocolate, regular
    Number,  // caramel gold with an outline, for counts and scores
    Button,  // white with the button's own dark outline
};

struct Dialogs
{
    // The strip along the screen's bottom edge that the advert banner takes, on every screen and
    // over every dialog: nothing of the game's own that a player taps or reads lies in it.
    static constexpr float kBannerStrip = 100;
    // Dialogs stand in the middle of the room above the banner's strip.
    static constexpr float kDialogCentreY = kBannerStrip / 2;
    // A panel's shadow below it, drawn under the panel's own size.
    static constexpr float kPanelShadow = 12;

    // A dialog's root object, named after its template: its Popup, an animation controller with
    // the states "Open" (the default) and "Close", and the panel picture under it ("Panel"). It
    // stands at kDialogCentreY.
    static pv::GameObject* MakeDialog(const std::string& name, pv::Vector2 size);
    // The ribbon title across the top edge of the dialog ("Title", its text in "Title/Text").
    static pv::GameObject* Title(pv::GameObject* dialog, const std::string& text);
    static pv::GameObject* Label(pv::GameObject* parent, const std::string& text, pv::Vector3 at, float size,
                                 LabelStyle style = LabelStyle::Body, float maxWidth = 0);
    // A picture that takes no taps (stars, icons, decorations).
    static pv::GameObject* Picture(pv::GameObject* parent, const std::string& name, const std::string& picture,
                                   pv::Vector3 at, pv::Vector2 size);
    // A recessed slot with a picture in it ("<name>/Picture"); picture may be empty and set later.
    static pv::GameObject* ImageSlot(pv::GameObject* parent, const std::string& name, const std::string& picture,
                                     pv::Vector3 at, pv::Vector2 size);
    // A large rounded button with a text ("<name>/Text").
    static AnimatedButton* Button(pv::GameObject* parent, const std::string& name, const std::string& text,
                                  pv::Vector3 at, pv::Vector2 size, ButtonColor color = ButtonColor::Green);
    // A round button with a picture on it ("<name>/Icon").
    static AnimatedButton* IconButton(pv::GameObject* parent, const std::string& name, const std::string& icon,
                                      pv::Vector3 at, float diameter, ButtonColor color = ButtonColor::Blue);
    // The round close button at the dialog's top right corner; a press closes the dialog.
    static AnimatedButton* CloseButton(pv::GameObject* dialog);
    // Makes a press of button close the dialog; returns the button.
    static AnimatedButton* Closes(AnimatedButton* button, pv::GameObject* dialog);
    // The effects and music switches as round buttons with their on and off pictures.
    static AnimatedButton* SoundSwitch(pv::GameObject* parent, pv::Vector3 at, float diameter);
    static AnimatedButton* MusicSwitch(pv::GameObject* parent, pv::Vector3 at, float diameter);

    // The animations, for objects built without the helpers above.
    static void AddOpenCloseAnimation(pv::GameObject* dialog);
    static void AddPressedAnimation(pv::GameObject* button);

    // Picture keys of the generated pictures at a size, registered on first use.
    static std::string PanelPicture(pv::Vector2 size);
    static std::string RibbonPicture(pv::Vector2 size);
    static std::string ButtonPicture(pv::Vector2 size, ButtonColor color);
    static std::string SlotPicture(pv::Vector2 size);

    // Pictures drawn as files under assets/.
    static std::string SoundOnPicture() { return "UI/sound_on"; }
    static std::string SoundOffPicture() { return "UI/sound_off"; }
    static std::string MusicOnPicture() { return "UI/music_on"; }
    static std::string MusicOffPicture() { return "UI/music_off"; }
    static std::string ClosePicture() { return "UI/close"; }
};
