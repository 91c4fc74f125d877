#!/usr/bin/env python3
"""The retuning rule of tools/tune-levels.py on small made-up balance summaries."""
import importlib.util
import os
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(TOOLS, file))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


tune = load("tune_levels", "tune-levels.py")
make = load("make_levels", "make-levels.py")


def table():
    return {"chapters": [{"chapter": c, "levels": [make.level(c, l) for l in range(1, 21)]} for c in range(1, 6)]}


def summary(won, seeds=10, challenges=None, rows=None):
    """A balance.json with won[g] wins out of `seeds` for every level g."""
    levels = []
    for g in range(1, 101):
        wins = round(won(g) * seeds)
        levels.append({"level": g, "matches": seeds, "failures": 0, "wins": wins, "win_rate": wins / seeds,
                       "challenge_rates": (challenges or {}).get(g, {})})
    return {"levels": levels, "rows": rows or []}


def on_target(g):
    return tune.target(g)


class TuneRuleTest(unittest.TestCase):
    def setUp(self):
        self.table = table()
        self.knobs = tune.default_knobs()

    def test_on_target_nothing_moves_and_the_check_passes(self):
        # Exactly on target is only possible with enough seeds for the rates to land there.
        s = summary(on_target, seeds=1000)
        k = tune.adjust(self.knobs, s, self.table)
        self.assertTrue(all(abs(e) < 0.01 for e in k["opening_ease"]), k["opening_ease"])
        self.assertTrue(all(abs(e) < 0.01 for e in k["tier_ease"]))
        self.assertEqual(k["extra_kills"], [0] * 100)
        self.assertEqual(tune.check(s), [])

    def test_a_chapter_too_hard_eases_its_tiers_not_the_others(self):
        s = summary(lambda g: 0.1 if g > 80 else tune.target(g), seeds=1000)
        k = tune.adjust(self.knobs, s, self.table)
        self.assertGreater(k["tier_ease"][4], 0.2)
        self.assertTrue(all(abs(e) < 0.01 for e in k["tier_ease"][:3]), k["tier_ease"])
        # The long levels' share goes to the tiers: their openings move far less.
        self.assertLess(abs(k["opening_ease"][99]), k["tier_ease"][4])
        faults = tune.check(s)
        self.assertTrue(any(f.startswith("chapter 5 won") for f in faults), faults)
        self.assertTrue(any(f.startswith("level 100 won") for f in faults), faults)

    def test_one_level_too_easy_gets_harder_openings_most(self):
        s = summary(lambda g: 1.0 if g == 50 else tune.target(g), seeds=1000)
        k = tune.adjust(self.knobs, s, self.table)
        ease = k["opening_ease"]
        self.assertLess(ease[49], 0)
        self.assertLess(ease[49], ease[48])
        self.assertLess(ease[48], 0, "a neighbour shares a little of it")
        # Far levels only share the small move of the chapter's tiers.
        self.assertLess(abs(ease[59]), abs(ease[49]) / 5)

    def test_a_skirmish_too_easy_gets_more_kills_only_where_tiers_allow(self):
        s = summary(lambda g: 1.0 if g in (82, 83) else tune.target(g), seeds=1000)
        k = tune.adjust(self.knobs, s, self.table)
        self.assertGreater(k["extra_kills"][81], 0)
        self.assertEqual(k["extra_kills"][82], 0, "past kill 5 level 83 would meet the easier tier 1")
        self.assertEqual(k["opening_ease"][81], 0, "its values are the chapter's tiers")
        self.assertLess(k["tier_ease"][4], 0, "the chapter's tiers get harder")
        make.KNOBS = k
        try:
            chapters = [{"chapter": c, "levels": [make.level(c, l) for l in range(1, 21)]} for c in range(1, 6)]
            make.check_reload(chapters)   # the generator still refuses a table that eases a level
        finally:
            make.KNOBS = None

    def test_a_raced_skirmish_gets_the_clock_where_its_runs_would_meet_the_target(self):
        # Level 83 won in every run, finishing after 30, 31, ... 49 s; its target is about 0.70.
        rows = [{"level": 83, "result": "won", "simulated_seconds": 30.0 + i, "stars": 1} for i in range(20)]
        s = summary(lambda g: 1.0 if g == 83 else tune.target(g), seeds=20, rows=rows)
        k = tune.adjust(self.knobs, s, self.table)
        want = tune.target(83)
        limit = k["time_limit"][82]
        self.assertAlmostEqual(sum(r["simulated_seconds"] < limit for r in rows) / 20, want, delta=0.15)
        self.assertEqual(k["extra_kills"][82], 0)
        self.assertAlmostEqual(k["tier_ease"][4], 0, delta=0.02, msg="its ease is its clock's, not the tiers'")
        make.KNOBS = k
        try:
            self.assertEqual(make.level(5, 3)["LevelTotalTime"], limit)
        finally:
            make.KNOBS = None
        # Measured again with that clock and lost by it too often: the clock is let out.
        lost = [dict(r, result="time_out") if r["simulated_seconds"] >= 36 else r for r in rows]
        s2 = summary(lambda g: 0.3 if g == 83 else tune.target(g), seeds=20, rows=lost)
        k2 = tune.adjust(k, s2, self.table)
        self.assertGreater(k2["time_limit"][82], limit)

    def test_openings_at_the_end_of_their_range_move_the_kills(self):
        s = summary(lambda g: 1.0 if g == 50 else (0.0 if g == 90 else tune.target(g)), seeds=1000)
        self.knobs["opening_ease"][49] = tune.EASE_RANGE[0]
        self.knobs["opening_ease"][89] = tune.EASE_RANGE[1]
        k = tune.adjust(self.knobs, s, self.table)
        self.assertEqual(k["extra_kills"][49], 1, "too easy and as hard as it shoots: a kill more")
        self.assertEqual(k["extra_kills"][89], -1, "too hard and as easy as it shoots: a kill fewer")
        self.assertEqual(k["extra_kills"][48], 0, "a neighbour with room left keeps its kills")
        make.KNOBS = k
        try:
            self.assertEqual(make.level(3, 10)["LevelTotalEnemies"], self.table["chapters"][2]["levels"][9]["LevelTotalEnemies"] + 1)
        finally:
            make.KNOBS = None

    def test_expert_below_eighty_percent_eases_the_level_even_when_average_wins_it(self):
        avg = summary(lambda g: 1.0 if g in (70, 80) else tune.target(g), seeds=1000)
        expert = summary(lambda g: 0.5 if g == 70 else 0.95)
        k = tune.adjust(self.knobs, avg, self.table, expert)
        self.assertGreater(k["opening_ease"][69], 0.2)
        self.assertGreaterEqual(k["tier_ease"][3], 0, "nor do its chapter's tiers get harder")
        self.assertLess(k["opening_ease"][79], 0, "a level the expert wins still follows the curve")
        self.assertTrue(any("level 70: expert" in f for f in tune.check(avg, expert)))

    def test_an_unmet_challenge_is_relaxed_until_it_cannot_be(self):
        rec = self.table["chapters"][1]["levels"][5]   # level 26
        set_fields = [f for f in tune.CHALLENGE_FIELDS.values() if rec[f]]
        names = {v: n for n, v in tune.CHALLENGE_FIELDS.items()}
        rates = {names[f]: 0.0 for f in set_fields}
        s = summary(on_target, seeds=1000, challenges={26: rates})
        k = tune.adjust(self.knobs, s, self.table)
        for f in set_fields:
            # One item is as easy as an item challenge gets.
            expected = 0 if f not in ("ChanllengeTime", "WinHealth") and rec[f] <= 1 else 1
            self.assertEqual(k["relax"][25].get(f, 0), expected, f)
        make.KNOBS = k
        try:
            relaxed = make.level(2, 6)
        finally:
            make.KNOBS = None
        for f in set_fields:
            if f in ("HeadShots", "WinHealth", "UseGrenades", "UseSRS"):
                self.assertLessEqual(relaxed[f], rec[f], f)
            if f == "ChanllengeTime":
                self.assertGreater(relaxed[f], rec[f])

    def test_chapter_five_never_asks_two_stars_that_spending_alone_takes(self):
        for lvl in range(1, 21):
            rec = make.level(5, lvl)
            spent = [f for f in make.SPENDING if rec[f]]
            self.assertLessEqual(len(spent), 1, (lvl, spent))
            self.assertEqual(sum(1 for f in make.CHALLENGES if rec[f]), 2, lvl)

    def test_three_stars_common_in_chapter_five_tightens_challenges(self):
        rows = [{"level": g, "result": "won", "stars": 3} for g in range(81, 101)]
        s = summary(on_target, seeds=1000, rows=rows)
        k = tune.adjust(self.knobs, s, self.table)
        self.assertTrue(any(v < 0 for r in k["relax"][80:] for v in r.values()))
        self.assertTrue(any("three stars" in f for f in tune.check(s)))

    def test_a_step_within_the_noise_of_ten_seeds_is_not_a_fault(self):
        def steps(gap):
            return lambda g: 0.5 if g == 90 else (0.5 + gap if g == 91 else tune.target(g))
        self.assertFalse(any("levels 90 and 91" in f for f in tune.check(summary(steps(0.2)))))
        self.assertTrue(any("levels 90 and 91" in f for f in tune.check(summary(steps(0.5)))))


if __name__ == "__main__":
    unittest.main()
