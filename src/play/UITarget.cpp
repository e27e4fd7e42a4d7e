// UITarget.cpp: the target panel's set-up and its counting down.
#include "play/UITarget.h"

#include <charconv>

#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "platform/Render.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Sets up the four target slots of the panel once from the loaded level, then counts their labels
// down one at a time. Start combines the level's types, colours and amounts with the widgets
// SlotOf finds, and HasSlot decides which slots stay visible. UpdateTargetAmount never goes back
// to the level: the label's own text is the running count, so Start must have written it first.
// The icon and scale lookups are static and hold no state, which lets the target intro popup use
// them without a panel.
std::string UITarget::IconOf(TARGET_TYPE type, int color)
{
    switch (type)
    {
        // The plain piece of colour c is type 4c - 1.
        case TARGET_TYPE::COOKIE:
            // Colours 1 to 6 give the types 3, 7, 11, 15, 19 and 23; colour 2, for example, is 4 *
            // 2 - 1 = 7.
            return color >= 1 && color <= 6 ? ItemPrefab(ItemType(4 * color - 1)) : std::string();
        case TARGET_TYPE::COLLECTIBLE:
            // Counts on the collectible types being consecutive: number 1 is COLLECTIBLE_1 itself,
            // number 3 lies two values further.
            return color >= 1 && color <= 20
                       ? ItemPrefab(ItemType(Value(ITEM_TYPE::COLLECTIBLE_1) + color - 1))
                       : std::string();
        case TARGET_TYPE::WAFFLE:
            return Configure::Waffle1();
        case TARGET_TYPE::COLUMN_ROW_BREAKER:
            return Configure::ColumnRowBreaker();
        case TARGET_TYPE::GINGERBREAD:
            return Configure::GingerbreadGeneric();
        case TARGET_TYPE::ROCK_CANDY:
            return Configure::RockCandyGeneric();
        case TARGET_TYPE::MARSHMALLOW:
            return Configure::Marshmallow();
        case TARGET_TYPE::BOMB_BREAKER:
            return Configure::GenericBombBreaker();
        case TARGET_TYPE::X_BREAKER:
            return Configure::GenericXBreaker();
        case TARGET_TYPE::RAINBOW:
            return Configure::CookieRainbow();
        case TARGET_TYPE::CHOCOLATE:
            return Configure::Chocolate1();
        case TARGET_TYPE::CAGE:
            return Configure::Cage1();
        default:
            return {};
    }
}

// Zero is a signal rather than a size: callers set localScale only when the result is above 0.
float UITarget::IconScaleOf(TARGET_TYPE type)
{
    switch (type)
    {
        case TARGET_TYPE::BOMB_BREAKER:
        case TARGET_TYPE::X_BREAKER:
        case TARGET_TYPE::RAINBOW:
        case TARGET_TYPE::CHOCOLATE:
            return 0;
        case TARGET_TYPE::CAGE:
            return 0.75f;
        default:
            return 1;
    }
}

// Slots are numbered from 1. Any other number yields three null pointers, so callers test the
// pointers instead of the range.
UITarget::Slot UITarget::SlotOf(int target) const
{
    switch (target)
    {
        case 1:
            return {target1.Get(), target1Amount.Get(), target1Tick.Get()};
        case 2:
            return {target2.Get(), target2Amount.Get(), target2Tick.Get()};
        case 3:
            return {target3.Get(), target3Amount.Get(), target3Tick.Get()};
        case 4:
            return {target4.Get(), target4Amount.Get(), target4Tick.Get()};
        default:
            return {nullptr, nullptr, nullptr};
    }
}

void UITarget::Start()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level) return;
    const int amounts[] = {level->target1Amount, level->target2Amount, level->target3Amount,
                           level->target4Amount};
    // Both arrays count from 0 while slots count from 1, hence the k - 1 below.
    const int colors[] = {level->target1Color, level->target2Color, level->target3Color, level->target4Color};
    for (int k = 1; k <= 4; ++k)
    {
        const Slot slot = SlotOf(k);
        if (!slot.icon) continue;
        const TARGET_TYPE type = level->TargetType(k);
        if (!HasSlot(type))
        {
            // Switching off the icon's parent hides everything under it in one step; an icon
            // without a parent is left as it is.
            if (GameObject* whole = slot.icon->gameObject->Parent()) whole->SetActive(false);
            continue;
        }
        slot.icon->gameObject->SetActive(true);
        slot.icon->picture = IconOf(type, colors[k - 1]);
        if (const float scale = IconScaleOf(type); scale > 0)
            slot.icon->gameObject->localScale = {scale, scale, 1};
        if (slot.amount)
        {
            slot.amount->gameObject->SetActive(true);
            slot.amount->text = std::to_string(amounts[k - 1]);
        }
        if (slot.tick) slot.tick->gameObject->SetActive(false);
    }
}

// Called once per piece that arrives: a label of "12" becomes "11", and "1" becomes "0", which
// hides the label and shows the tick.
void UITarget::UpdateTargetAmount(int target)
{
    const Slot slot = SlotOf(target);
    if (!slot.amount) return;
    const std::string& text = slot.amount->text;
    // Starts at 0 because from_chars leaves the number untouched when the text holds no digits.
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    number -= 1;
    slot.amount->text = std::to_string(number);
    if (number <= 0)
    {
        slot.amount->gameObject->SetActive(false);
        if (slot.tick) slot.tick->gameObject->SetActive(true);
    }
}
