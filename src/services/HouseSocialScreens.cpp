// HouseSocialScreens.cpp: laying out the stand-in social network's sheets and their states.
#include "services/HouseSocialScreens.h"

#include "platform/Render.h"
#include "platform/Scenes.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"

using namespace pv;

namespace
{

// The sheets' panels; the log-in sheet has room for three rows of two players.
constexpr Vector2 kLoginSize{560, 760};
constexpr Vector2 kDialogSize{560, 640};

// Binds a button to one of the sheet's own methods, passed as a member pointer. The listener keeps
// a handle and looks the sheet up at each click, so a click that arrives once the sheet is gone
// does nothing.
void OnClick(AnimatedButton* button, Handle<HouseSocialSheet> sheet, void (HouseSocialSheet::*action)())
{
    button->AddListener(
        [sheet, action]
        {
            if (HouseSocialSheet* s = sheet.Get()) (s->*action)();
        });
}

GameObject* BuildSheet(const std::string& name, Vector2 size)
{
    GameObject* d = Dialogs::MakeDialog(name, size);
    auto* sheet = d->AddComponent<HouseSocialSheet>();
    const Handle<HouseSocialSheet> self(sheet);
    Dialogs::Title(d, "");
    OnClick(Dialogs::CloseButton(d), self, &HouseSocialSheet::Cancel);

    // Half the height gives the panel's top edge: 380 on the log-in sheet, which puts the message
    // at y 210, and 320 on the dialog sheet, which puts it at 150.
    const float top = size.y / 2;
    GameObject* text = Dialogs::Label(d, "", {0, top - 170, 0}, 30, LabelStyle::Body, size.x - 90);
    text->name = "Message";
    sheet->message = Handle<Text>(text->GetComponent<Text>());

    GameObject* choices = GameObject::Create("Choices", d);
    sheet->choices = Handle<GameObject>(choices);

    const Vector3 bottom{0, -top + 110, 0};
    AnimatedButton* cancel =
        Dialogs::Button(d, "SocialCancelButton", "Cancel", bottom, {240, 100}, ButtonColor::Red);
    OnClick(cancel, self, &HouseSocialSheet::Cancel);
    sheet->cancelButton = Handle<GameObject>(cancel->gameObject);
    // OK sits exactly where Cancel does, so only one of the two may be active at a time. It starts
    // hidden, and ShowFailure shows it after Cancel has been hidden.
    AnimatedButton* ok = Dialogs::Button(d, "OkButton", "OK", bottom, {240, 100}, ButtonColor::Green);
    OnClick(ok, self, &HouseSocialSheet::Close);
    ok->gameObject->SetActive(false);
    sheet->okButton = Handle<GameObject>(ok->gameObject);
    return d;
}

} // namespace

void HouseSocialSheet::AddChoice(const std::string& objectName, const std::string& label,
                                 const std::string& key, Vector3 at, Vector2 size, ButtonColor color)
{
    GameObject* parent = choices.Get();
    if (!parent) return;
    const Handle<HouseSocialSheet> self(this);
    Dialogs::Button(parent, objectName, label, at, size, color)
        ->AddListener(
            [self, key]
            {
                if (HouseSocialSheet* s = self.Get()) s->Choose(key);
            });
}

void HouseSocialSheet::Choose(const std::string& key)
{
    // A second press, or one after a cancel, stops here. The flag is set before the callback runs,
    // so a callback that reaches back into the sheet cannot answer it twice.
    if (answered) return;
    answered = true;
    if (onChoose) onChoose(key);
}

// Once a choice is made, the corner button, which ShowBusy leaves in place, still closes the sheet
// but no longer calls onCancel.
void HouseSocialSheet::Cancel()
{
    if (!answered)
    {
        answered = true;
        if (onCancel) onCancel();
    }
    Close();
}

void HouseSocialSheet::ShowBusy(const std::string& text)
{
    if (GameObject* c = choices.Get()) c->SetActive(false);
    if (GameObject* b = cancelButton.Get()) b->SetActive(false);
    if (Text* t = message.Get()) t->text = text;
}

void HouseSocialSheet::ShowFailure(const std::string& text)
{
    // Going through ShowBusy hides the choices and Cancel even when no busy text was shown first.
    ShowBusy(text);
    if (GameObject* b = okButton.Get()) b->SetActive(true);
}

void HouseSocialSheet::Close()
{
    closed = true;
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
}

void HouseSocialScreens::RegisterTemplates()
{
    // The flag makes repeated calls harmless: both templates are registered once per run.
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(LoginSheet(), [] { return BuildSheet("HouseLoginSheet", kLoginSize); });
    Templates::Register(DialogSheet(), [] { return BuildSheet("HouseDialogSheet", kDialogSize); });
}

void HouseSocialScreens::Fill(GameObject* sheet, const std::string& title, const std::string& text)
{
    if (!sheet) return;
    if (GameObject* t = sheet->FindChild("Title/Text"))
        if (auto* label = t->GetComponent<Text>()) label->text = title;
    if (auto* s = sheet->GetComponent<HouseSocialSheet>())
        if (Text* m = s->message.Get()) m->text = text;
}
