// BoardHooks.cpp: the stand-ins the match engine uses until the subsystems above it fill their
// hooks. Each does the least that keeps a move honest: nothing is counted, no popup opens, no
// hint shows, the turn simply ends; a cage still breaks (its piece would otherwise stay marked as
// clearing for ever), only without counting for a target.
#include "match/BoardHooks.h"

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "match/Effects.h"
#include "match/Item.h"
#include "platform/World.h"
#include "presentation/AudioManager.h"

BoardHooks::BoardHooks()
{
    BeginBooster = [](Board&) {};
    CollectItem = [](Board&, Item&) {};
    UpdateProgressBar = [](Board&, int) {};
    UpdateScoreAmount = [](Board&, int) {};
    DecreaseMoves = [](Board&, bool) {};
    IsLevelCompleted = [](Board&) { return false; };
    PreWinAutoPlay = [](Board&) {};
    WinOrLose = [](Board&) {};
    ShowInspiringPopup = [](Board&) {};
    FinalPopupOpened = [](const Board&) { return false; };

    WaffleExplode = [](Node&) {};
    CageExplode = [](Node& cell)
    {
        Cage* cage = cell.cage.Get();
        if (!cage) return;
        if (Item* piece = cell.item.Get())
        {
            SpawnEffect(CookieExplosionPath(piece->color), piece->gameObject->Position());
            piece->StartCoroutine(piece->ResetDestroying());
        }
        if (AudioManager::instance) AudioManager::instance->CageExplodeAudio();
        pv::Destroy(cage->gameObject);
        cell.cage.Reset();
    };
    DestroyMarshmallow = [](Board&, Item&) {};
    DestroyChocolate = [](Board&, Item&) {};
    DestroyRockCandy = [](Board&, Item&) {};
    CheckGenerateMarshmallow = [](Board&) { return false; };

    MoveGingerbread = [](Board&) { return false; };
    GenerateGingerbread = [](Board&) { return false; };
    CollectCollectible = [](Board&) { return false; };
    CheckGenerateCollectible = [](Board&) { return std::vector<ITEM_TYPE>(); };

    HideHint = [](Board&) {};
    ShowHint = [](Board&) {};
    CheckHint = [](Board&) {};

    DestroyBoosterItems = [](Board&, Item&) {};

    HelpStep = [] { return 0; };
    HelpRunning = [] { return false; };
    HelpActive = [] { return false; };
    HelpShow = [] {};
    HelpHide = [] {};
    HelpHideOnSwapBack = [] {};
}

BoardHooks& BoardHooks::Installed()
{
    static BoardHooks installed;
    return installed;
}
