// Booster.h: the booster bar of the play scene: five buttons (single, row, column, rainbow and
// oven breaker), each shown from the level that first offers it, with the player's stock on it.
// A press arms its booster (the board then hands the next pressed piece to it, and the other
// four buttons stop answering), a second press disarms it, and a press with an empty stock opens
// the booster's purchase popup instead. When the board has used the booster, BoosterComplete
// disarms it and takes one unit from the stock, saved at once. PlayHud.cpp puts the bar into the
// play scene; what the boosters do to the board is in BoosterEffects.cpp.
// Look next: board/Board.h (the boosters' board operations), TurnPopups.h (the purchase popups).
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Board;
class PopupOpener;
namespace pv
{
class Text;
}

class Booster : public pv::Component
{
  public:
    static Booster* instance;

    pv::Handle<Board> board;
    pv::Handle<pv::GameObject> singleBooster, rowBooster, columnBooster, rainbowBooster, ovenBooster;
    // The armed markers, each a child of its button.
    pv::Handle<pv::GameObject> singleActive, rowActive, columnActive, rainbowActive, ovenActive;
    pv::Handle<pv::Text> singleAmount, rowAmount, columnAmount, rainbowAmount, ovenAmount;
    pv::Handle<PopupOpener> singleBoosterPopup, rowBoosterPopup, columnBoosterPopup, rainbowBoosterPopup,
        ovenBoosterPopup;

    // The first bar registers itself; a later one removes its own object.
    void Awake() override;
    void OnDestroy() override;
    // The buttons of the boosters offered on this level with their stocks; on the level that
    // first offers a booster, the tutorial's overlay moves over its button.
    void Start() override;

    void SingleBoosterClick();
    void RowBoosterClick();
    void ColumnBoosterClick();
    void RainbowBoosterClick();
    void OvenBoosterClick();

    // Opens the booster's purchase popup; the board takes no input meanwhile.
    void ShowPopup(BOOSTER_TYPE check);
    // Arms the booster: its marker shows and the other buttons stop answering. Also called by the
    // purchase popup after a purchase.
    void ActiveBooster(BOOSTER_TYPE check);
    // Disarms it; a first pick of the oven is dropped with its highlight.
    void CancelBooster(BOOSTER_TYPE check);
    // After a use: disarms, takes one unit from the stock and saves the player data.
    void BoosterComplete();
    // Shows the booster's stock on its button (the purchase popup calls it after a purchase).
    void ShowAmount(BOOSTER_TYPE check);

    // The level from which the booster's button is shown; 0 for types without a button.
    static int ShownFromLevel(BOOSTER_TYPE check);
    // The player's stock of an in-play booster; 0 for other types or without player data.
    static int Stock(BOOSTER_TYPE check);
    // The object name of the booster's button ("SingleBooster", ...); empty for other types.
    static std::string ButtonName(BOOSTER_TYPE check);

    // Builds the bar under the user-interface layer, its buttons named as ButtonName says, their
    // markers "SingleActive" ... and stock labels "SingleAmount" ...; the buttons are hidden until
    // the bar starts.
    static Booster* Build(pv::GameObject* canvas, Board* board);

    // The booster's picture on its button ("UI/booster_single", ..., the prizes' pictures too,
    // tools/art/make_gift_art.py) and the armed marker's (tools/art/make_play_ui.py).
    static std::string Picture(BOOSTER_TYPE check);
    static std::string ActivePicture() { return "UI/booster_active"; }
    // Registers the highlight of a cell picked for the oven (once per run).
    static void Register();

  private:
    void Click(BOOSTER_TYPE type);
    pv::GameObject* Button(BOOSTER_TYPE type) const;
    pv::GameObject* Marker(BOOSTER_TYPE type) const;
    void SetOthersInteractable(BOOSTER_TYPE type, bool interactable);
};
