// FBTopPlayerUI.h: one row of the friends' ranking: the player's picture, "1. Ada" and the score.
// A row stays hidden until it is given a player. Look next: FBLeaderboardUI.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class FBTopPlayerUI : public pv::Component
{
  public:
    FBTopPlayerUI() { receivesUpdates = false; }
    pv::Handle<pv::Image> profileImage;
    pv::Handle<pv::Text> playerNameText, scoreText;

    // Shows the row; does nothing when the name or the score is empty. An empty picture shows
    // the friends' mark instead.
    void UpdatePlayerUI(const std::string& playerName, const std::string& image, const std::string& score);
};
