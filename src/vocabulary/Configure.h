// Configure.h: the one tuning record of the game, its stored names and the resource path of
// every visual object. Tuning values are content: they are read from assets/Tuning/configure.json
// when the record is created (the file says why each value was chosen); the record itself knows
// only plusMoves (5) and maxLevel (100). Every place that creates a visual object asks one of the
// accessors below for its path, never a literal. Look next: Enums.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "vocabulary/SettingsKeys.h"

// Holds the tuning values, the lives state and the resource paths that the rest of the game asks
// for by name. The tuning fields start from the initialisers here and are overwritten by
// ReadTuning during Awake; life, timer and exitDateTime are then loaded from the settings and go
// back through SaveLifeInfo. Stored names and path accessors are static, so they work without an
// instance, while the tuning and the lives need the record to have gone through Awake. Many
// accessors carry a number that follows the colour, layer or item numbering of Enums.h, so the two
// have to change together.
class Configure : public pv::Component
{
public:
    // Starts as null. The pause and quit handlers compare it with this, so they act for the shared
    // record and do nothing for another one.
    static Configure* instance;

    // Until this has run, the fields hold the initialisers below, with life and maxLife both 0.
    void Awake() override;
    // Gives back the claim that Awake made on the single instance.
    void OnDestroy() override;
    // Saves when paused is true. On resuming it reloads life, timer and exitDateTime from the
    // settings, provided an object named LifeBar is found.
    void OnApplicationPause(bool paused) override;
    // Saves the lives one last time, under the same instance check as the pause.
    void OnApplicationQuit() override;

    // Reads the tuning values from a JSON text (comments allowed); false, and a log line, when
    // the text is unreadable. Values the text lacks keep what they had.
    bool ReadTuning(const std::string& text);
    // Saves the lives state (life, timer and the local date and time they stood so, from which
    // the catch-up counts) and flushes the settings: called at every change of the lives and when
    // the game is paused or quits, so a game killed at any moment comes back with the lives it
    // showed.
    void SaveLifeInfo();

    // Times in seconds.
    float swapTime = 0;
    // Stays 0 when the tuning file has no number under this name, as do the other times.
    float destroyTime = 0;
    float dropTime = 0;
    float changingTime = 0;
    float hintDelay = 0;
    // Score and coins.
    int scoreItem = 0, finishedScoreItem = 0;
    // These and the other whole-number fields accept JSON integers; a value written as 100.0 or
    // "100" is ignored and the initialiser stays.
    int bonus1Star = 0, bonus2Star = 0, bonus3Star = 0;
    int package1Amount = 0, package2Amount = 0;
    int beginFiveMovesLevel = 0, beginRainbowLevel = 0, beginBombBreakerLevel = 0;
    int beginFiveMovesCost1 = 0, beginFiveMovesCost2 = 0, beginRainbowCost1 = 0, beginRainbowCost2 = 0;
    int beginBombBreakerCost1 = 0, beginBombBreakerCost2 = 0, singleBreakerCost1 = 0, singleBreakerCost2 = 0;
    int rowBreakerCost1 = 0, rowBreakerCost2 = 0, columnBreakerCost1 = 0, columnBreakerCost2 = 0;
    int rainbowBreakerCost1 = 0, rainbowBreakerCost2 = 0, ovenBreakerCost1 = 0, ovenBreakerCost2 = 0;
    int keepPlayingCost = 0, skipLevelCost = 0;
    // Has a working value of its own, so a missing tuning file does not bring it to 0; a plusMoves
    // entry in the file replaces it.
    int plusMoves = 5;
    bool showHint = false;
    // One field per pack, so that each has its own key in the tuning file; ProductCoin turns a
    // pack number into the right one.
    int product1Coin = 0, product2Coin = 0, product3Coin = 0, product4Coin = 0, product5Coin = 0;
    // The shown prices of the packs, in dollars.
    float product1Price = 0, product2Price = 0, product3Price = 0, product4Price = 0, product5Price = 0;
    int watchVideoCoin = 0;
    // Falls back to 100 when the tuning file gives no whole number under maxLevel.
    int maxLevel = 100;
    bool checkSwap = false;
    bool FBLeaderboard = false;
    int FBLoginCoin = 0;
    int encouragingPopup = 0;
    // Serves twice: as the default for life when none is stored, and as the limit from which
    // SaveLifeInfo treats the lives as full. It therefore has to be read from the tuning before
    // the lives are loaded.
    int maxLife = 0;
    // Three separate numbers, stored as the file gives them; ReadTuning does not add them up into
    // one duration.
    int lifeRecoveryHour = 0, lifeRecoveryMinute = 0, lifeRecoverySecond = 0;
    int recoveryCostPerLife = 0;

