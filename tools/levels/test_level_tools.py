#!/usr/bin/env python3
"""Tests of the level tools: the game judges a tutorial's guided swaps as the descriptions say,
a level carried from its file into a description and back is the same level to the game, and the
tools' own conventions (the shared tile numbering) are held.
Run: python3 tools/levels/test_level_tools.py (the game must be built: build/plumvale or $PLUMVALE)"""
import glob
import json
import os
import tempfile
import unittest

import check_levels
import describe_level
import game
import levelgen
import tutorial


class Tutorial(unittest.TestCase):
    def test_the_guided_swaps_of_level_2_do_what_its_description_says(self):
        guides = levelgen.Description(os.path.join(check_levels.HERE, "descriptions", "2.txt")).guides
        path = os.path.join(check_levels.LEVELS, "2.json")
        self.assertEqual(tutorial.check(path, 2, guides, runs=12), [])

    def test_a_guide_the_game_does_not_play_is_named(self):
        path = os.path.join(check_levels.LEVELS, "2.json")
        problems = tutorial.check(path, 2, [(1, 10, "BOTTOM", "lines=5 makes=rainbow")], runs=4)
        self.assertTrue(any("step 1, cell 10 BOTTOM: lines=4 makes=column_breaker fires=none, not lines=5"
                            in p for p in problems), problems)


class Descriptions(unittest.TestCase):
    def test_every_level_survives_file_to_description_to_file(self):
        with open(os.path.join(check_levels.HERE, "tileset.json")) as f:
            tileset = json.load(f)
        folder = tempfile.mkdtemp()
        paths = glob.glob(os.path.join(check_levels.LEVELS, "*.json")) + \
            glob.glob(os.path.join(check_levels.LEVELS, "Classic", "*.json"))

        def round_trip(path):
            name = os.path.splitext(os.path.basename(path))[0]
            text = os.path.join(folder, name + ".txt")
            level = game.level_of_file(path)
            with open(text, "w") as f:
                f.write(describe_level.describe(level))
            out = os.path.join(folder, name + ".json")
            levelgen.write_map(out, levelgen.build_map(levelgen.Description(text), tileset), level["column"])
            return check_levels.same_level(path, out)

        for path, differences in zip(paths, game.parallel(round_trip, paths)):
            with self.subTest(os.path.basename(path)):
                self.assertEqual(differences, [])


class Conventions(unittest.TestCase):
    def test_a_tileset_out_of_the_shared_numbering_is_named(self):
        with open(os.path.join(check_levels.HERE, "tileset.json")) as f:
            tileset = json.load(f)
        with open(os.path.join(check_levels.LEVELS, "8.json")) as f:
            doc = json.load(f)
        tiles = doc["tilesets"][0]["tiles"]
        tiles["0"], tiles["1"] = tiles["1"], tiles["0"]
        path = os.path.join(tempfile.mkdtemp(), "8.json")
        with open(path, "w") as f:
            json.dump(doc, f)
        self.assertIn("the tileset does not have the shared numbering of tools/levels/tileset.json",
                      check_levels.convention_problems(path, tileset))


if __name__ == "__main__":
    unittest.main()
