"""The sweep's statistics against statsmodels' own."""

import math

import numpy
import pytest
import tolvane
from statsmodels.duration.survfunc import SurvfuncRight
from statsmodels.stats.proportion import proportion_confint

from conftest import lab, same_table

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


def random(seed):
    return tolvane.Land.setup("random", seed=seed)


def absent_b(seed):
    return tolvane.Land.setup("group-a", seed=seed)


# The block's land at generation 50, as a saved land is: the runs start there.
SAVED = tolvane.Land.from_array(block(0).array(), generation=50)

# name: the sweep's arguments (with every=1, its steps are each run's
# people, which the oracle takes the deaths from).
CURVES = {
    # Some runs die out, some not; group A too at sliders 8 and 9.
    "mixed": dict(sliders=range(4, 10), seeds=range(1, 31), start=block(0), generations=80),
    "nothing dies": dict(sliders=[3, 6], seeds=range(1, 11), start=random(0), generations=5),
    # Every B dies out, all at one generation (slider 0) or at two.
    "everything dies": dict(sliders=[0, 2], seeds=range(1, 21), start=block(0),
                            generations=100),
    "deaths at the last generation": dict(sliders=[4, 5], seeds=range(1, 21), start=block(0),
                                          generations=3),
    # B absent at the start: dead at generation 0.
    "absent at the start": dict(sliders=[3], seeds=range(1, 6), start=absent_b(0),
                                generations=10),
    "from a saved land": dict(sliders=[2, 5], seeds=range(1, 11), start=SAVED, generations=60),
}


def lifetimes(made, first, last):
    """Each point and group's (times, died) from the sweep's steps: the first
    generation with nobody, else censored at the last."""
    steps = made.steps.to_pandas()
    lives = {}
    for (slider, _), run in steps.groupby(["slider", "seed"], sort=False):
        assert run.generation.iloc[0] == first and run.generation.iloc[-1] == last
        for group in ("a", "b"):
            gone = run.generation[run[f"group_{group}"] == 0]
            times, died = lives.setdefault((slider, group), ([], []))
            times.append(gone.iloc[0] if len(gone) else last)
            died.append(len(gone) > 0)
    return {key: (numpy.array(t), numpy.array(d, int)) for key, (t, d) in lives.items()}


def step_function(oracle, first):
    """The oracle's estimate at any generation (1 before its first death)."""
    def at(generation):
        before = numpy.flatnonzero(oracle.surv_times <= generation)
        return 1.0 if len(before) == 0 else oracle.surv_prob[before[-1]]
    return at


def area(at, start, end, deaths):
    """The area under the step function `at` over [start, end]."""
    edges = sorted({start, end, *(t for t in deaths if start < t < end)})
    return sum(at(a) * (b - a) for a, b in zip(edges, edges[1:]))


def loglog(s, se):
    spread = Z95 * se / (s * abs(math.log(s)))
    return s ** math.exp(spread), s ** math.exp(-spread)


def expected_curve(oracle, times, first, last):
    """The table's rows: the start, each death, the end; each generation
    once."""
    at = step_function(oracle, first)
    events = {t: k for k, t in enumerate(oracle.surv_times) if oracle.n_events[k] > 0}
    rows = []
    interval = (1.0, 1.0)
    for generation in sorted({first, last, *events}):
        if generation in events:
            k = events[generation]
            s = oracle.surv_prob[k]
            interval = (math.nan, math.nan) if s == 0 else loglog(s, oracle.surv_prob_se[k])
            rows.append((generation, oracle.n_risk[k], oracle.n_events[k], s, *interval))
        else:
            rows.append((generation, (times >= generation).sum(), 0, at(generation), *interval))
    return rows