    // The coins and the shown price of coin pack 1 to 5; 0 for any other pack.
    int ProductCoin(int pack) const;
    // Takes the same pack number as ProductCoin, so one number selects both halves of an offer:
    // pack 2 gives product2Coin and product2Price. PriceText turns the result into the shown text.
    float ProductPrice(int pack) const;
    // A price as the shop shows it: "$" and the shortest decimal form of the amount ("$0.99").
    static std::string PriceText(float dollars);

    // Run-time state.
    int autoPopup = 0;
    // Kept in memory alone: neither ReadTuning nor SaveLifeInfo touches these flags, so they are
    // false again in a new record.
    bool beginFiveMoves = false, beginRainbow = false, beginBombBreaker = false;
    bool touchIsSwallowed = false;
    // Loaded by Awake, with maxLife standing in when nothing is stored. A change reaches the
    // settings when SaveLifeInfo runs.
    int life = 0;
    // Stored as 0 when the lives are full, whatever it holds in memory at that moment.
    float timer = 0;
    // When life and timer stood as they are: the map's lives bar keeps it at now while its
    // countdown runs; elsewhere it is when the map was left or a life was spent.
    std::string exitDateTime;

    // Stored names: the game data file, its payload members, the lives keys of the settings.
    static inline const std::string game_data = "cookie.dat";
    // These texts name stored data, so changing one means that data written under the old name is
    // no longer found by it. The identifiers may be renamed freely, the texts may not.
    static inline const std::string opened_level = "opened_level";
    static inline const std::string level_statistics = "level_statistics";
    static inline const std::string level_star = "level_star";
    static inline const std::string level_score = "level_score";
    static inline const std::string level_number = "level_number";
    static inline const std::string player_coin = "player_coin";
    static inline const std::string single_breaker = "single_breaker";
    static inline const std::string row_breaker = "row_breaker";
    static inline const std::string column_breaker = "column_breaker";
    static inline const std::string rainbow_breaker = "rainbow_breaker";
    static inline const std::string oven_breaker = "oven_breaker";
    static inline const std::string begin_five_moves = "begin_five_moves";
    static inline const std::string begin_rainbow = "begin_rainbow";
    static inline const std::string begin_bomb_breaker = "begin_bomb_breaker";
    // These three take their names from SettingsKeys instead of repeating the texts, so a key is
    // changed there and not here. Awake, SaveLifeInfo and the resume code use them for the same
    // three values and must keep agreeing.
    static inline const std::string& exit_date_time = SettingsKeys::string_exit_date_time;
    static inline const std::string& stringLife = SettingsKeys::string_life;
    static inline const std::string& stringTimer = SettingsKeys::string_timer;

