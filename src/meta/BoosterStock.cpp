// BoosterStock.cpp: the eight stocks by booster type.
#include "meta/BoosterStock.h"

#include "progress/GameData.h"

int BoosterStock(BOOSTER_TYPE type)
{
    const GameData* d = GameData::instance;
    if (!d) return 0;
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return d->GetSingleBreaker();
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return d->GetColumnBreaker();
        case BOOSTER_TYPE::ROW_BREAKER:
            return d->GetRowBreaker();
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return d->GetRainbowBreaker();
        case BOOSTER_TYPE::OVEN_BREAKER:
            return d->GetOvenBreaker();
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return d->GetBeginFiveMoves();
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return d->GetBeginRainbow();
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return d->GetBeginBombBreaker();
        default:
            return 0;
    }
}

void SaveBoosterStock(BOOSTER_TYPE type, int stock)
{
    GameData* d = GameData::instance;
    if (!d) return;
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            d->SaveSingleBreaker(stock);
            break;
        case BOOSTER_TYPE::COLUMN_BREAKER:
            d->SaveColumnBreaker(stock);
            break;
        case BOOSTER_TYPE::ROW_BREAKER:
            d->SaveRowBreaker(stock);
            break;
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            d->SaveRainbowBreaker(stock);
            break;
        case BOOSTER_TYPE::OVEN_BREAKER:
            d->SaveOvenBreaker(stock);
            break;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            d->SaveBeginFiveMoves(stock);
            break;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            d->SaveBeginRainbow(stock);
            break;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            d->SaveBeginBombBreaker(stock);
            break;
        default:
            break;
    }
}
