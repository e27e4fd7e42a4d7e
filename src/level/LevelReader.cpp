// LevelReader.cpp: the level file format. A level is a JSON document in the map layout of the
// Tiled map editor: a tile map whose layers are grids of tile ids, each id standing for a small
// picture whose base name says what the cell holds, and a set of properties with the level's
// rules. Both the form our level files are written in and the form Tiled saves back are read:
// tiles as an object keyed by id or as a list of {"id", "image"}, properties as an object or as
// a list of {"name", "type", "value"}. Nothing here throws; a fault stops the read and says why.
// Look next: LevelLoader.cpp, which decides what a fault means for the game.
#include "level/LevelDefinition.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

using nlohmann::json;

// ---- conversions ------------------------------------------------------------------------------

void LevelDefinition::Clear()
{
    // The layer and list readers append with push_back and do not replace what is there, so
    // anything copied from the base definition has to go first. A 9 x 9 level read on top of
    // another would otherwise hold 162 values in a layer and fail the cell count.
    tileLayerData.clear();
    waffleLayerData.clear();
    itemLayerData.clear();
    cageLayerData.clear();
    usingCookies.clear();
    usingColors.clear();
    cookieWeight.clear();
    usingGingerbreads.clear();
    gingerbreadWeight.clear();
    gingerbreadMarkers.clear();
    collectibleCollectColumnMarkers.clear();
    collectibleCollectNodeMarkers.clear();
    collectibleGenerateMarkers.clear();
    // An empty target slot makes the reader return without writing to that slot, so a target of
    // the level loaded before would live on if it were not reset here.
    target1Type = target2Type = target3Type = target4Type = TARGET_TYPE::NONE;
    target1Amount = target2Amount = target3Amount = target4Amount = 0;
    target1Color = target2Color = target3Color = target4Color = 0;
    // These three come from optional properties. When a file leaves one out, the zero set here is
    // the value the level gets.
    maxGingerbread = 0;
    collectibleMaxOnBoard = 0;
    marshmallowMoreThanTarget = 0;
}

// Layer values are one higher than the local ids in the name table, because 0 is kept for an empty
// cell: key 5 looks up "4". The key is widened before the subtraction so that the lowest int does
// not overflow. The pointer leads into the names map and holds as long as that entry does.
const std::string* LevelDefinition::NameOf(int key) const
{
    if (key == 0) return nullptr;
    auto it = names.find(std::to_string(static_cast<long long>(key) - 1));
    return it == names.end() ? nullptr : &it->second;
}

// Compares the picture's base name, so an id may differ between tilesets as long as the name table
// maps it to the same word.
TILE_TYPE LevelDefinition::DataToTileType(int key) const
{
    const std::string* name = NameOf(key);
    if (!name) return TILE_TYPE::NONE;
    if (*name == "pass_through_tile") return TILE_TYPE::PASS_THROUGH;
    if (*name == "light_tile") return TILE_TYPE::LIGHT_TILE;
    if (*name == "dark_tile") return TILE_TYPE::DARD_TILE;
    return TILE_TYPE::NONE; // "none_tile" and names of other layers
}

WAFFLE_TYPE LevelDefinition::DataToWaffleType(int key) const
{
    const std::string* name = NameOf(key);
    if (!name) return WAFFLE_TYPE::NONE;
    if (*name == "waffle_1") return WAFFLE_TYPE::WAFFLE_1;
    if (*name == "waffle_2") return WAFFLE_TYPE::WAFFLE_2;
    if (*name == "waffle_3") return WAFFLE_TYPE::WAFFLE_3;
    return WAFFLE_TYPE::NONE;
}

CAGE_TYPE LevelDefinition::DataToCageType(int key) const
{
    const std::string* name = NameOf(key);
    // The null test has to come first: key 0 and unknown ids give no name to compare.
    return (name && *name == "cage_1") ? CAGE_TYPE::CAGE_1 : CAGE_TYPE::NONE;
}