    // Resource paths.
    static std::string NodePrefab() { return "Prefabs/PlayScene/Node"; }
    // The tile paths for light, dark and none are complete names, unlike the border paths after
    // them.
    static std::string LightTilePrefab() { return "Prefabs/PlayScene/TileLayer/LightTile"; }
    static std::string DarkTilePrefab() { return "Prefabs/PlayScene/TileLayer/DarkTile"; }
    static std::string NoneTilePrefab() { return "Prefabs/PlayScene/TileLayer/NoneTile"; }
    // The four border accessors return a folder with its closing slash, not a finished path; the
    // caller has to append the name of the piece.
    static std::string TileBorderTop() { return "Prefabs/PlayScene/TileLayer/Top/"; }
    static std::string TileBorderBottom() { return "Prefabs/PlayScene/TileLayer/Bottom/"; }
    static std::string TileBorderLeft() { return "Prefabs/PlayScene/TileLayer/Left/"; }
    static std::string TileBorderRight() { return "Prefabs/PlayScene/TileLayer/Right/"; }
    // The number is the colour number of Enums.h: 1 blue, 2 green, 3 orange, 4 purple, 5 red, 6
    // yellow. Cookie4 therefore gives the same path as "Prefabs/Cookies/" followed by
    // ColorWord(4), which is "purple". The breaker accessors below keep this order and add a
    // suffix.
    static std::string Cookie1() { return "Prefabs/Cookies/blue"; }
    static std::string Cookie2() { return "Prefabs/Cookies/green"; }
    static std::string Cookie3() { return "Prefabs/Cookies/orange"; }
    static std::string Cookie4() { return "Prefabs/Cookies/purple"; }
    static std::string Cookie5() { return "Prefabs/Cookies/red"; }
    static std::string Cookie6() { return "Prefabs/Cookies/yellow"; }
    // Column and row breakers differ in the suffix alone, so a mix-up still gives a valid path but
    // shows the wrong piece.
    static std::string Cookie1ColumnBreaker() { return "Prefabs/Cookies/blue_column_breaker"; }
    static std::string Cookie2ColumnBreaker() { return "Prefabs/Cookies/green_column_breaker"; }
    static std::string Cookie3ColumnBreaker() { return "Prefabs/Cookies/orange_column_breaker"; }
    static std::string Cookie4ColumnBreaker() { return "Prefabs/Cookies/purple_column_breaker"; }
    static std::string Cookie5ColumnBreaker() { return "Prefabs/Cookies/red_column_breaker"; }
    static std::string Cookie6ColumnBreaker() { return "Prefabs/Cookies/yellow_column_breaker"; }
    static std::string Cookie1RowBreaker() { return "Prefabs/Cookies/blue_row_breaker"; }
    static std::string Cookie2RowBreaker() { return "Prefabs/Cookies/green_row_breaker"; }
    static std::string Cookie3RowBreaker() { return "Prefabs/Cookies/orange_row_breaker"; }
    static std::string Cookie4RowBreaker() { return "Prefabs/Cookies/purple_row_breaker"; }
    static std::string Cookie5RowBreaker() { return "Prefabs/Cookies/red_row_breaker"; }
    static std::string Cookie6RowBreaker() { return "Prefabs/Cookies/yellow_row_breaker"; }
    // Same colour order with the suffix _bomb_breaker: number 5 is red.
    static std::string Cookie1BombBreaker() { return "Prefabs/Cookies/blue_bomb_breaker"; }
    static std::string Cookie2BombBreaker() { return "Prefabs/Cookies/green_bomb_breaker"; }
    static std::string Cookie3BombBreaker() { return "Prefabs/Cookies/orange_bomb_breaker"; }
    static std::string Cookie4BombBreaker() { return "Prefabs/Cookies/purple_bomb_breaker"; }
    static std::string Cookie5BombBreaker() { return "Prefabs/Cookies/red_bomb_breaker"; }
    static std::string Cookie6BombBreaker() { return "Prefabs/Cookies/yellow_bomb_breaker"; }
    // The paths follow the pattern of the other breakers, but the ITEM_TYPE numbers do not: the X
    // breakers sit together at 48 to 53 instead of next to their cookies, so a number cannot be
    // worked out from the cookie's by a fixed step.
    static std::string Cookie1XBreaker() { return "Prefabs/Cookies/blue_x_breaker"; }
    static std::string Cookie2XBreaker() { return "Prefabs/Cookies/green_x_breaker"; }
    static std::string Cookie3XBreaker() { return "Prefabs/Cookies/orange_x_breaker"; }
    static std::string Cookie4XBreaker() { return "Prefabs/Cookies/purple_x_breaker"; }
    static std::string Cookie5XBreaker() { return "Prefabs/Cookies/red_x_breaker"; }
    static std::string Cookie6XBreaker() { return "Prefabs/Cookies/yellow_x_breaker"; }
    // Has no number because the rainbow piece exists once, not per colour; ITEM_TYPE likewise has
    // a single COOKIE_RAINBOW.
    static std::string CookieRainbow() { return "Prefabs/Cookies/rainbow"; }
    static std::string Marshmallow() { return "Prefabs/Items/marshmallow"; }
    // Numbers 1 to 6 line up with GINGERBREAD_1 to GINGERBREAD_6, whose values are 29 to 34.
    static std::string Gingerbread1() { return "Prefabs/Items/gingerbread_1"; }
    static std::string Gingerbread2() { return "Prefabs/Items/gingerbread_2"; }
    static std::string Gingerbread3() { return "Prefabs/Items/gingerbread_3"; }
    static std::string Gingerbread4() { return "Prefabs/Items/gingerbread_4"; }
    static std::string Gingerbread5() { return "Prefabs/Items/gingerbread_5"; }
    static std::string Gingerbread6() { return "Prefabs/Items/gingerbread_6"; }
    // The picture without a number, kept apart from the six numbered ones.
    static std::string GingerbreadGeneric() { return "Prefabs/Items/gingerbread_generic"; }
    // Here the number counts layers, not colours: Chocolate3 belongs to CHOCOLATE_3_LAYER.
    static std::string Chocolate1() { return "Prefabs/Items/chocolate_1"; }
    static std::string Chocolate2() { return "Prefabs/Items/chocolate_2"; }
    static std::string Chocolate3() { return "Prefabs/Items/chocolate_3"; }
    static std::string Chocolate4() { return "Prefabs/Items/chocolate_4"; }
    static std::string Chocolate5() { return "Prefabs/Items/chocolate_5"; }
    static std::string Chocolate6() { return "Prefabs/Items/chocolate_6"; }
    // Numbers 1 to 6 line up with ROCK_CANDY_1 to ROCK_CANDY_6, so they are not layers as with the
    // chocolate above.
    static std::string RockCandy1() { return "Prefabs/Items/rock_candy_1"; }
    static std::string RockCandy2() { return "Prefabs/Items/rock_candy_2"; }
    static std::string RockCandy3() { return "Prefabs/Items/rock_candy_3"; }
    static std::string RockCandy4() { return "Prefabs/Items/rock_candy_4"; }
    static std::string RockCandy5() { return "Prefabs/Items/rock_candy_5"; }
    static std::string RockCandy6() { return "Prefabs/Items/rock_candy_6"; }
    static std::string RockCandyGeneric() { return "Prefabs/Items/rock_candy_generic"; }
    // Runs from 1 to 20, the number a collectible carries in its colour field. ColorWord covers 1
    // to 6 alone and would name a cookie colour for the first six, so it must not be used to build
    // these paths.
    static std::string Collectible1() { return "Prefabs/Items/collectible_1"; }
    static std::string Collectible2() { return "Prefabs/Items/collectible_2"; }
    static std::string Collectible3() { return "Prefabs/Items/collectible_3"; }
    static std::string Collectible4() { return "Prefabs/Items/collectible_4"; }
    static std::string Collectible5() { return "Prefabs/Items/collectible_5"; }
    static std::string Collectible6() { return "Prefabs/Items/collectible_6"; }
    static std::string Collectible7() { return "Prefabs/Items/collectible_7"; }
    static std::string Collectible8() { return "Prefabs/Items/collectible_8"; }
    static std::string Collectible9() { return "Prefabs/Items/collectible_9"; }
    static std::string Collectible10() { return "Prefabs/Items/collectible_10"; }
    static std::string Collectible11() { return "Prefabs/Items/collectible_11"; }
    static std::string Collectible12() { return "Prefabs/Items/collectible_12"; }
    static std::string Collectible13() { return "Prefabs/Items/collectible_13"; }
    static std::string Collectible14() { return "Prefabs/Items/collectible_14"; }
    static std::string Collectible15() { return "Prefabs/Items/collectible_15"; }
    static std::string Collectible16() { return "Prefabs/Items/collectible_16"; }
    static std::string Collectible17() { return "Prefabs/Items/collectible_17"; }
    static std::string Collectible18() { return "Prefabs/Items/collectible_18"; }
    static std::string Collectible19() { return "Prefabs/Items/collectible_19"; }
    static std::string Collectible20() { return "Prefabs/Items/collectible_20"; }
    static std::string CollectibleBox() { return "Prefabs/Items/collectible_box"; }
    // The number matches WAFFLE_TYPE, where 0 means no waffle and so has no path.
    static std::string Waffle1() { return "Prefabs/Items/waffle_1"; }
    static std::string Waffle2() { return "Prefabs/Items/waffle_2"; }
    static std::string Waffle3() { return "Prefabs/Items/waffle_3"; }
    static std::string Cage1() { return "Prefabs/Items/cage_1"; }
    // This and the two generic paths below have no colour in their names, unlike the breakers
    // under Prefabs/Cookies.
    static std::string ColumnRowBreaker() { return "Prefabs/Items/column_row_breaker"; }
    static std::string GenericBombBreaker() { return "Prefabs/Items/generic_bomb_breaker"; }
    static std::string GenericXBreaker() { return "Prefabs/Items/generic_x_breaker"; }
    // These six are named by colour word, while the breaker effects that follow use the colour
    // number. The spaces, capitals and brackets are part of the resource name.
    static std::string BlueCookieExplosion() { return "Effects/Cookie Explosion (Blue)"; }
    static std::string GreenCookieExplosion() { return "Effects/Cookie Explosion (Green)"; }
    static std::string OrangeCookieExplosion() { return "Effects/Cookie Explosion (Orange)"; }
    static std::string PurpleCookieExplosion() { return "Effects/Cookie Explosion (Purple)"; }
    static std::string RedCookieExplosion() { return "Effects/Cookie Explosion (Red)"; }
    static std::string YellowCookieExplosion() { return "Effects/Cookie Explosion (Yellow)"; }
    // The number is again the colour: BreakerExplosion2 is the green one.
    static std::string BreakerExplosion1() { return "Effects/Explosion (Blue)"; }
    static std::string BreakerExplosion2() { return "Effects/Explosion (Green)"; }
    static std::string BreakerExplosion3() { return "Effects/Explosion (Orange)"; }
    static std::string BreakerExplosion4() { return "Effects/Explosion (Purple)"; }
    static std::string BreakerExplosion5() { return "Effects/Explosion (Red)"; }
    static std::string BreakerExplosion6() { return "Effects/Explosion (Yellow)"; }
    // One striped effect per colour, shared by name between column and row breakers; number 6 is
    // yellow.
    static std::string ColRowBreaker1() { return "Effects/Striped (Blue)"; }
    static std::string ColRowBreaker2() { return "Effects/Striped (Green)"; }
    static std::string ColRowBreaker3() { return "Effects/Striped (Orange)"; }
    static std::string ColRowBreaker4() { return "Effects/Striped (Purple)"; }
    static std::string ColRowBreaker5() { return "Effects/Striped (Red)"; }
    static std::string ColRowBreaker6() { return "Effects/Striped (Yellow)"; }
    static std::string RainbowExplosion() { return "Effects/Rainbow"; }
    // The resource is called Moves Ring, so a search for the accessor's name does not find it
    // among the effects.
    static std::string RingExplosion() { return "Effects/Moves Ring"; }
    static std::string MarshmallowExplosion() { return "Effects/Marshmallow Explosion"; }
    static std::string ChocolateExplosion() { return "Effects/Chocolate Explosion"; }
    static std::string BoosterActive() { return "Effects/Booster Active"; }
    static std::string StarExplode() { return "Effects/StarExplode"; }
    // Numbered 1 to 6 in the resource name itself, with no colour word to check the number
    // against.
    static std::string ColumnBreakerAnimation1() { return "StripeAnim/StripeAnim1"; }
    static std::string ColumnBreakerAnimation2() { return "StripeAnim/StripeAnim2"; }
    static std::string ColumnBreakerAnimation3() { return "StripeAnim/StripeAnim3"; }
    static std::string ColumnBreakerAnimation4() { return "StripeAnim/StripeAnim4"; }
    static std::string ColumnBreakerAnimation5() { return "StripeAnim/StripeAnim5"; }
    static std::string ColumnBreakerAnimation6() { return "StripeAnim/StripeAnim6"; }
    // A second set with the same numbering; the difference lies in the Big prefix of the file
    // name.
    static std::string BigColumnBreakerAnimation1() { return "StripeAnim/BigStripeAnim1"; }
    static std::string BigColumnBreakerAnimation2() { return "StripeAnim/BigStripeAnim2"; }
    static std::string BigColumnBreakerAnimation3() { return "StripeAnim/BigStripeAnim3"; }
    static std::string BigColumnBreakerAnimation4() { return "StripeAnim/BigStripeAnim4"; }
    static std::string BigColumnBreakerAnimation5() { return "StripeAnim/BigStripeAnim5"; }
    static std::string BigColumnBreakerAnimation6() { return "StripeAnim/BigStripeAnim6"; }
    static std::string StarGold() { return "Prefabs/PlayScene/UI/StarGold"; }
    // Returns the same path as StarGold but as a literal of its own, so moving the prefab means
    // changing both.
    static std::string ProgressGoldStar() { return "Prefabs/PlayScene/UI/StarGold"; }
    static std::string Mask() { return "Prefabs/PlayScene/Mask"; }
    static std::string LoadingImage() { return "Prefabs/MapScene/Loading Image"; }
    // The step accessors from here to Level76Step1 spell out the paths that HelpStep builds from
    // its two numbers: Level1Step1() equals HelpStep(1, 1). A step added, removed or moved has to
    // be changed in both places.
    static std::string Level1Step1() { return "Prefabs/PlayScene/Help/Level1Step1"; }
    static std::string Level1Step2() { return "Prefabs/PlayScene/Help/Level1Step2"; }
    static std::string Level1Step3() { return "Prefabs/PlayScene/Help/Level1Step3"; }
    static std::string Level2Step1() { return "Prefabs/PlayScene/Help/Level2Step1"; }
    static std::string Level2Step2() { return "Prefabs/PlayScene/Help/Level2Step2"; }
    static std::string Level2Step3() { return "Prefabs/PlayScene/Help/Level2Step3"; }
    static std::string Level3Step1() { return "Prefabs/PlayScene/Help/Level3Step1"; }
    static std::string Level3Step2() { return "Prefabs/PlayScene/Help/Level3Step2"; }
    static std::string Level3Step3() { return "Prefabs/PlayScene/Help/Level3Step3"; }
    static std::string Level3Step4() { return "Prefabs/PlayScene/Help/Level3Step4"; }
    static std::string Level3Step5() { return "Prefabs/PlayScene/Help/Level3Step5"; }
    static std::string Level4Step1() { return "Prefabs/PlayScene/Help/Level4Step1"; }
    static std::string Level4Step2() { return "Prefabs/PlayScene/Help/Level4Step2"; }
    static std::string Level4Step3() { return "Prefabs/PlayScene/Help/Level4Step3"; }
    static std::string Level5Step1() { return "Prefabs/PlayScene/Help/Level5Step1"; }
    static std::string Level5Step2() { return "Prefabs/PlayScene/Help/Level5Step2"; }
    static std::string Level6Step1() { return "Prefabs/PlayScene/Help/Level6Step1"; }
    static std::string Level7Step1() { return "Prefabs/PlayScene/Help/Level7Step1"; }
    static std::string Level7Step2() { return "Prefabs/PlayScene/Help/Level7Step2"; }
    static std::string Level9Step1() { return "Prefabs/PlayScene/Help/Level9Step1"; }
    // A BeginStep path, which HelpBeginStep(10) returns and HelpStep does not; levels 20 and 23
    // work the same way.
    static std::string Level10BeginStep1() { return "Prefabs/PlayScene/Help/Level10BeginStep1"; }
    static std::string Level12Step1() { return "Prefabs/PlayScene/Help/Level12Step1"; }
    static std::string Level12Step2() { return "Prefabs/PlayScene/Help/Level12Step2"; }
    static std::string Level13Step1() { return "Prefabs/PlayScene/Help/Level13Step1"; }
    static std::string Level13Step2() { return "Prefabs/PlayScene/Help/Level13Step2"; }
    static std::string Level15Step1() { return "Prefabs/PlayScene/Help/Level15Step1"; }
    static std::string Level15Step2() { return "Prefabs/PlayScene/Help/Level15Step2"; }
    static std::string Level16Step1() { return "Prefabs/PlayScene/Help/Level16Step1"; }
    static std::string Level18Step1() { return "Prefabs/PlayScene/Help/Level18Step1"; }
    static std::string Level18Step2() { return "Prefabs/PlayScene/Help/Level18Step2"; }
    static std::string Level20BeginStep1() { return "Prefabs/PlayScene/Help/Level20BeginStep1"; }
    static std::string Level23BeginStep1() { return "Prefabs/PlayScene/Help/Level23BeginStep1"; }
    static std::string Level25Step1() { return "Prefabs/PlayScene/Help/Level25Step1"; }
    static std::string Level25Step2() { return "Prefabs/PlayScene/Help/Level25Step2"; }
    static std::string Level31Step1() { return "Prefabs/PlayScene/Help/Level31Step1"; }
    static std::string Level61Step1() { return "Prefabs/PlayScene/Help/Level61Step1"; }
    static std::string Level76Step1() { return "Prefabs/PlayScene/Help/Level76Step1"; }
    // Puts the folder in front of the name as given, without checking that such a picture exists.
    static std::string Cake(const std::string& name) { return "Cakes/" + name; }
    // The picture of a level's cake at a stage from 1 (plain) to 4 (finished).
    static std::string CakePicture(int cake, int stage)
    {
        // Cake 2 at stage 3 gives "Cakes/cake_2_3". The numbers are written in unpadded, so file
        // names must not have leading zeros.
        return Cake("cake_" + std::to_string(cake) + "_" + std::to_string(stage));
    }
    // The accessor of a tutorial step ("Prefabs/PlayScene/Help/Level3Step2"), or empty when the
    // level has no such step.
    static std::string HelpStep(int level, int step);
    // The path of the BeginStep1 prefab for levels 10, 20 and 23; empty for other levels, so test
    // for that before loading.
    static std::string HelpBeginStep(int level);
};
