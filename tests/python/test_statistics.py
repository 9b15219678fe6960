"""The sweep's statistics against statsmodels' own."""

import math

import numpy
import pytest
import tolvane
from statsmodels.duration.survfunc import SurvfuncRight
from statsmodels.stats.proportion import proportion_confint

# All A with a block of nine B: one group is soon gone in most runs.
BLOCK = [(x, y) for x in range(50, 53) for y in range(50, 53)]
SLIDERS = range(2, 8)
SEEDS = range(1, 61)
GENERATIONS = 100
Z95 = 1.959964


def block(seed):
    land = tolvane.Land.setup("group-a", seed=seed)
    for x, y in BLOCK:
        land.click(x, y)
    return land


@pytest.fixture(scope="module")
def made():
    start = block(0)
    return tolvane.sweep(SLIDERS, seeds=SEEDS, start=start, generations=GENERATIONS)


def test_the_block_is_the_start_the_replicates_draw_from():
    # A replicate reseeds right after the start, before any click.
    assert block(1).group_b == 9 and block(1).group_a == 10000 - 9


def test_survival_is_statsmodels_kaplan_meier_with_its_greenwood_interval(made):
    survival = made.survival.to_pandas()
    seen = 0
    for slider in SLIDERS:
        runs = [tolvane.run(block(seed), slider=slider, generations=GENERATIONS).rows
                for seed in SEEDS]
        for group in ("a", "b"):
            people = [rows[f"group_{group}"] for rows in runs]
            died = numpy.array([(p == 0).any() for p in people])
            times = numpy.array([numpy.argmax(p == 0) if d else GENERATIONS
                                 for p, d in zip(people, died)])
            mine = survival[(survival.slider == slider) & (survival.group == group)]
            if not died.any():
                assert mine.empty
                continue
            oracle = SurvfuncRight(times, died.astype(int))
            events = oracle.n_events > 0
            numpy.testing.assert_array_equal(mine.generation, oracle.surv_times[events])
            numpy.testing.assert_array_equal(mine.at_risk, oracle.n_risk[events])
            numpy.testing.assert_array_equal(mine.died, oracle.n_events[events])
            estimate = oracle.surv_prob[events]
            numpy.testing.assert_allclose(mine.survival, estimate, rtol=1e-12)
            se = oracle.surv_prob_se[events]
            for row, s, e in zip(mine.itertuples(), estimate, se):
                if s == 0 or s == 1:
                    assert math.isnan(row.low) and math.isnan(row.high)
                    continue
                spread = Z95 * e / (s * abs(math.log(s)))
                assert row.low == pytest.approx(s ** math.exp(spread), rel=1e-9)
                assert row.high == pytest.approx(s ** math.exp(-spread), rel=1e-9)
            seen += 1
    assert seen >= 4, "the sweep has deaths to estimate from"


def test_summary_intervals_are_statsmodels_wilson_intervals(made):
    summary = made.summary.to_pandas()
    assert set(summary.ending) == {"died_out_a", "died_out_b", "stood_still", "cycled",
                                   "none"}
    assert (summary["count"] > 0).sum() >= 2
    for row in summary.itertuples():
        low, high = proportion_confint(row.count, row.runs, alpha=0.05, method="wilson")
        assert row.proportion == row.count / row.runs
        assert row.low == pytest.approx(low, rel=1e-6, abs=1e-12)
        assert row.high == pytest.approx(high, rel=1e-6, abs=1e-12)