// The piece each base name of the item layer stands for.
static const std::unordered_map<std::string, ITEM_TYPE>& ItemNames()
{
    // Built once, on the first lookup, and read-only from then on; later calls pay for a hash
    // lookup and not for the building of the strings.
    static const std::unordered_map<std::string, ITEM_TYPE> table = []
    {
        std::unordered_map<std::string, ITEM_TYPE> t;
        t["random_item"] = ITEM_TYPE::COOKIE_RAMDOM;
        t["rainbow"] = ITEM_TYPE::COOKIE_RAINBOW;
        t["marshmallow"] = ITEM_TYPE::MARSHMALLOW;
        t["generic_gingerbread"] = ITEM_TYPE::GINGERBREAD_RANDOM;
        t["generic_rock_candy"] = ITEM_TYPE::ROCK_CANDY_RANDOM;
        // Plain pieces and their first three breakers take four consecutive codes per colour, from
        // 4c - 1 to 4c + 2: colour 1 has 3 to 6, colour 2 has 7 to 10, colour 6 has 23 to 26. The
        // other families are runs of six counted from their first member. Reordering ITEM_TYPE
        // breaks this arithmetic without a compile error.
        for (int c = 1; c <= 6; ++c)
        {
            const std::string word = ColorWord(c);
            t[word] = ItemType(4 * c - 1);
            t[word + "_column_breaker"] = ItemType(4 * c);
            t[word + "_row_breaker"] = ItemType(4 * c + 1);
            t[word + "_bomb_breaker"] = ItemType(4 * c + 2);
            t[word + "_x_breaker"] = ItemType(Value(ITEM_TYPE::COOKIE_1_X_BREAKER) + c - 1);
            t[word + "_gingerbread"] = ItemType(Value(ITEM_TYPE::GINGERBREAD_1) + c - 1);
            t[word + "_rock_candy"] = ItemType(Value(ITEM_TYPE::ROCK_CANDY_1) + c - 1);
            // Here the counter stands for the number of layers and not for a colour; chocolate
            // shares the loop because it also runs from 1 to 6.
            t["chocolate_" + std::to_string(c)] = ItemType(Value(ITEM_TYPE::CHOCOLATE_1_LAYER) + c - 1);
        }
        for (int k = 1; k <= 20; ++k)
            t["collectible_" + std::to_string(k)] = ItemType(Value(ITEM_TYPE::COLLECTIBLE_1) + k - 1);
        return t;
    }();
    return table;
}

// A name the table lacks gives NONE, the same as an empty cell, so on a light or dark tile
// FillEmptyCells later turns it into a random piece.
ITEM_TYPE LevelDefinition::DataToItemType(int key) const
{
    const std::string* name = NameOf(key);
    if (!name) return ITEM_TYPE::NONE;
    auto it = ItemNames().find(*name);
    return it == ItemNames().end() ? ITEM_TYPE::NONE : it->second;
}

// The range test comes before the cast, so a number from a file cannot become an enum value
// outside 1 to 13.
TARGET_TYPE LevelDefinition::DataToTargetType(int data)
{
    return (data >= 1 && data <= 13) ? static_cast<TARGET_TYPE>(data) : TARGET_TYPE::NONE;
}

// Gives the four separate fields an index, so that callers can loop over slots 1 to 4. Any other
// slot reads as NONE.
TARGET_TYPE LevelDefinition::TargetType(int slot) const
{
    switch (slot)
    {
        case 1:
            return target1Type;
        case 2:
            return target2Type;
        case 3:
            return target3Type;
        case 4:
            return target4Type;
        default:
            return TARGET_TYPE::NONE;
    }
}

// Asking for NONE answers whether at least one slot is empty, since unused slots hold that value.
bool LevelDefinition::HasTarget(TARGET_TYPE type) const
{
    for (int slot = 1; slot <= 4; ++slot)
        if (TargetType(slot) == type) return true;
    return false;
}

// ---- reading ----------------------------------------------------------------------------------

namespace
{

// Strips spaces and tabs only; a line break stays and makes a following number parse fail. The
// result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts a whole int with optional blanks around it and an optional plus sign, which from_chars
// itself would not take. The end pointer must reach the end of the text, so "12a" fails even
// though 12 was read; out may already be changed then. Numbers beyond the int range fail through
// the error code.
bool ParseDecimal(std::string_view s, int& out)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A number is a JSON whole number or a text holding a decimal integer.
bool AsInt(const json& v, int& out)
{
    // The unsigned case has to be tested first, because the library also answers is_number_integer
    // with true for unsigned numbers, and a huge one read as int64_t would wrap. Numbers written
    // with a fraction, such as 3.0, match neither case and are refused.
    if (v.is_number_unsigned())
    {
        const uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int>(x);
        return true;
    }
    if (v.is_number_integer())
    {
        const int64_t x = v.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) return false;
        out = static_cast<int>(x);
        return true;
    }
    if (v.is_string()) return ParseDecimal(v.get_ref<const std::string&>(), out);
    return false;
}