def expected_summary(oracle, times, died, first, last):
    at = step_function(oracle, first)
    deaths = oracle.surv_times[oracle.n_events > 0]
    rmst = area(at, first, last, deaths)
    # The textbook sum over the deaths before the end.
    variance = 0.0
    for k, t in enumerate(oracle.surv_times):
        n, d = oracle.n_risk[k], oracle.n_events[k]
        if d > 0 and t < last and n > d:
            variance += area(at, t, last, deaths) ** 2 * d / (n * (n - d))
    # quantile is of S < 1 - p: a hair below 0.5 takes S = 0.5 too.
    median = oracle.quantile(0.5 - 1e-12) if died.any() else math.nan
    low, high = oracle.quantile_ci(0.5) if died.any() else (math.nan, math.nan)
    return (len(times), died.sum(), rmst, math.sqrt(variance), median, low,
            math.nan if high == math.inf else high)


@pytest.mark.filterwarnings("ignore::RuntimeWarning")
@pytest.mark.parametrize("name", CURVES)
def test_survival_and_its_summary_are_statsmodels_kaplan_meier(name):
    arguments = CURVES[name]
    made = tolvane.sweep(**arguments, every=1)
    first = arguments["start"].generation
    last = first + arguments["generations"]
    survival = made.survival.to_pandas()
    summary = made.survival_summary.to_pandas()
    lives = lifetimes(made, first, last)
    assert len(summary) == len(lives) == 2 * len(arguments["sliders"])
    for (slider, group), (times, died) in lives.items():
        mine = survival[(survival.slider == slider) & (survival.group == group)]
        oracle = SurvfuncRight(times, died) if died.any() else None
        if oracle is None:
            want = [(first, len(times), 0, 1.0, 1.0, 1.0), (last, len(times), 0, 1.0, 1.0, 1.0)]
        else:
            want = expected_curve(oracle, times, first, last)
        got = list(mine[["generation", "at_risk", "died", "survival", "low", "high"]]
                   .itertuples(index=False))
        assert [row[:3] for row in got] == [row[:3] for row in want], (slider, group)
        numpy.testing.assert_allclose(numpy.array([row[3:] for row in got], float),
                                      numpy.array([row[3:] for row in want], float),
                                      rtol=1e-9, atol=1e-12)
        one = summary[(summary.slider == slider) & (summary.group == group)]
        assert len(one) == 1
        row = one.iloc[0]
        got = tuple(row[column] for column in ("runs", "died", "rmst", "rmst_se", "median",
                                               "median_low", "median_high"))
        if oracle is None:
            want = (len(times), 0, last - first, 0.0, math.nan, math.nan, math.nan)
        else:
            want = expected_summary(oracle, times, died, first, last)
        assert got[:2] == want[:2], (slider, group)
        numpy.testing.assert_allclose(numpy.array(got[2:], float), numpy.array(want[2:], float),
                                      rtol=1e-12, atol=1e-12,
                                      err_msg=f"{slider} {group}")
    # Each case has what it is named for.
    dead = {key: died for key, (_, died) in lives.items()}
    if name == "nothing dies":
        assert not any(d.any() for d in dead.values())
    elif name == "everything dies":
        assert all(dead[(slider, "b")].all() for slider in arguments["sliders"])
    elif name == "deaths at the last generation":
        assert (survival[survival.generation == last].died > 0).any()
    elif name == "absent at the start":
        assert (survival[survival.generation == first].died > 0).any()
    else:
        assert summary["median"].notna().any() and summary["median"].isna().any()


def test_the_labs_survival_from_a_saved_land_is_the_modules(tmp_path):
    path = tmp_path / "saved.rle"
    SAVED.save(path)
    files = {table: tmp_path / f"{table}.csv" for table in ("survival", "survival_summary")}
    lab("sweep", "--land", path, "--slider", "2,5", "--seeds", "1..10", "--generations", 60,
        "--quiet", "--survival", files["survival"], "--survival-summary",
        files["survival_summary"])
    made = tolvane.sweep([2, 5], seeds=range(1, 11), start=SAVED, generations=60)
    for table, file in files.items():
        same_table(getattr(made, table), file)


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
