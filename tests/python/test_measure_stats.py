"""The statistics over the seeds of the step rows' measure columns, in the lab
and the module, against numpy and scipy computed from the same sweep's step
rows; and a sweep's shards merged, in the lab and the module, against the
whole sweep, byte for byte."""

import subprocess

import numpy
import pytest
import scipy.stats
import tolvane
from conftest import LAB, lab, read_csv, same_table

SWEEPS = {
    # name: (the module's arguments, the lab's options)
    "one run": (
        dict(sliders=[4], seeds=[7], generations=40, every=20,
             measures=["interface", "order"]),
        ["--slider", 4, "--seeds", 7, "--generations", 40, "--every", 20,
         "--measures", "interface,order"],
    ),
    "groups that die out": (
        dict(sliders=[8, 10], seeds=range(1, 7), start="mix", a=[1, 2], b=[1],
             b_dies_with=0, generations=60, every=20,
             measures=["order", "segregation"]),
        ["--slider", "8,10", "--seeds", "1..6", "--setup", "mix", "--a", "1,2",
         "--b", 1, "--b-dies-with", 0, "--generations", 60, "--every", 20,
         "--measures", "order,segregation"],
    ),
    "every measure": (
        dict(sliders=[0, 5], seeds=range(1, 7), generations=60, every=15,
             measures=["pairs", "persistence", "clusters", "interface", "order",
                       "segregation"]),
        ["--slider", "0,5", "--seeds", "1..6", "--generations", 60, "--every", 15,
         "--measures", "pairs,persistence,clusters,interface,order,segregation"],
    ),
    "sizes": (
        dict(sliders=[2], seeds=range(1, 13), generations=100, every=25,
             sizes=[16, 32], measures=["order"]),
        ["--slider", 2, "--seeds", "1..12", "--generations", 100, "--every", 25,
         "--size", "16,32", "--measures", "order"],
    ),
}

STATISTICS = ["mean", "sd", "low", "high", "min", "q1", "median", "q3", "max"]


def oracle(values):
    """The statistics of the values (NaN where a run has none), by numpy and
    scipy: over the runs with a value, the interval of Student's t."""
    present = values[~numpy.isnan(values)]
    n = len(present)
    made = dict.fromkeys(STATISTICS, numpy.nan)
    if n == 0:
        return made, present
    mean = present.mean()
    made.update(mean=mean, min=present.min(), max=present.max(),
                q1=numpy.quantile(present, 0.25), median=numpy.median(present),
                q3=numpy.quantile(present, 0.75))
    if n > 1:
        sd = present.std(ddof=1)
        half = scipy.stats.t.ppf(0.975, n - 1) * sd / numpy.sqrt(n)
        made.update(sd=sd, low=mean - half, high=mean + half)
    return made, present


def close(got, want, scale, digits=12):
    """Equal, NaN with NaN; else near to `digits` digits of `scale`, the
    values' size: what the oracle's own sums allow (for the interval, scipy's
    t is good to about 8 digits)."""
    if numpy.isnan(want):
        return numpy.isnan(got)
    return abs(got - want) <= 10.0 ** -digits * scale


@pytest.mark.parametrize("name", SWEEPS)
def test_the_stats_of_the_measures_are_numpys_and_scipys_of_the_step_rows(tmp_path, name):
    arguments, options = SWEEPS[name]
    steps_path, stats_path = tmp_path / "steps.csv", tmp_path / "stats.csv"
    lab("sweep", *options, "--quiet", "--csv", tmp_path / "finals.csv",
        "--steps", steps_path, "--stats", stats_path)
    steps, stats = read_csv(steps_path), read_csv(stats_path)
    measures = list(steps.columns[steps.columns.get_loc("draws") + 1:])
    design = list(stats.columns[:stats.columns.get_loc("generation")])
    keys = design + ["generation"]
    expected = [f"{x}_{s}" for x in measures for s in STATISTICS]
    if "order" in measures:
        at = expected.index("order_max") + 1
        expected[at:at] = ["order_m2", "order_m4", "binder"]
    assert list(stats.columns[stats.columns.get_loc("b_max") + 1:]) == expected
    groups = steps.groupby(keys, sort=False)
    assert len(groups) == len(stats)
    some_empty = False
    for (_, row), (key, runs) in zip(stats.iterrows(), groups):
        assert tuple(row[keys]) == key
        for column in measures:
            values = runs[column].to_numpy(dtype=float)
            made, present = oracle(values)
            some_empty |= len(present) < len(values)
            scale = max(1.0, numpy.abs(present).max()) if len(present) else 1.0
            for statistic, want in made.items():
                got = row[f"{column}_{statistic}"]
                digits = 8 if statistic in ("low", "high") else 12
                assert close(got, want, scale, digits), (key, column, statistic, got, want)
        if "order" in measures:
            m = runs["order"].dropna().to_numpy()
            m2 = (m ** 2).mean() if len(m) else numpy.nan
            m4 = (m ** 4).mean() if len(m) else numpy.nan
            binder = 1 - m4 / (3 * m2 ** 2) if len(m) and m2 > 0 else numpy.nan
            for got, want in [(row["order_m2"], m2), (row["order_m4"], m4),
                              (row["binder"], binder)]:
                assert close(got, want, 1.0), (key, got, want)
    if name == "groups that die out":
        # The case is one where the order is empty on some runs, and at some
        # points on all.
        assert some_empty
        assert stats["order_mean"].isna().any() and stats["order_mean"].notna().any()
    if name == "one run":
        assert stats.filter(regex="_(sd|low|high)$").isna().all().all()
    if name == "sizes":
        assert sorted(set(stats["width"])) == [16, 32]
    made = tolvane.sweep(**arguments)
    same_table(made.stats, stats_path)
    frame = made.stats.to_pandas()
    for column in measures:
        assert frame[f"{column}_mean"].dtype == numpy.float64
    if "pairs_ab" in measures:
        assert frame["pairs_ab_min"].dtype == numpy.int64