// Gives one part more than there are commas, empty ones included: "1,,2" gives "1", "" and "2",
// and an empty text gives one empty part. Positions matter to the callers, so nothing is dropped
// here. The parts are views into s.
std::vector<std::string_view> SplitCommas(std::string_view s)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true)
    {
        const size_t comma = s.find(',', start);
        parts.push_back(
            s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string Quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// Finds where a document stops being JSON, for the message.
class SyntaxErrorFinder : public json::json_sax_t
{
  public:
    size_t position = 0;
    // The callbacks ignore their values and return true, which tells the parser to go on until it
    // meets an error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Keeps the byte position of the error; returning false ends the parse.
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override
    {
        position = at;
        return false;
    }
};

// Parses the text a second time, and only after the first parse failed: the parse without
// exceptions reports that it failed but not where.
std::string SyntaxFault(const std::string& text)
{
    SyntaxErrorFinder finder;
    json::sax_parse(text, &finder, json::input_format_t::json, false);
    size_t line = 1;
    // The position counts characters read, the offending one included, so the loop stops just
    // before that one. With position 5 it looks at indexes 0 to 3, and a line break that is itself
    // the fifth character does not move the error to the next line.
    for (size_t k = 0; k + 1 < finder.position && k < text.size(); ++k)
        if (text[k] == '\n') ++line;
    return "not valid JSON (line " + std::to_string(line) + ")";
}

// One read of one document. Each step returns false with fault set at the first fault.
class Reader
{
  public:
    // Holds references to the caller's definition and fault text, so both must outlive the reader.
    Reader(LevelDefinition& out_, std::string& fault_) : out(out_), fault(fault_) {}

    bool Read(const std::string& text)
    {
        // The arguments ask for no callback and no exceptions; bad input comes back as a discarded
        // value, which is tested before anything else touches the document.
        doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) return Fail(SyntaxFault(text));
        if (!doc.is_object()) return Fail("the document is not a JSON object");
        // The order matters, and && stops at the first step that fails. Layers needs the size for
        // its cell count and the names to look up ids; Colors, Gingerbread and Rules read from
        // what Properties has stored.
        return Size() && Names() && Layers() && Properties() && Colors() && Gingerbread() && Rules();
    }

  private:
    LevelDefinition& out;
    std::string& fault;
    json doc;
    // Starts as an empty object because the list form is added entry by entry; the object form
    // replaces it whole.
    json properties = json::object();

    // Returns false so that a step can store its message and leave in a single return statement.
    bool Fail(std::string what)
    {
        fault = std::move(what);
        return false;
    }

    // The where text goes in front of the key in the message: "property " for the rules, nothing
    // for fields of the document itself.
    bool Number(const json& from, std::string_view key, int& field, std::string_view where)
    {
        auto it = from.find(key);
        if (it == from.end()) return Fail(std::string(where) + Quoted(key) + " is missing");
        if (!AsInt(*it, field)) return Fail(std::string(where) + Quoted(key) + " is not a whole number");
        return true;
    }

    bool Property(std::string_view key, int& field) { return Number(properties, key, field, "property "); }

    // An optional number: read when present and its text is not empty.
    bool OptionalProperty(std::string_view key, int& field)
    {
        // A missing key or a blank text such as "  " leaves the field at the zero that Clear gave
        // it. A value that is present but is not a number is still a fault, reported by Property.
        auto it = properties.find(key);
        if (it == properties.end() || (it->is_string() && Trim(it->get_ref<const std::string&>()).empty()))
            return true;
        return Property(key, field);
    }

    // A text property; null with fault set when it is missing or not a text.
    const std::string* Text(std::string_view key, bool required = true)
    {
        // The returned pointer leads into the stored properties, which stay unchanged once
        // Properties has run. On null the fault is already set, so callers just return false.
        auto it = properties.find(key);
        if (it == properties.end())
        {
            if (required) Fail("property " + Quoted(key) + " is missing");
            return nullptr;
        }
        if (!it->is_string())
        {
            Fail("property " + Quoted(key) + " must be a text");
            return nullptr;
        }
        return &it->get_ref<const std::string&>();
    }

    // A marker list: comma-separated whole numbers, empty entries skipped. Absent: empty list.
    bool Markers(std::string_view key, std::vector<int>& list)
    {
        // Presence is tested first because Text treats a missing key as a fault, while here it
        // means an empty list.
        if (properties.find(key) == properties.end()) return true;
        const std::string* text = Text(key);
        if (!text) return false;
        for (std::string_view part : SplitCommas(*text))
        {
            // Skipping blanks lets "1,2," and an empty text through. Weighted and the filled
            // target slots are stricter, since there an entry's position carries meaning.
            if (Trim(part).empty()) continue;
            int v;
            if (!ParseDecimal(part, v))
                return Fail("property " + Quoted(key) + " holds '" + std::string(part) +
                            "', not a whole number");
            list.push_back(v);
        }
        return true;
    }

    // Runs before any layer is read, so the cell count later computed from these two numbers is at
    // most 32 x 32 = 1024 and the product cannot overflow.
    bool Size()
    {
        if (!Number(doc, "width", out.column, "") || !Number(doc, "height", out.row, "")) return false;
        const std::string size =
            "the board is " + std::to_string(out.column) + " x " + std::to_string(out.row);
        if (out.column < 1 || out.row < 1) return Fail(size + "; it needs at least one cell");
        if (out.column > LevelDefinition::kMaxSide || out.row > LevelDefinition::kMaxSide)
            return Fail(size + "; the game plays boards of at most " +
                        std::to_string(LevelDefinition::kMaxSide) + " x " +
                        std::to_string(LevelDefinition::kMaxSide));
        return true;
    }

    // Takes the text after the last slash up to the first dot: "../img/waffle_1.png" gives
    // "waffle_1", and "a.b.png" gives "a".
    static std::string BaseName(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = base.find('.');
        if (dot != std::string::npos) base.resize(dot);
        return base;
    }

    // The table starts as a copy of the base definition's, so a name from an earlier level also
    // wins over the one in this file.
    bool AddName(const std::string& id, const json& tile)
    {
        if (!tile.is_object()) return Fail("tile " + id + " is not an object");
        auto image = tile.find("image");
        if (image == tile.end() || !image->is_string()) return Fail("tile " + id + " has no \"image\" text");
        out.names.emplace(id, BaseName(image->get_ref<const std::string&>())); // the name seen first stays
        return true;
    }

    // Reads the first tileset only. NameOf turns a layer value into a local id by taking off 1,
    // which fits a tileset whose ids start at 1 in the map.
    bool Names()
    {
        auto sets = doc.find("tilesets");
        if (sets == doc.end()) return Fail(Quoted("tilesets") + " is missing");
        if (!sets->is_array() || sets->empty() || !(*sets)[0].is_object())
            return Fail(Quoted("tilesets") + " holds no tileset");
        const json& first = (*sets)[0];
        auto tiles = first.find("tiles");
        if (tiles == first.end())
        {
            // Tiled keeps a tileset in a file of its own when asked to; the game reads only embedded ones.
            if (auto source = first.find("source"); source != first.end() && source->is_string())
                return Fail("the first tileset is kept in " + source->get<std::string>() +
                            "; embed it in the map");
            return Fail("the first tileset has no \"tiles\"");
        }
        // In this form the key is the id and goes into the table as written, so it must be plain
        // decimal text such as "4" for NameOf to find it.
        if (tiles->is_object())
        {
            for (auto it = tiles->begin(); it != tiles->end(); ++it)
                if (!AddName(it.key(), it.value())) return false;
            return true;
        }
        if (tiles->is_array())
        {
            // In the list form the id is read as a number and written back as text, so 4, "4" and
            // " 4" all end up under the key "4".
            for (const json& tile : *tiles)
            {
                int id;
                auto idIt = tile.is_object() ? tile.find("id") : tile.end();
                // The tests run from left to right: the iterator is followed only after it is
                // known to point at an "id" entry of an object.
                if (!tile.is_object() || idIt == tile.end() || !AsInt(*idIt, id))
                    return Fail("a tile of the first tileset has no whole-number \"id\"");
                if (!AddName(std::to_string(id), tile)) return false;
            }
            return true;
        }
        return Fail("the first tileset's \"tiles\" is neither an object nor a list");
    }

    template <class T, class Convert>
    bool Layer(const json& layer, const std::string& name, std::vector<T>& list, Convert convert)
    {
        // Appends one converted value per cell in file order. Two layers with the same name
        // therefore run together in one list, and the count check in Layers sees the sum.
        auto data = layer.find("data");
        if (data == layer.end() || !data->is_array())
            return Fail("layer " + Quoted(name) + " has no \"data\" list");
        list.reserve(list.size() + data->size());
        int cell = 0;
        for (const json& v : *data)
        {
            int g;
            if (!AsInt(v, g))
                return Fail("layer " + Quoted(name) + ": the value at cell " + std::to_string(cell) +
                            " is not a whole number");
            // An id without a name is refused here because convert would quietly turn it into
            // NONE. A known name that belongs to another layer does pass and becomes NONE.
            if (g != 0 && !out.NameOf(g))
                return Fail("layer " + Quoted(name) + ": tile id " + std::to_string(g) + " at cell " +
                            std::to_string(cell) + " is not in the tileset");
            list.push_back(convert(g));
            ++cell;
        }
        return true;
    }

    bool Layers()
    {
        auto layers = doc.find("layers");
        if (layers == doc.end()) return Fail(Quoted("layers") + " is missing");
        if (!layers->is_array()) return Fail(Quoted("layers") + " is not a list");
        for (const json& layer : *layers)
        {
            if (!layer.is_object()) return Fail("a layer is not an object");
            auto nameIt = layer.find("name");
            // Layers without a text name, and those with names other than the four below, are
            // skipped, so a map may carry extra layers for its editor.
            if (nameIt == layer.end() || !nameIt->is_string()) continue;
            const std::string& name = nameIt->get_ref<const std::string&>();
            bool ok = true;
            if (name == "tile_layer")
                ok = Layer(layer, name, out.tileLayerData, [&](int g) { return out.DataToTileType(g); });
            else if (name == "waffle_layer")
                ok = Layer(layer, name, out.waffleLayerData, [&](int g) { return out.DataToWaffleType(g); });
            else if (name == "item_layer")
                ok = Layer(layer, name, out.itemLayerData, [&](int g) { return out.DataToItemType(g); });
            else if (name == "cage_layer")
                ok = Layer(layer, name, out.cageLayerData, [&](int g) { return out.DataToCageType(g); });
            if (!ok) return false;
        }
        // The playability checks index these lists by row and column without looking at their
        // length, so each list must hold exactly width x height values. A 9 x 9 board needs 81 in
        // each of the four.
        const size_t cells = static_cast<size_t>(out.column) * static_cast<size_t>(out.row);
        const std::pair<const char*, size_t> counts[] = {{"tile_layer", out.tileLayerData.size()},
                                                         {"waffle_layer", out.waffleLayerData.size()},
                                                         {"item_layer", out.itemLayerData.size()},
                                                         {"cage_layer", out.cageLayerData.size()}};
        for (auto [name, count] : counts)
        {
            // A layer that is present with an empty data list is also reported as missing, since
            // only the length is known at this point.
            if (count == 0 && cells > 0) return Fail("layer " + Quoted(name) + " is missing");
            if (count != cells)
                return Fail("layer " + Quoted(name) + " has " + std::to_string(count) + " values; a " +
                            std::to_string(out.column) + " x " + std::to_string(out.row) + " board needs " +
                            std::to_string(cells));
        }
        return true;
    }

    // Properties come as an object, or as Tiled's list of {"name", "type", "value"}.
    bool Properties()
    {
        auto it = doc.find("properties");
        if (it == doc.end()) return Fail(Quoted("properties") + " is missing");
        if (it->is_object())
        {
            properties = *it;
            return true;
        }
        if (!it->is_array()) return Fail(Quoted("properties") + " is neither an object nor a list");
        for (const json& p : *it)
        {
            auto name = p.is_object() ? p.find("name") : p.end();
            if (!p.is_object() || name == p.end() || !name->is_string() || p.find("value") == p.end())
                return Fail("a property is not a {\"name\", \"value\"} pair");
            // With emplace, the first of two entries with the same name is the one kept.
            properties.emplace(name->get<std::string>(), *p.find("value"));
        }
        return true;
    }

    // Walks a list of flags and its weights: a flag of exactly 1 at position p (p < 6) adds the
    // piece of colour p + 1 with the weight at p.
    bool Weighted(std::string_view flagsKey, const std::string& flags, std::string_view weightsKey,
                  const std::string& weights, ITEM_TYPE (*typeOf)(int color), std::vector<ITEM_TYPE>& types,
                  std::vector<int>* colors, std::vector<int>& weightList)
    {
        // Example: flags "1,0,1" with weights "30,0,50" add colour 1 with weight 30 and colour 3
        // with weight 50. Types and weights are pushed together, so equal positions belong
        // together in the result, which the weighted draw relies on.
        const auto flagParts = SplitCommas(flags);
        const auto weightParts = SplitCommas(weights);
        for (size_t p = 0; p < flagParts.size(); ++p)
        {
            int flag, weight;
            if (!ParseDecimal(flagParts[p], flag))
                return Fail("property " + Quoted(flagsKey) + " holds '" + std::string(flagParts[p]) +
                            "', not a whole number");
            // Too few weights is a fault, even where the flag is 0; surplus weights are ignored.
            if (p >= weightParts.size())
                return Fail("property " + Quoted(weightsKey) + " has " + std::to_string(weightParts.size()) +
                            " weights for " + std::to_string(flagParts.size()) + " flags of " +
                            Quoted(flagsKey));
            if (!ParseDecimal(weightParts[p], weight))
                return Fail("property " + Quoted(weightsKey) + " holds '" + std::string(weightParts[p]) +
                            "', not a whole number");
            // Stands after the parsing on purpose: entries that are switched off or lie past the
            // sixth are still checked to be numbers, but add nothing.
            if (flag != 1 || p > 5) continue;
            const int c = static_cast<int>(p) + 1;
            types.push_back(typeOf(c));
            if (colors) colors->push_back(c);
            weightList.push_back(weight);
        }
        return true;
    }

    // Gives the plain piece of a colour by the same numbering as ItemNames: colour 1 is 3, colour
    // 2 is 7, colour 6 is 23. CookieColor is its inverse.
    static ITEM_TYPE CookieOf(int c) { return ItemType(4 * c - 1); }
    static ITEM_TYPE GingerbreadOf(int c) { return ItemType(Value(ITEM_TYPE::GINGERBREAD_1) + c - 1); }

    bool Colors()
    {
        const std::string* flags = Text("cookies");
        if (!flags) return false;
        const std::string* weights = Text("cookies_weight");
        if (!weights) return false;
        if (!Weighted("cookies", *flags, "cookies_weight", *weights, CookieOf, out.usingCookies,
                      &out.usingColors, out.cookieWeight))
            return false;
        // One positive weight is enough to pass the read; the stricter minimum of kMinColors is
        // left to ColorsFault.
        for (int w : out.cookieWeight)
            if (w > 0) return true;
        return Fail("no colour has a positive weight, so no piece could be drawn");
    }

    bool Gingerbread()
    {
        // No key, blank flags or blank weights all mean a level without gingerbread: the two lists
        // stay empty and RandomGingerbread gives NONE.
        if (properties.find("gingerbread") != properties.end())
        {
            const std::string* flags = Text("gingerbread");
            if (!flags) return false;
            if (!Trim(*flags).empty())
            {
                const std::string* weights = Text("gingerbread_weight");
                if (!weights) return false;
                // Blank weights must be caught here, because splitting them gives one empty part,
                // which Weighted would report as not a number.
                if (!Trim(*weights).empty() &&
                    !Weighted("gingerbread", *flags, "gingerbread_weight", *weights, GingerbreadOf,
                              out.usingGingerbreads, nullptr, out.gingerbreadWeight))
                    return false;
            }
        }
        return OptionalProperty("gingerbread_max_on_board", out.maxGingerbread) &&
               Markers("gingerbread_generate_marker", out.gingerbreadMarkers);
    }

    // Reads "type,amount,colour": "1,30,4" gives type number 1, amount 30 and colour 4, and "1,30"
    // leaves the colour 0. The key must be present even for an unused slot, whose text then holds
    // no comma.
    bool Target(std::string_view key, TARGET_TYPE& type, int& amount, int& color)
    {
        const std::string* text = Text(key);
        if (!text) return false;
        const auto parts = SplitCommas(*text);
        if (parts.size() < 2) return true; // an empty slot
        // The parts are collected in locals first, so the slot's fields change only once the parts
        // that count have parsed.
        int t = 0, a = 0, c = 0;
        for (size_t k = 0; k < parts.size() && k < 3; ++k)
        {
            int v;
            if (!ParseDecimal(parts[k], v))
                return Fail("property " + Quoted(key) + " holds '" + std::string(parts[k]) +
                            "', not a whole number");
            (k == 0 ? t : k == 1 ? a : c) = v;
        }
        // A type number outside 1 to 13 is not a fault; the slot becomes NONE while its amount and
        // colour are still stored.
        type = LevelDefinition::DataToTargetType(t);
        amount = a;
        color = parts.size() == 3 ? c : 0;
        return true;
    }

    bool Rules()
    {
        // Moves, the four targets, the star scores, the cake and the target text must be present
        // in the file; the markers and the two limits in the last return may be left out.
        if (!Property("moves", out.moves)) return false;
        if (!Target("target_1", out.target1Type, out.target1Amount, out.target1Color) ||
            !Target("target_2", out.target2Type, out.target2Amount, out.target2Color) ||
            !Target("target_3", out.target3Type, out.target3Amount, out.target3Color) ||
            !Target("target_4", out.target4Type, out.target4Amount, out.target4Color))
            return false;

        if (!Property("score_1_star", out.score1Star) || !Property("score_2_star", out.score2Star) ||
            !Property("score_3_star", out.score3Star) || !Property("cake", out.cake))
            return false;
        const std::string* text = Text("target_text");
        if (!text) return false;
        out.targetText = *text;
        return Markers("collectible_collect_marker", out.collectibleCollectColumnMarkers) &&
               Markers("collectible_collect_node_marker", out.collectibleCollectNodeMarkers) &&
               Markers("collectible_generate_marker", out.collectibleGenerateMarkers) &&
               OptionalProperty("collectible_max_on_board", out.collectibleMaxOnBoard) &&
               OptionalProperty("marshmallow_more_than_target", out.marshmallowMoreThanTarget);
    }
};

} // namespace

