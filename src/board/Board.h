// Board.h: the play scene's board: the grid of cells, its geometry and lookups, and its
// construction from the loaded level. This header declares the fields and operations the game
// names for the board; each is defined with the subsystem that owns it (Board.cpp here for the
// grid and its construction; the turn flow, matching, gravity, hints and boosters add theirs).
// The board's rules keep time on the fixed clock (WaitFixedSeconds, animations SetFixed), so a
// level plays out the same at any frame rate; only what merely shows runs on the frames.
// Look next: Node.h, level/LevelLoader.h, PlayScene.h, play/TurnFlow.cpp.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "vocabulary/Enums.h"

class Cage;
class Item;
class Node;
class PopupOpener;
class UITarget;
class UITop;
class Waffle;

class Board : public pv::Component
{
  public:
    // Loads the level when the play scene was opened without a chosen one.
    void Awake() override;
    // The level start (play/TurnFlow.cpp): moves and targets, the grid, the begin boosters, no
    // chance lines, then the target intro.
    void Start() override;
    // The input gate: presses and releases on pieces while the board waits for the player, then
    // the drag step of the pieces being dragged (match/Swap.cpp).
    void Update() override;
    // A board left in DESTROYING_ITEMS with nothing running waits for the player again; on the
    // fixed clock, as every rule of the board (match/Swap.cpp).
    void FixedUpdate() override;

    std::vector<pv::Handle<Node>> nodes; // W x H cells in index order
    std::vector<pv::Handle<Item>> hintItems;
    pv::Vector3 firstNodePosition; // the position of cell (0, 0); zero until first computed

    // Construction, in the order GenerateBoard runs the steps.
    void GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GenerateWaffleLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();

