// FBTopPlayerUI.cpp: filling one ranking row.
#include "meta/FBTopPlayerUI.h"

#include "meta/MapLayout.h"
#include "platform/Render.h"

using namespace pv;

// Fills a ranking row and then shows it. A call with an empty name or score changes nothing, so a
// row already filled keeps its old player.
void FBTopPlayerUI::UpdatePlayerUI(const std::string& playerName, const std::string& image,
                                   const std::string& score)
{
    if (playerName.empty() || score.empty()) return;
    if (Image* picture = profileImage.Get())
    {
        picture->picture = image.empty() ? MapLayout::InviteGlyph() : image;
        // The colour is set in both cases, so a row that showed the tinted mark turns white again
        // once it gets a picture.
        picture->color = image.empty() ? Color::Rgb8(150, 120, 96) : Color::white();
    }
    if (Text* t = playerNameText.Get()) t->text = playerName;
    if (Text* t = scoreText.Get()) t->text = score;
    gameObject->SetActive(true);
}