bool ReadLevelDocument(const std::string& text, const LevelDefinition& base, LevelDefinition& out,
                       std::string& fault)
{
    // Base may be the live definition, as it is when LevelLoader calls this: the work happens on a
    // copy, so names added by a file that is then refused do not reach the live table.
    out = base;
    out.Clear();
    Reader reader(out, fault);
    return reader.Read(text);
}

// ---- playability ------------------------------------------------------------------------------

namespace
{

// A cell holds a piece when it has a tile and no fixed blocker.
bool HoldsPiece(const LevelDefinition& level, int i, int j)
{
    // Only the upper bounds are tested, which is enough for callers that step right and down from
    // a valid cell. The test must precede the index, or a cell past the last column would be read
    // from the next row.
    if (i >= level.row || j >= level.column) return false;
    // Row-major index: on a board 9 columns wide, row 2 and column 3 give 2 * 9 + 3 = 21.
    const size_t k = static_cast<size_t>(i) * level.column + j;
    const TILE_TYPE tile = level.tileLayerData[k];
    const int item = Value(level.itemLayerData[k]);
    // Relies on ITEM_TYPE keeping the fixed blockers in one unbroken run from CHOCOLATE_1_LAYER to
    // ROCK_CANDY_6. An item of NONE counts as able to hold a piece, since FillEmptyCells gives
    // such a cell a random one after this check.
    const bool fixed = item >= Value(ITEM_TYPE::CHOCOLATE_1_LAYER) && item <= Value(ITEM_TYPE::ROCK_CANDY_6);
    return (tile == TILE_TYPE::LIGHT_TILE || tile == TILE_TYPE::DARD_TILE) && !fixed;
}

// A line needs three cells side by side that hold pieces; without them nothing can ever clear.
std::string CellsFault(const LevelDefinition& level)
{
    // Tells the two messages apart: no usable cell at all, or usable cells that do not form a
    // line.
    bool any = false;
    for (int i = 0; i < level.row; ++i)
        for (int j = 0; j < level.column; ++j)
        {
            if (!HoldsPiece(level, i, j)) continue;
            any = true;
            // Looking right and down is enough, because any run of three is found from its
            // leftmost or topmost cell.
            if ((HoldsPiece(level, i, j + 1) && HoldsPiece(level, i, j + 2)) ||
                (HoldsPiece(level, i + 1, j) && HoldsPiece(level, i + 2, j)))
                return {};
        }
    if (!any) return "no cell can hold a piece (every cell is a hole or a fixed blocker)";
    return "no three cells in a row or a column can hold pieces, so no line can ever be made";
}

// Integer division maps a colour's four codes to one number: 3, 4, 5 and 6 all give 1, and 7 gives
// 2. LevelLoader::RandomColor uses the same formula.
int CookieColor(ITEM_TYPE t)
{
    return (Value(t) + 1) / 4;
}
int GingerbreadColor(ITEM_TYPE t)
{
    return Value(t) - Value(ITEM_TYPE::GINGERBREAD_1) + 1;
}

// Reports the first weight out of range. Zero is allowed and means the colour is in use but is not
// drawn. With at most six entries of up to 1000, the draw's total stays at 6000 or less.
std::string WeightsFault(const char* key, const std::vector<ITEM_TYPE>& types,
                         const std::vector<int>& weights, int (*colorOf)(ITEM_TYPE))
{
    for (size_t p = 0; p < weights.size() && p < types.size(); ++p)
        if (weights[p] < 0 || weights[p] > LevelDefinition::kMaxWeight)
            return "property " + Quoted(key) + " gives " + ColorWord(colorOf(types[p])) + " the weight " +
                   std::to_string(weights[p]) + "; a weight is a whole number from 0 to " +
                   std::to_string(LevelDefinition::kMaxWeight);
    return {};
}

std::string ColorsFault(const LevelDefinition& level)
{
    int drawn = 0;
    // The comparison adds 1 for a positive weight and 0 otherwise, so weights 30, 0 and 50 count
    // as two colours and the level is refused.
    for (int w : level.cookieWeight) drawn += w > 0;
    if (drawn >= LevelDefinition::kMinColors) return {};
    return "pieces are drawn from " + std::to_string(drawn) + " colour" + (drawn == 1 ? "" : "s") +
           " (a flag of 1 and a positive weight); a level needs at least " +
           std::to_string(LevelDefinition::kMinColors) + ", or its lines never stop clearing";
}

// A target for pieces of one colour can only be met when the level uses that colour.
std::string TargetsFault(const LevelDefinition& level)
{
    const int colors[] = {level.target1Color, level.target2Color, level.target3Color, level.target4Color};
    for (int slot = 1; slot <= 4; ++slot)
    {
        // Only COOKIE targets name a colour that has to be in use; the colour stored with another
        // target type is not looked at.
        if (level.TargetType(slot) != TARGET_TYPE::COOKIE) continue;
        const int color = colors[slot - 1];
        // The search goes through the flagged colours, so a colour whose weight is 0 still counts
        // as used here.
        if (std::find(level.usingColors.begin(), level.usingColors.end(), color) != level.usingColors.end())
            continue;
        std::string used;
        for (int c : level.usingColors) used += (used.empty() ? "" : ", ") + std::to_string(c);
        return "property " + Quoted("target_" + std::to_string(slot)) + " asks for pieces of colour " +
               std::to_string(color) + ", which the level does not use (it uses " + used + ")";
    }
    return {};
}

} // namespace

