"""Step rows at listed or log-spaced generations, and the mix as pairs: the
module's tables are the lab's, its merge of shards the whole sweep's, and
its refusals name the parameter."""

import json

import pandas
import pytest
import tolvane
from conftest import lab, same_table

SWEEPS = {
    # name: (the module's arguments, the lab's options)
    "a log design": (
        dict(sliders=[0, 4], seeds=range(3, 6), generations=300, every="log:3",
             measures=("pairs",)),
        ["--slider", "0,4", "--seeds", "3..5", "--generations", 300, "--every", "log:3",
         "--measures", "pairs"],
    ),
    "a paired mix at listed generations": (
        dict(sliders=[2, 6], seeds=[5, 9, 6], start="mix", mix=[(50, 50), (30, 60), (40, 40)],
             generations=60, at=[0, 2, 9, 60], b_dies_with=[4, 5]),
        ["--slider", "2,6", "--seeds", "5,9,6", "--setup", "mix", "--mix",
         "50/50,30/60,40/40", "--generations", 60, "--at", "0,2,9,60",
         "--b-dies-with", "4,5"],
    ),
}


@pytest.mark.parametrize("name", SWEEPS)
def test_a_sweep_has_the_labs_tables_and_facts(tmp_path, name):
    arguments, options = SWEEPS[name]
    files = {table: tmp_path / f"{table}.csv" for table in
             ("finals", "steps", "summary", "survival", "stats")}
    lab("sweep", *options, "--quiet", "--csv", files["finals"], "--steps", files["steps"],
        "--summary", files["summary"], "--survival", files["survival"],
        "--stats", files["stats"])
    made = tolvane.sweep(**arguments)
    for table, path in files.items():
        same_table(getattr(made, table), path)
    saved = tmp_path / "saved"
    made.save(saved)
    runs = json.loads((saved / "steps.csv.json").read_text())["runs"]
    assert runs == json.loads((tmp_path / "steps.csv.json").read_text())["runs"]
    streamed = [run.rows._source.csv() for run in tolvane.sweep(**arguments, stream=True)]
    lines = files["steps"].read_bytes().splitlines(keepends=True)
    each = (len(lines) - 1) // len(streamed)
    assert streamed[1] == lines[0] + b"".join(lines[1 + each:1 + 2 * each])
    parts = [tolvane.sweep(**arguments, shard=(k, 2)) for k in (1, 0)]
    merged = tolvane.merge(parts)
    for table, path in files.items():
        same_table(getattr(merged, table), path)


def test_the_designs_generations_and_points():
    made = tolvane.sweep([3], seeds=[1], generations=1000, every="log:1")
    assert list(made.steps.to_pandas()["generation"]) == [0, 1, 10, 100, 1000]
    mixed = tolvane.sweep([3], seeds=[1], start="mix", mix=[(40, 40), (10, 20)],
                          generations=5)
    frame = mixed.finals.to_pandas()
    assert list(zip(frame["a_percent"], frame["b_percent"])) == [(40, 40), (10, 20)]


@pytest.mark.parametrize("kept", [dict(every="log:4"), dict(at=[0, 1, 7, 8, 9, 250, 300])])
def test_a_runs_rows_are_the_whole_runs_at_those_generations_in_any_parts(kept):
    land = tolvane.Land.setup("random", seed=3)
    whole = tolvane.run(land, generations=300, measures=("pairs",)).rows.to_pandas()
    made = tolvane.run(land, generations=300, measures=("pairs",), **kept).rows.to_pandas()
    at = tolvane.sweep([land.slider], seeds=[3], generations=300, **kept).steps.to_pandas()
    assert list(made["generation"]) == list(at["generation"])
    expected = whole[whole["generation"].isin(at["generation"])].reset_index(drop=True)
    pandas.testing.assert_frame_equal(made, expected)
    # Parts of three rows each end before the next part's first row.
    step = kept.get("every")
    parts = tolvane._tolvane.RunParts(
        land._state, None, None, None, 300, ["pairs"], None, 5,
        int(step[4:]) if step else None, kept.get("at"))
    taken = list(tolvane._run_parts(parts, 3))
    assert len(taken) == -(-len(made) // 3)
    joined = pandas.concat([part.rows.to_pandas() for part in taken], ignore_index=True)
    pandas.testing.assert_frame_equal(joined, made)
    for k, part in enumerate(taken[:-1]):
        assert part.land.generation == taken[k + 1].rows["generation"][0] - 1


def sweep(**given):
    return lambda: tolvane.sweep([1], seeds=[1], generations=100, **given)


CASES = [
    # (what is called, the exception, its message)
    (sweep(at=[0, 10, 150]), ValueError, "at: 150 is beyond generations 100"),
    (sweep(at=[0, 10, 5]), ValueError,
     "at: 5 comes after 10: list the generations ascending, each once"),
    (sweep(at=range(50, 0, -10)), ValueError,
     "at: 10 comes after 50: list the generations ascending, each once"),
    (sweep(at=[]), ValueError, "at: empty: list at least one generation"),
    (sweep(at=[0, 1.5]), TypeError, "at: expected an int, got float"),
    (lambda: tolvane.run(tolvane.Land(), generations=100, at=[0, 101]), ValueError,
     "at: 101 is beyond generations 100"),
    (lambda: tolvane.run(tolvane.Land(), at=[0], every="log:2"), ValueError,
     "at: the step rows' generations listed go in place of every: give one"),
    (lambda: tolvane.run(tolvane.Land(), every="log:x"), ValueError,
     "every: expected an int or \"log:K\", got 'log:x'"),
    (sweep(at=[0, 5], every=5), ValueError,
     "at: the step rows' generations listed go in place of every: give one"),
    (sweep(every="log:0"), ValueError, "every: log:0: K is not in 1..1000"),
    (sweep(every="log:1001"), ValueError, "every: log:1001: K is not in 1..1000"),
    (sweep(every="log3"), ValueError, "every: expected an int or \"log:K\", got 'log3'"),
    (sweep(every=2.0), TypeError, "every: expected an int, got float"),
    (sweep(start="mix", mix=[(50, 50), (40, 40), (50, 50)]), ValueError,
     "mix: (50, 50) is given twice"),
    (sweep(start="mix", mix=[(60, 50)]), ValueError,
     "mix: (60, 50) makes 110 %: a cell's chances add up to at most 100"),
    (sweep(start="mix", mix=[(101, 0)]), ValueError, "mix: 101 is not in 0..100"),
    (sweep(start="mix", mix=[]), ValueError, "mix: empty: the mix needs at least one pair"),
    (sweep(start="mix", mix=[(50, 50)], a=[10], b=[10]), ValueError,
     "mix: the mix's pairs go in place of a and b: give one"),
    (sweep(mix=[(50, 50)]), ValueError, 'mix gives the mix of start="mix"'),
    (sweep(start="mix", mix=[50, 50]), TypeError,
     "mix: expected (a, b) pairs of ints, got int"),
    (sweep(start="mix", mix=[(50, 50, 0)]), TypeError,
     "mix: expected (a, b) pairs of ints, got tuple"),
    (sweep(start="mix", mix="50/50"), TypeError,
     "mix: expected a list of (a, b) pairs, got str"),
]


@pytest.mark.parametrize("call, raised, message", CASES)
def test_bad_input_names_the_parameter(call, raised, message):
    with pytest.raises(raised) as caught:
        call()
    assert str(caught.value) == message