SHARDED = {
    "measures": (dict(sliders=[0, 9], seeds=range(1, 6), start="mix", a=[2, 40],
                      b=[3], generations=60, every=20,
                      measures=["pairs", "interface", "order", "segregation"]),
                 ["--slider", "0,9", "--seeds", "1..5", "--setup", "mix", "--a", "2,40",
                  "--b", 3, "--generations", 60, "--every", 20,
                  "--measures", "pairs,interface,order,segregation"]),
    "people alone": (dict(sliders=[3, 6], seeds=range(1, 5), generations=40, every=20),
                     ["--slider", "3,6", "--seeds", "1..4", "--generations", 40,
                      "--every", 20]),
}


@pytest.mark.parametrize("name", SHARDED)
@pytest.mark.parametrize("shards", [2, 3])
def test_shards_merged_are_the_whole_sweeps_stats_byte_for_byte(tmp_path, name, shards):
    arguments, options = SHARDED[name]
    whole = tmp_path / "whole.csv"
    lab("sweep", *options, "--quiet", "--csv", tmp_path / "f.csv", "--stats", whole)
    parts = []
    for k in range(shards):
        part = tmp_path / f"part{k}.csv"
        lab("sweep", *options, "--quiet", "--csv", tmp_path / f"f{k}.csv",
            "--stats", part, "--shard", f"{k}/{shards}")
        parts.append(part)
    merged = tmp_path / "merged.csv"
    lab("merge", *parts, "--out", merged)
    assert merged.read_bytes() == whole.read_bytes()
    header = parts[0].read_text().splitlines()[0]
    assert header.endswith(",generation,column,value,runs" if "measures" in arguments
                           else ",generation,group,people,runs")
    made = [tolvane.sweep(**arguments, shard=(k, shards)) for k in range(shards)]
    for part, path in zip(made, parts):
        same_table(part.stats, path)
    assert tolvane.merge(reversed(made)).stats._source.csv() == whole.read_bytes()


def test_a_stats_file_charts_a_measure_and_refuses_a_column_it_has_not(tmp_path):
    _, options = SWEEPS["every measure"]
    stats = tmp_path / "stats.csv"
    lab("sweep", *options, "--quiet", "--csv", tmp_path / "f.csv", "--stats", stats)
    for y in ["interface", "largest_share_b", "binder"]:
        lab("plot", stats, "--y", y, "--log-x", "--out", tmp_path / f"{y}.png")
        assert (tmp_path / f"{y}.png").read_bytes()[:4] == b"\x89PNG"
    done = subprocess.run([LAB, "plot", stats, "--y", "a_sd", "--out", tmp_path / "a.png"],
                          capture_output=True, text=True, check=False)
    assert done.returncode != 0
    assert done.stderr.count("\n") == 1
    assert "'a_sd' is no column this file can draw the mean of: a, b, pairs_aa, " in done.stderr
    assert "interface, order, " in done.stderr and " or segregation_b" in done.stderr
    assert not (tmp_path / "a.png").exists()
    done = subprocess.run([LAB, "plot", tmp_path / "f.csv", "--y", "interface", "--out",
                           tmp_path / "f.png"], capture_output=True, text=True, check=False)
    assert done.returncode != 0 and "--y goes with a --stats file" in done.stderr