// The result is read off the fault text, which is not cleared on entry, so the caller must pass it
// empty. The layers must already have their full size, as a successful ReadLevelDocument leaves
// them.
bool CheckPlayable(const LevelDefinition& level, std::string& fault)
{
    if (level.moves < 1)
        fault = "property \"moves\" is " + std::to_string(level.moves) + "; a level needs at least one move";
    else
    {
        // All five checks run before one is chosen; their order in this array decides which fault
        // is reported when there are several.
        const std::string faults[] = {
            CellsFault(level),
            WeightsFault("cookies_weight", level.usingCookies, level.cookieWeight, CookieColor),
            WeightsFault("gingerbread_weight", level.usingGingerbreads, level.gingerbreadWeight,
                         GingerbreadColor),
            ColorsFault(level),
            TargetsFault(level),
        };
        for (const std::string& f : faults)
            if (!f.empty())
            {
                fault = f;
                break;
            }
    }
    return fault.empty();
}

void FillEmptyCells(LevelDefinition& level)
{
    // Takes the shorter of the two lists, so layers of unequal length are not read past their end.
    const size_t cells = std::min(level.tileLayerData.size(), level.itemLayerData.size());
    for (size_t k = 0; k < cells; ++k)
    {
        const TILE_TYPE tile = level.tileLayerData[k];
        // Holes and pass-through cells keep NONE, because a piece has no place there.
        if ((tile == TILE_TYPE::LIGHT_TILE || tile == TILE_TYPE::DARD_TILE) &&
            level.itemLayerData[k] == ITEM_TYPE::NONE)
            level.itemLayerData[k] = ITEM_TYPE::COOKIE_RAMDOM;
    }
}
