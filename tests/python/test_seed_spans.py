"""Seeds in one step, however spelt (a range of any step, a list, a numpy
array), are one span of the engine's: never made into values, the same
plan and the same records whatever the spelling, and read by the lab; and
numbers beyond 64 bits are named by their own digits."""

import json

import numpy
import pandas
import pytest

import tolvane
from conftest import lab

TABLES = ("finals", "summary", "survival", "steps", "stats")


def csv_bytes(table, path):
    table.to_csv(path)
    return path.read_bytes()


@pytest.mark.parametrize("span, values", [
    (range(2, 15, 4), [2, 6, 10, 14]),
    (range(11, 1, -3), [11, 8, 5, 2]),
], ids=["up", "down"])
def test_a_stepped_range_sweeps_the_rows_of_its_values(span, values, tmp_path):
    plan = dict(sliders=[3, 7], generations=30, every=10)
    spanned = tolvane.sweep(**plan, seeds=span).finals.to_pandas()
    # A list not in one step is run value by value: the span's runs are its
    # runs but for the repeated seed.
    listed = tolvane.sweep(**plan, seeds=values + [values[0]]).finals.to_pandas()
    listed = listed.drop_duplicates(["slider", "seed"]).reset_index(drop=True)
    assert spanned["seed"].tolist() == values * 2
    pandas.testing.assert_frame_equal(spanned, listed)
    # The array of the same values makes the same plan, so the same bytes
    # and the same sidecar.
    arrayed = tolvane.sweep(**plan, seeds=numpy.array(values))
    ranged = tolvane.sweep(**plan, seeds=span)
    for name in TABLES:
        assert csv_bytes(getattr(ranged, name), tmp_path / "r.csv") == csv_bytes(
            getattr(arrayed, name), tmp_path / "a.csv"), name
    for sweep, folder in [(ranged, "r"), (arrayed, "a")]:
        sweep.save(tmp_path / folder)
        with open(tmp_path / folder / "finals.csv.json", encoding="utf-8") as file:
            assert json.load(file)["runs"]["seeds"] == f"{span[0]}..{span[-1]} by {span.step}"


def test_a_long_stepped_range_streams_its_first_run_at_once():
    # 2**31 seeds: made into values they would take 16 GB before the first
    # run.
    for seeds, firsts in [(range(0, 2**32, 2), [0, 2]), (range(2**32 - 1, 0, -5), [2**32 - 1, 2**32 - 6])]:
        with tolvane.sweep([3], seeds=seeds, generations=1, stream=True) as runs:
            assert [next(runs).finals["seed"][0] for _ in firsts] == firsts


def test_merge_takes_shards_of_one_sweep_whatever_the_seeds_spelling():
    plan = dict(sliders=[1, 5], generations=20)
    parts = [tolvane.sweep(**plan, seeds=range(1, 5), shard=(0, 2)),
             tolvane.sweep(**plan, seeds=numpy.arange(1, 5), shard=(1, 2))]
    assert tolvane.merge(parts).finals.row_count == 8
    stepped = [tolvane.sweep(**plan, seeds=range(9, 0, -4), shard=(0, 2)),
               tolvane.sweep(**plan, seeds=[9, 5, 1], shard=(1, 2))]
    assert tolvane.merge(stepped).finals.to_pandas()["seed"].tolist() == [9, 5, 1] * 2


def test_the_lab_merges_and_plots_shards_with_stepped_seeds(tmp_path):
    # The lab makes no stepped seeds, but reads them from the module's.
    plan = dict(sliders=[0, 6], seeds=range(20, 2, -6), generations=40, every=10)
    whole = tolvane.sweep(**plan)
    for k in range(2):
        tolvane.sweep(**plan, shard=(k, 2)).save(tmp_path / f"part-{k}")
    for name in TABLES:
        merged = tmp_path / f"merged-{name}.csv"
        lab("merge", "--out", merged, tmp_path / "part-0" / f"{name}.csv",
            tmp_path / "part-1" / f"{name}.csv")
        assert merged.read_bytes() == csv_bytes(getattr(whole, name),
                                                tmp_path / f"whole-{name}.csv"), name
    lab("plot", tmp_path / "merged-summary.csv", "--out", tmp_path / "chart.png")
    assert (tmp_path / "chart.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")


@pytest.mark.parametrize("parameters, says", [
    # Two numbers beyond 64 bits in one parameter: the one refused is named.
    (dict(seeds=[1], shard=(2**63, 2**64)), "shard: 18446744073709551616 is not in 1..1000000"),
    (dict(seeds=[1], shard=(2**64, 2**63)), "shard: 9223372036854775808 is not in 1..1000000"),
    # A number given at the end of 64 bits beside one beyond them.
    (dict(seeds=[2**63 - 1, 2**64]), "seeds: 9223372036854775807 is not in 0..4294967295"),
    (dict(seeds=[2**64, 2**63 - 1]), "seeds: 18446744073709551616 is not in 0..4294967295"),
    (dict(seeds=[-2**64, -2**63]), "seeds: -18446744073709551616 is not in 0..4294967295"),
    (dict(seeds=range(0, 2**33, 2)), "seeds: 8589934590 is not in 0..4294967295"),
])
def test_numbers_beyond_64_bits_are_named_by_their_digits(parameters, says):
    with pytest.raises(ValueError) as refused:
        tolvane.sweep([3], generations=1, **parameters)
    assert str(refused.value) == says


def test_the_lab_merges_its_listed_seeds_with_the_modules_span_of_them(tmp_path):
    # The lab writes `--seeds 1,4,7` as given, the module the same seeds
    # as their span: one sweep's parts all the same.
    tolvane.sweep([2, 8], seeds=numpy.array([1, 4, 7]), generations=30,
                  shard=(0, 2)).save(tmp_path / "module")
    options = ["--slider", "2,8", "--seeds", "1,4,7", "--generations", "30"]
    lab("sweep", *options, "--shard", "1/2", "--csv", tmp_path / "lab-1.csv")
    lab("sweep", *options, "--csv", tmp_path / "whole.csv")
    lab("merge", "--out", tmp_path / "merged.csv", tmp_path / "module" / "finals.csv",
        tmp_path / "lab-1.csv")
    assert (tmp_path / "merged.csv").read_bytes() == (tmp_path / "whole.csv").read_bytes()
