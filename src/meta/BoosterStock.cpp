// BoosterStock.cpp: the eight stocks by booster type, of the player data when there is one.
#include "meta/BoosterStock.h"

#include "progress/GameData.h"

int BoosterStock(BOOSTER_TYPE type)
{
    return GameData::instance ? GameData::instance->GetStock(type) : 0;
}

void SaveBoosterStock(BOOSTER_TYPE type, int stock)
{
    if (GameData* d = GameData::instance) d->SaveStock(type, stock);
}
