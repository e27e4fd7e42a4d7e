#!/usr/bin/env python3
"""Tests of the level tools: which special piece a swap or a cascade makes in the board model
the tutorial checks rely on, what the reading of a level file accepts, and that a level carried
back from its file into a description generates the same level.
Run: python3 tools/levels/test_level_tools.py"""
import glob
import json
import os
import tempfile
import unittest

import board_sim
import check_levels
import describe_level
import levelgen

B, G, O, P, R, Y = (board_sim.cookie(c) for c in range(1, 7))


def board(rows):
    return board_sim.Board(len(rows[0]), len(rows), [t for row in rows for t in row])


class SwapOutcomes(unittest.TestCase):
    # Each case: board, dragged cell, direction, special made (kind at cell) or None.
    CASES = [
        ("vertical swap into a row of four makes a column breaker",
         [[G, O, P, B, R], [G, B, B, O, B], [R, G, O, P, Y]], 3, board_sim.BOTTOM, (8, "column_breaker")),
        ("horizontal swap into a column of four makes a row breaker",
         [[B, G], [B, G], [G, B], [B, O], [O, P]], 5, board_sim.LEFT, (4, "row_breaker")),
        ("five in a row makes a rainbow where the dragged piece lands",
         [[G, O, B, P, R], [B, B, G, B, B], [R, G, O, P, Y]], 2, board_sim.BOTTOM, (7, "rainbow")),
        ("an L whose corner ends both lines makes a bomb breaker",
         [[G, O, B, P], [B, B, G, O], [R, G, B, P], [O, R, B, Y]], 2, board_sim.BOTTOM, (6, "bomb_breaker")),
        ("a T whose stem hangs from the middle makes an X breaker",
         [[G, B, O, P], [B, G, B, O], [R, B, P, Y], [O, B, R, G]], 1, board_sim.BOTTOM, (5, "x_breaker")),
        ("a T standing on its bar, crossing at the stem's lower end, makes an X breaker",
         [[G, B, O, P], [R, B, P, Y], [B, G, B, O], [O, B, R, G]], 13, board_sim.TOP, (9, "x_breaker")),
    ]

    def test_cases(self):
        for text, rows, cell, direction, made in self.CASES:
            with self.subTest(text):
                b = board(rows)
                self.assertEqual(b.get_matches(), [], "the board must start without a line")
                report = b.swap(cell, direction)
                self.assertTrue(report["ok"])
                self.assertIn(made, report["first"].get("made", []))

    def test_swap_without_line_is_refused_and_undone(self):
        b = board([[B, G, O], [G, O, B]])
        before = b.types()
        self.assertFalse(b.swap(0, board_sim.RIGHT)["ok"])
        self.assertEqual(b.types(), before)

    def test_two_stripes_clear_row_and_column_of_the_dragged_piece(self):
        col, row = board_sim.column_breaker(B), board_sim.row_breaker(G)
        b = board([[O, P, R], [col, row, Y], [P, R, O]])
        report = b.swap(3, board_sim.RIGHT)
        self.assertEqual(report["combo"], "cross")
        self.assertEqual(sorted(report["first"]["cleared"]), [1, 3, 4, 5, 7])


class Reading(unittest.TestCase):
    def level(self, **changes):
        with open(os.path.join(check_levels.LEVELS, "999.json")) as f:
            doc = json.load(f)
        for key, value in changes.items():
            doc["properties"][key] = value
        path = os.path.join(tempfile.mkdtemp(), "999.json")
        with open(path, "w") as f:
            json.dump(doc, f)
        return path

    def test_rules_of_the_loader(self):
        for text, changes, fragment in [
            ("fewer weights than flags", {"cookies_weight": "1,1,1"}, "fewer weights"),
            ("no usable colour", {"cookies_weight": "0,0,0,0,0,0"}, "no colour"),
            ("a number that is not an integer", {"moves": "twenty"}, "not an integer"),
            ("a score target", {"target_3": "1,5000"}, "score target"),
            ("a colour the level never drops", {"target_3": "2,10,6"}, "does not drop"),
        ]:
            with self.subTest(text):
                path = self.level(**changes)
                try:
                    found = check_levels.problems_of(path, check_levels.read_level(path), self.tileset())
                except check_levels.LevelError as error:
                    found = [str(error)]
                self.assertTrue(any(fragment in p for p in found), found)

    def test_numbers_may_be_texts(self):
        path = self.level(moves="30", cake="1")
        self.assertEqual(check_levels.problems_of(path, check_levels.read_level(path), self.tileset()), [])

    @staticmethod
    def tileset():
        with open(os.path.join(check_levels.HERE, "tileset.json")) as f:
            return json.load(f)


class Descriptions(unittest.TestCase):
    def test_every_level_survives_file_to_description_to_file(self):
        tileset = Reading.tileset()
        folder = tempfile.mkdtemp()
        for path in glob.glob(os.path.join(check_levels.LEVELS, "*.json")) + \
                glob.glob(os.path.join(check_levels.LEVELS, "Classic", "*.json")):
            with self.subTest(os.path.basename(path)):
                level = check_levels.read_level(path)
                name = os.path.splitext(os.path.basename(path))[0]
                text = os.path.join(folder, name + ".txt")
                with open(text, "w") as f:
                    f.write(describe_level.describe(level))
                out = os.path.join(folder, name + ".json")
                levelgen.write_map(out, levelgen.build_map(levelgen.Description(text), tileset), level["width"])
                self.assertEqual(check_levels.same_level(level, check_levels.read_level(out)), [])


if __name__ == "__main__":
    unittest.main()
