"""The names of the level files' tile pictures and the game's numbers for them (the item types
of the item layer, the codes of the other layers), so the tools can write and read level files.
The rules of the board are not here: the tools ask the game itself (game.py)."""

COLOURS = ["blue", "green", "orange", "purple", "red", "yellow"]
COOKIE_RAMDOM = 1
COOKIE_RAINBOW = 2
MARSHMALLOW = 27

LAYER_CODES = {
    "tile_layer": {"none_tile": 0, "pass_through_tile": 1, "light_tile": 2, "dark_tile": 3},
    "waffle_layer": {"waffle_1": 1, "waffle_2": 2, "waffle_3": 3},
    "cage_layer": {"cage_1": 1},
}

# Item type of every item-layer tile name.
ITEM_OF_NAME = {"random_item": COOKIE_RAMDOM, "rainbow": COOKIE_RAINBOW, "marshmallow": MARSHMALLOW,
                "generic_gingerbread": 28, "generic_rock_candy": 41}
for _c, _word in enumerate(COLOURS, start=1):
    ITEM_OF_NAME[_word] = 4 * _c - 1
    ITEM_OF_NAME[_word + "_column_breaker"] = 4 * _c
    ITEM_OF_NAME[_word + "_row_breaker"] = 4 * _c + 1
    ITEM_OF_NAME[_word + "_bomb_breaker"] = 4 * _c + 2
    ITEM_OF_NAME[_word + "_gingerbread"] = 28 + _c
    ITEM_OF_NAME[_word + "_rock_candy"] = 41 + _c
    ITEM_OF_NAME[_word + "_x_breaker"] = 47 + _c
for _n in range(1, 7):
    ITEM_OF_NAME["chocolate_%d" % _n] = 34 + _n
for _k in range(1, 21):
    ITEM_OF_NAME["collectible_%d" % _k] = 53 + _k
NAME_OF_ITEM = {t: n for n, t in ITEM_OF_NAME.items()}
LAYER_CODES["item_layer"] = ITEM_OF_NAME


def cookie(colour):
    """The plain piece of a colour 1 to 6."""
    return 4 * colour - 1


def plain_colour(t):
    """The colour of a plain piece, 0 for every other type."""
    return (t + 1) // 4 if t in (3, 7, 11, 15, 19, 23) else 0
