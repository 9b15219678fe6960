"""The module's face: its build id, its names, and what its objects show."""

import re

import tolvane
from conftest import lab


def test_the_version_is_the_build_the_lab_says_it_is():
    assert tolvane.__version__ == lab("--version").split()[-1]


def test_the_namespace_holds_the_modules_own_names_only():
    public = {name for name in dir(tolvane) if not name.startswith("_")}
    assert public == set(tolvane.__all__)
    assert all(hasattr(tolvane, name) for name in tolvane.__all__)


def test_a_sweeps_repr_says_its_plan_and_tables():
    sweep = tolvane.sweep(range(0, 11), seeds=range(1, 3), generations=30, every=10)
    assert repr(sweep) == (
        "<tolvane.Sweep of 22 runs: sliders 0..10, seeds 1..2, 30 generations, "
        "every 10: finals, steps, summary, survival, survival_summary, stats>"
    )
    mixed = tolvane.sweep(3, start="mix", a=[10, 20], b=30, seeds=[4, 9, 1, 7, 2],
                          generations=5, shard=(1, 2))
    assert repr(mixed) == (
        "<tolvane.Sweep of 5 runs: sliders 3, start mix, a [10, 20], b 30, "
        "seeds [4, 9, 1, ... (5 values)], 5 generations, part 1 of 2: "
        "finals, summary, survival, survival_summary>"
    )
    land = tolvane.sweep(3, start=tolvane.Land.setup("group-a"), generations=0)
    assert repr(land) == (
        "<tolvane.Sweep of 1 run: sliders 3, from a land, 0 generations: "
        "finals, summary, survival, survival_summary>"
    )


def test_a_streamed_runs_repr_says_its_point_and_end():
    with tolvane.sweep([3], seeds=[7], generations=200, every=50, stream=True) as runs:
        run = next(runs)
    assert re.fullmatch(
        r"<tolvane\.SweepRun slider 3, seed 7: \d+ A, \d+ B at generation 200, "
        r"5 step rows>", repr(run))
    with tolvane.sweep([3], start="empty", generations=9, stream=True) as runs:
        assert repr(next(runs)) == (
            "<tolvane.SweepRun slider 3: 0 A, 0 B at generation 9, died_out_a at 0>"
        )


def test_a_tables_repr_says_its_rows_and_columns():
    table = tolvane.sweep([3], seeds=[7], generations=0).summary
    # A row for every ending, each of the lab's --summary columns.
    assert repr(table) == (
        "<tolvane.Table: 5 rows of slider, ending, runs, count, proportion, low, high>"
    )
