"""The level generator's own rules: every level it writes is winnable on paper and its four
ticks reachable, its checks refuse levels that are not, values rise along the difficulty curve,
and no two consecutive levels share a layout. Run by ctest (python3 -m unittest)."""

import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curve  # noqa: E402
import make_levels  # noqa: E402

LEVELS = sorted(make_levels.LEVELS)


class EveryLevel(unittest.TestCase):
    def test_there_are_three_missions_of_fifty(self):
        self.assertEqual(LEVELS, list(range(1, 151)))
        self.assertEqual([curve.mission_of(lv) for lv in (1, 50, 51, 100, 101, 150)],
                         [0, 0, 1, 1, 2, 2])

    def test_is_winnable_on_paper_with_its_ticks_in_reach(self):
        for level in LEVELS:
            with self.subTest(level=level):
                make_levels.check(level, make_levels.LEVELS[level])
                make_levels.check_combat(level, make_levels.LEVELS[level])

    def test_the_check_refuses_a_level_that_cannot_be_won_or_starred(self):
        def fewer_bullets(lv):
            troops = make_levels.SOLDIERS[15]
            points = [t[1] for t in lv["targets"]]
            need = 1
            while not curve.play_on_paper(points, lv["req"], need,
                                          make_levels.most_soldiers(troops))[0]:
                need += 1
            lv["bullets"] = need - 1

        def outside_the_yaw_limits(lv):
            lv["targets"][0] = lv["targets"][0][:2] + (43,) + lv["targets"][0][3:]

        def too_close_below_a_high_platform(lv):
            lv["h"] = 12

        def one_ring_too_many(lv):
            lv["rings"] = 99

        def star_time_beyond_the_limit(lv):
            lv["star"] = lv["time"]

        for spoil in (fewer_bullets, outside_the_yaw_limits, too_close_below_a_high_platform,
                      one_ring_too_many, star_time_beyond_the_limit):
            with self.subTest(spoil.__name__):
                layout = copy.deepcopy(make_levels.LEVELS[15])
                spoil(layout)
                with self.assertRaises(AssertionError):
                    make_levels.check(15, layout)


class PlayOnPaper(unittest.TestCase):
    def test_follows_the_early_loss_and_the_bonus_bullets(self):
        cases = [
            # values, required, bullets, soldiers, wins
            ([9, 9, 9], 27, 3, 0, True),
            ([9, 9, 9], 27, 3, 1, False),  # the soldier's bullet is the one missing
            ([11, 11, 9], 30, 2, 0, True),  # an 11 gives two bullets back
            ([9, 9, 9, 9, 9], 45, 5, 0, True),
            ([9] * 10, 60, 6, 0, False),  # 51 short with 5 left: even tens cannot make it
            # Soldiers after the first hits hurt more than soldiers first: 49 short with four
            # bullets left loses, where 60 short with four does not.
            ([11, 10, 10, 9, 9, 8, 8], 60, 9, 6, False),
            ([11, 10, 10, 9, 9, 8, 8], 60, 12, 6, True),
        ]
        for values, req, bullets, soldiers, wins in cases:
            with self.subTest(values=values, req=req, bullets=bullets, soldiers=soldiers):
                self.assertEqual(curve.play_on_paper(values, req, bullets, soldiers)[0], wins)


class TheCurve(unittest.TestCase):
    def rising(self, values):
        return all(a <= b for a, b in zip(values, values[1:]))

    def test_values_rise_along_it(self):
        table = make_levels.LEVELS
        self.assertTrue(self.rising([table[lv]["req"] for lv in LEVELS]))
        generated = range(11, 151)
        self.assertTrue(self.rising([curve.distance_band(lv) for lv in generated]))
        self.assertTrue(self.rising([len(make_levels.SOLDIERS[lv]["placed"]) for lv in generated]))
        calm = [lv for lv in generated if not make_levels.MOUNTED_WEAPONS.get(lv)]
        self.assertTrue(self.rising([table[lv]["time"] for lv in calm]))
        # From the first level of mission 1 to the last of mission 3, every measure grew.
        first, last = table[1], table[150]
        self.assertLess(first["req"], last["req"])
        self.assertLess(max(t[3] for t in first["targets"]), max(t[3] for t in last["targets"]))
        self.assertLess(len(first["targets"]), len(last["targets"]))
        self.assertLess(make_levels.most_soldiers(make_levels.SOLDIERS[1]),
                        make_levels.most_soldiers(make_levels.SOLDIERS[150]))

    def test_no_two_consecutive_levels_share_a_layout(self):
        table = make_levels.LEVELS
        for a, b in zip(LEVELS, LEVELS[1:]):
            with self.subTest(levels=(a, b)):
                self.assertNotEqual(table[a]["theme"], table[b]["theme"])
                self.assertNotEqual(table[a]["targets"], table[b]["targets"])

    def test_the_missions_look_different(self):
        themes = [{table_theme for table_theme in
                   (make_levels.LEVELS[lv]["theme"] for lv in range(m * 50 + 11, m * 50 + 51))}
                  for m in range(3)]
        self.assertEqual(themes[0] & themes[1], set())
        self.assertEqual(themes[1] & themes[2], set())
        skies = [{make_levels.sky_of(lv) for lv in range(m * 50 + 21, m * 50 + 51)}
                 for m in range(3)]
        self.assertEqual(skies[0] & skies[1] | skies[1] & skies[2] | skies[0] & skies[2], set())


class TheScene(unittest.TestCase):
    def test_lists_every_level(self):
        import json
        scene = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                             "scenes", "1.json")
        with open(scene) as f:
            nodes = json.load(f)["nodes"]
        starter = next(n for n in nodes if n.get("id") == "starter")
        fields = starter["components"][0]["fields"]
        self.assertEqual(fields["env_array"][1:], ["env_level_%d" % lv for lv in LEVELS])
        self.assertEqual(len(fields["env_array_pos"]), len(fields["env_array"]))


if __name__ == "__main__":
    unittest.main()