    // Geometry: cells are 0.96 units square, the grid centred on x = 0 and y = -1, row 0 on top.
    float NodeSize() const { return 0.96f; }
    pv::Vector3 CalculateFirstNodePosition();
    // Inline: the falls ask it of every piece at each pass.
    pv::Vector3 NodeLocalPosition(int i, int j)
    {
        if (!firstNodePositionKnown)
        {
            firstNodePosition = CalculateFirstNodePosition();
            firstNodePositionKnown = true;
        }
        return {firstNodePosition.x + j * NodeSize(), firstNodePosition.y - i * NodeSize(), 0};
    }
    int NodeOrder(int i, int j) const;
    // The cell, or none outside the board: the lookup under every neighbour query of the match
    // engine, inline. The grid's size as it was built.
    Node* GetNode(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= gridRows || column >= gridColumns) return nullptr;
        const size_t index =
            static_cast<size_t>(row) * static_cast<size_t>(gridColumns) + static_cast<size_t>(column);
        return index < nodes.size() ? nodes[index].Get() : nullptr;
    }
    // Scene position of the first piece in column j at row i or below; zero when there is none.
    pv::Vector3 ColumnFirstItemPosition(int i, int j) const;
    // The piece of every cell in index order, an empty handle where a cell has none.
    std::vector<pv::Handle<Item>> GetListItems() const;

    // ---- turn flow: state, moves, score, stars and targets (play/TurnFlow.cpp) ----------------

    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    bool lockSwap = false; // a move is being resolved: no new swap may start
    int moveLeft = 0;
    int dropTime = 0; // cascade pass of the current move; multiplies the score
    int score = 0;
    int star = 0; // 0 to 3, written when the level is won
    int target1Left = 0, target2Left = 0, target3Left = 0, target4Left = 0;
    // The counters the routines wait on.
    int destroyingItems = 0; // clearings running
    int droppingItems = 0;   // falls running
    int flyingItems = 0;     // collected pieces on their way to the target panel
    int matching = 0;        // cascade routines running
    int cascadePasses = 0;   // passes of the turn's cascades in all, against their limit
    // While a watch of the moves asks for them (noteClearings), the pieces whose clearing began
    // since it last looked, in the order they began; the watch empties the list.
    bool noteClearings = false;
    std::vector<pv::Handle<Item>> clearingsBegun;
    bool showingInspiringPopup = false;
    // Where collected pieces fly to: the target icons' places, in world units.
    pv::Handle<pv::GameObject> target1, target2, target3, target4;
    pv::Handle<::UITarget> UITarget;
    pv::Handle<::UITop> UITop;
    pv::Handle<PopupOpener> targetPopup, completedPopup, winPopup, losePopup, plus5MovesPopup;
    pv::Handle<PopupOpener> amazingPopup, excellentPopup, greatPopup, ratePopup;
    pv::Handle<PopupOpener> winpopupClassic, losePopupClassic, noMatchesPopup;
    pv::Handle<pv::GameObject> finalPopup; // the win, lose or rating dialog, once opened

    // All four target counters are 0.
    bool IsLevelCompleted() const;
    // Target accounting for a piece that starts clearing, a removed waffle layer, a removed cage:
    // lowers the first matching slot that still needs some and sends a copy of its icon flying.
    void CollectItem(Item* item);
    void CollectWaffle(Waffle* waffle);
    void CollectCage(Cage* cage);
    // The flight of a collected piece to the icon of target slot order (1 to 4).
    pv::Routine CollectItemAnim(pv::Handle<pv::GameObject> item, int order);
    // The target intro: its popup shown for a second, then the player's turn.
    pv::Routine StartTargetPopup();
    void TargetPopup();
    pv::Routine Plus5MovesPopup();
    // Encouragement after a long cascade: one of three banners with its spoken word.
    void ShowInspiringPopup();
    pv::Routine InspiringPopup(pv::Handle<PopupOpener> popupOpener, int encouraging);
    // Up to number distinct plain pieces, in random order.
    std::vector<pv::Handle<Item>> GetRandomItems(int number) const;
    // Every rainbow piece and breaker, in board order.
    std::vector<pv::Handle<Item>> GetAllSpecialItems() const;
    // The bonus phase: the moves left become special pieces, then every special piece is set off.
    pv::Routine PreWinAutoPlay();
    // The end of the last move: the win (or rate) popup when the targets are met, else the lose popup.
    void WinOrLose();
    // The board has opened the popup that ends the level.
    bool FinalPopupOpened() const;
    // A won level: stars, best result, the next level opened, the star coins.
    void SaveLevelInfo();
    // Advert hooks: a final popup opens; an interstitial without a callback.
    void ShowAds();
    pv::Routine ShowPopupAds();
    pv::Routine PostLevelScoretoServer();

    // ---- the match engine: swap, matching, clearing, gravity (match/) -------------------------

    pv::Handle<Item> touchedItem, swappedItem;
    std::vector<pv::Handle<Item>> changingList;  // converted pieces cleared one by one
    std::vector<pv::Handle<Item>> sameColorList; // pieces of one colour cleared one by one
    // Gingerbread moves once per player move; the press of a new drag clears these.
    bool movingGingerbread = false, generatingGingerbread = false, skipGenerateGingerbread = false;

    // The swap's test (match/Swap.cpp): the board would take the swap of the pieces of two
    // neighbouring cells when both are movable and not being cleared, and a line forms or they
    // make a combination, or swaps are not checked. SwapsTaken lists every swap of a cell with
    // its right and its lower neighbour that it takes, in cell order, the right one first, as
    // the two cells' indices in nodes (with first, only the first); the board is read once for
    // all of them. HasLegalMove: some swap on the board would be taken.
    void SwapsTaken(std::vector<std::pair<int, int>>& out, bool first = false) const;
    bool HasLegalMove() const;
    // What the searches for a move (the swap's test, the hint's finders) ask of each cell, read
    // once into a table with a border of two empty cells: a settled board is searched several
    // times over (the no-move check, the hint, a player looking for a swap), so each search reads
    // the board once and the swap search keeps its answer for as long as the table is the same.
    struct CellView
    {
        Item* piece = nullptr;
        int color = -1; // the piece's colour when it can match, -1 otherwise
        ITEM_TYPE type = ITEM_TYPE::NONE;
        bool movable = false;
        bool destroying = false;
    };
    struct BoardView
    {
        int rows = 0, columns = 0, stride = 0; // the grid as built; stride = columns + 4
        std::vector<CellView> cells;
        // What the swap's test asks of each cell, a piece being cleared counting as none: the
        // key a line compares (-1 where none passes) and the type of a piece that may be swapped
        // (-1 for none).
        std::vector<int> keys, types;
        size_t At(int i, int j) const { return static_cast<size_t>((i + 2) * stride + j + 2); }
        bool special = false; // read with the cells: some piece is a rainbow piece or a breaker
    };
    // The swap search's last answer and the view's keys and types it was found on: the answer
    // stands while they do; complete: every swap is listed, not only the first.
    struct SwapMemo
    {
        std::vector<int> keys, types;
        std::vector<char> special; // a rainbow piece or a breaker
        std::vector<std::pair<int, int>> swaps;
        int rows = 0, columns = 0;
        bool checked = false, complete = false, valid = false;
    };
    // The cells GetNode finds, empty where it finds none; without cells, only the keys and types
    // (the records in cells are left as they were).
    void ReadView(BoardView& view, bool cells = true) const;
    void SwapsTaken(const BoardView& view, std::vector<std::pair<int, int>>& out, bool first = false) const;
    bool HasLegalMove(const BoardView& view) const;
    // The pieces of the player's last swap are still trading places (or going back).
    bool SwapUnderWay() const;
    // A line of three or more pieces of one colour would run through the cell, with the pieces
    // of the cells a and b traded (none: as the board stands).
    bool LineThrough(const Node& cell, const Node* a = nullptr, const Node* b = nullptr) const;

    // Matching (match/Matching.cpp). A line is a list of pieces in discovery order, held in
    // place: it is a run along one row or column, and the board's reading takes at most 32 of
    // each, so a scan's lines share the list's one block.
    class Line
    {
      public:
        static constexpr size_t kCapacity = 32;
        using value_type = Item*;
        using iterator = Item**;
        using const_iterator = Item* const*;

        Line() = default;
        Line(const Line& other) { *this = other; }
        // The first kCapacity pieces of a cell's own search (Node::FindMatches).
        explicit Line(const std::vector<Item*>& from) : count(std::min(from.size(), kCapacity))
        {
            std::copy_n(from.begin(), count, pieces);
        }
        Line& operator=(const Line& other)
        {
            count = other.count;
            std::copy(other.begin(), other.end(), pieces);
            return *this;
        }
        // A line runs along one row or column, and a side is at most kCapacity cells: a piece
        // past that is never written outside the storage.
        void push_back(Item* piece)
        {
            assert(count < kCapacity);
            if (count < kCapacity) pieces[count++] = piece;
        }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        Item* operator[](size_t k) const { return pieces[k]; }
        iterator begin() { return pieces; }
        iterator end() { return pieces + count; }
        const_iterator begin() const { return pieces; }
        const_iterator end() const { return pieces + count; }
        friend bool operator==(const Line& a, const Line& b)
        {
            return std::equal(a.begin(), a.end(), b.begin(), b.end());
        }

      private:
        Item* pieces[kCapacity];
        size_t count = 0;
    };
    // One reading of the board for finding lines: each cell's piece, and for each row a bit for
    // each cell that holds a key (valid), whose right neighbour holds the same key (right), and
    // whose neighbour below does (down). A key is the colour of a piece that can match and is not
    // being cleared.
    struct LineReading
    {
        int rows = 0, columns = 0;
        std::vector<Item*> pieces;
        std::vector<uint32_t> valid, right, down;
        // The cell holds no key from now on.
        void Cleared(int i, int j);
    };
    void ReadLines(LineReading& reading) const;
    // The length of the line Node::FindMatches(NONE, 3) finds from the cell (0: none), without
    // listing it.
    int LineLength(const Node* cell) const;
    static std::vector<Line> ListLines(const LineReading& reading, FIND_DIRECTION direction, int matches);
    std::vector<Line> GetMatches(FIND_DIRECTION direction, int matches) const;
    // What a cascade pass keeps while it decides its lines, one after the other: the reading they
    // were listed from, less the pieces whose clearing has begun since, and the L and T rule's
    // row lines on it.
    struct PassLines
    {
        LineReading reading;
        std::optional<std::vector<Line>> rows;
    };
    // Reads the board for a pass and lists its lines.
    std::vector<Line> ScanPass(PassLines& pass) const;
    // The piece's clearing may have begun: the pass's reading follows the board.
    void ClearingBegun(PassLines& pass, const Item& piece) const;
    void SetBombBreakerOrXBreakerCombine(const std::vector<Line>& lists, const LineReading& reading);
    void SetColRowBreakerCombine(const Line& combine);
    void SetRainbowCombine(const Line& combine);
    // The decision a cascade pass takes for each line of lists before clearing it: the L and T
    // rule (on a fresh reading) for a line of three among several, the breaker of a four, the
    // rainbow of a five or more. With pass, the rule reads the pass's reading instead, which the
    // pass keeps up with the clearings it begins (the only change the reading sees).
    void MarkLine(const std::vector<Line>& lists, const Line& line, PassLines* pass = nullptr);
    void GenerateNoMatches();

    // Clearing (match/Destroy.cpp) and the cascade (match/Cascade.cpp).
    // Timed clears running: a colour, converted pieces one by one, the whole board. Each ends by
    // starting a cascade, so no cascade ends the turn while one runs.
    int sweeping = 0;
    std::vector<Item*> ItemAround(const Node* node) const;
    std::vector<Item*> XCrossItems(const Node* node) const;
    std::vector<Item*> ColumnItems(int column) const;
    std::vector<Item*> RowItems(int row) const;
    void DestroySameColorList();
    pv::Routine StartDestroySameColorList();
    void DestroyChangingList();
    pv::Routine StartDestroyChangingList();
    void DoubleRainbowDestroy();
    pv::Routine DestroyWholeBoard();
    // Starts a cascade routine.
    void FindMatches();
    pv::Routine DestroyMatches();

    // Gravity (match/Gravity.cpp). Each step reads the grid for itself; Drop reads it once for
    // all of them (FallGrid, below).
    void Drop();
    void SetDropTargets();
    void GenerateNewItems(bool IsDrop, pv::Vector3 pos);
    void Move();
    void DropItems();

    // ---- obstacles (play/Obstacles.cpp) -------------------------------------------------------

    // Neighbour damage of a piece that starts clearing: the marshmallows, the chocolate and the
    // rock candy of its colour in the four cells around it each take a hit. Blockers, gingerbread
    // and collectibles never damage their neighbours, and nothing does in the bonus phase.
    void DestroyNeighborItems(Item* item); // all three
    void DestroyMarshmallow(Item* item);
    void DestroyChocolate(Item* item);
    void DestroyRockCandy(Item* item);
    // The refill makes a marshmallow only while the board holds fewer than the marshmallow
    // targets still need plus the level's margin.
    bool CheckGenerateMarshmallow();
    int MarshmallowOnBoard() const;

    // ---- gingerbread and collectibles (play/GingerbreadAndCollectibles.cpp) -----------------

    int skipGingerbreadCount = 0; // ends of move in a row on which the draw made no gingerbread
    bool IsGingerbreadTarget() const;
    // The gingerbread pieces, in board order.
    std::vector<pv::Handle<Item>> GingerbreadOnBoard() const;
    // The piece a gingerbread in node climbs past: the movable piece above it (holes and
    // pass-through cells skipped), the gingerbread's own piece when the way up is blocked, none
    // at the top of the board.
    Item* GetUpperItem(Node* node) const;
    // At the end of a move: every gingerbread climbs one cell (or escapes from the top row);
    // true when there was a gingerbread to handle.
    bool MoveGingerbread();
    // At the end of a move: maybe turns a piece at the bottom of a marked column into a
    // gingerbread; true when it did.
    bool GenerateGingerbread();
    // The collectibles the refill should drop, one entry per missing piece; empty when none.
    std::vector<ITEM_TYPE> CheckGenerateCollectible();
    static ITEM_TYPE ColorToCollectible(int color);
    // Collectibles on the board: all of them for color 0, else those whose number is color.
    int CollectibleOnBoard(int color) const;
    // Collects the first collectible standing on an exit that a target still wants; true when
    // it did.
    bool CollectCollectible();

    // ---- boosters (play/BoosterEffects.cpp) ------------------------------------------------------

    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE; // the armed in-play booster (the bar arms it)
    pv::Handle<Item> ovenTouchItem;            // the oven's first pick, or none
    // The begin boosters chosen before the level, when the grid is built: five more moves, a
    // rainbow piece and a bomb breaker on movable plain pieces, each spending one unit of stock.
    void BeginBooster();
    // The armed booster takes the pressed piece, if it accepts it; otherwise it stays armed.
    void DestroyBoosterItems(Item* boosterItem);
    // The effects. Each ends through the cascade, which settles the turn without spending a move.
    void DestroySingleBooster(Item* boosterItem);
    pv::Routine DestroyRowBooster(pv::Handle<Item> boosterItem);
    pv::Routine DestroyColumnBooster(pv::Handle<Item> boosterItem);
    pv::Routine DestroyRainbowBooster(pv::Handle<Item> boosterItem);
    pv::Routine DestroyOvenBooster(pv::Handle<Item> boosterItem);

    // ---- hints and the no-move reshuffle (play/Hints.cpp) ---------------------------------------

    int checkHintCall = 0; // check routines inside; a second one leaves at once
    int showHintCall = 0;  // the same guard for the display routine
    // Starts the hint check.
    void Hint();
    // Looks for a move: shows it, or reshuffles a board that has none.
    pv::Routine CheckHint();
    // Waits the hint delay, shakes the pieces of hintItems, then checks again.
    pv::Routine ShowHint();
    void OnCompleteShowHint(pv::Handle<Item> item);
    // Stops the shake, turns the pieces upright and forgets the hint.
    void HideHint();
    // The finders: each leaves its hint in hintItems and returns true, or leaves it empty.
    bool GetHintByRainbowItem();
    bool GetHintByBreaker();
    bool GetHintByColor();
    bool GetHintByRainbowItem(const BoardView& view);
    bool GetHintByBreaker(const BoardView& view);
    bool GetHintByColor(const BoardView& view);
    void CheckHintNode(Node* node, int color, bool needMove);
    // The list in a new order drawn from the hint search's own generator, seeded from the game's
    // source when the board is built: how often the search runs (how long the player idles)
    // never changes the game's draws, nor the level's colours that the refills draw from.
    std::vector<int> Shuffle(std::vector<int> list);
    std::optional<pv::RandomSource> hintShuffle;
    // Every movable plain piece takes a new colour of the level's draw.
    void NoMoveRegenerate();
    // Colourings tried, one a frame, before the pieces are laid out with a move.
    static constexpr int kReshuffleAttempts = 60;

    // Nothing moves, clears, falls or flies, no cascade or timed clear runs, and the board waits
    // for the player (or has opened its final popup).
    bool IsStill() const;
    // The rule every move, combination, booster and reshuffle ends by: the board is still, and
    // either its final popup is open, or it waits for the player with moves left and a swap it
    // would take (unless the tuning switches the reshuffle off, which is what gives a board
    // without one a swap). Unsettled says what is missing; empty when settled. (A count of moves
    // below zero is none the game reaches; it is not judged.)
    bool Settled() const { return Unsettled().empty(); }
    std::string Unsettled() const;
    // What is wrong with the board after a cascade: counters not back to zero, a reachable cell
    // without its one piece, a piece whose cell is not the one holding it; empty when all is well.
    std::string CheckInvariants() const;

  private:
    // The falls' table of the grid (match/Gravity.cpp), row by row: each cell's node and what its
    // tile lets through, laid out at the first drop of the grid as built (its tiles never change
    // after), and each cell's piece, read at every drop and kept as the steps move and make
    // pieces. GenerateBoard empties it.
    struct FallCell
    {
        Node* node = nullptr;
        Item* piece = nullptr;
        bool store = false;   // Node::CanStoreItem
        bool through = false; // Node::CanGoThrough
        bool pass = false;    // a pass-through tile
    };
    std::vector<FallCell> fallCells;
    struct FallGrid;
    void SetDropTargets(FallGrid& grid);
    void GenerateNewItems(FallGrid& grid, pv::Vector3 pos);
    void Move(FallGrid& grid);
    void DropItems(FallGrid& grid);
    mutable SwapMemo swapMemo;
    bool firstNodePositionKnown = false;
    int gridRows = 0, gridColumns = 0;
    std::vector<pv::Handle<Item>> draggedItems; // pieces whose drag the press set
    // The input gate's press or release on a piece, and the drag step (match/Swap.cpp).
    void TakePointer();
    void StepDrags();
    void PlaceCollectibleBox(Node* node);
    bool CrossHint(const Node& target, int k);
    GAME_STATE sweptState = GAME_STATE::PREPARING_LEVEL; // the state the first timed clear found
    // Debug builds look at the end of every frame and stop when the board has come to rest
    // without settling.
    pv::Routine CheckWhenStill();
    void BeginSweep(bool holdState);
    void EndSweep();
    // The turn is over and the board has no swap it would take: the reshuffle is due.
    bool ReshuffleDue() const;
    pv::Routine Reshuffle();
    bool PlantColorMove();
};
