// Package.h: the boosters overview the map's Boosters button opens: the player's stock of each of
// the eight boosters, "x" and the count, single, row, column, rainbow and oven breaker, then the
// three begin boosters. Look next: ShopPopups.h builds it, UIBoosterPopup.h sells them.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

namespace pv
{
class Text;
}

class Package : public pv::Component
{
  public:
    // The order of the labels.
    static constexpr std::array<BOOSTER_TYPE, 8> kOrder = {
        BOOSTER_TYPE::SINGLE_BREAKER,        BOOSTER_TYPE::ROW_BREAKER,       BOOSTER_TYPE::COLUMN_BREAKER,
        BOOSTER_TYPE::RAINBOW_BREAKER,       BOOSTER_TYPE::OVEN_BREAKER,      BOOSTER_TYPE::BEGIN_FIVE_MOVES,
        BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, BOOSTER_TYPE::BEGIN_BOMB_BREAKER};
    std::array<pv::Handle<pv::Text>, 8> amount;

    void Start() override;
};
