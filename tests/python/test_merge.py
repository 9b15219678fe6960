"""tolvane.merge joins a sweep's shards into the one-machine sweep, its
tables the same bytes, and refuses parts that are not one sweep's every
shard."""

import pytest

import tolvane

# Seeds cut within design points, a start without seeds, and the mix with
# sparse percentages, where groups die out.
SWEEPS = [
    dict(sliders=[0, 6, 10], seeds=range(1, 8), generations=100, every=25),
    dict(sliders=range(0, 11), start="group-a", generations=60, every=20),
    dict(sliders=[1, 8], seeds=[1, 2, 3], start="mix", a=[2, 40], b=[3, 30],
         generations=120, every=25, measures=["pairs", "order", "segregation"]),
    dict(sliders=[2, 7], seeds=[9, 3, 5], generations=80),
    dict(sliders=5, seeds=range(1, 3), generations=60, every=20, sizes=[12, (20, 9)],
         a_survives_with=[2, 4], b_dies_with=range(3, 5)),
]
TABLES = ("finals", "steps", "summary", "survival", "survival_summary", "stats")


def csv_bytes(table, path):
    if table is None:
        return None
    table.to_csv(path)
    return path.read_bytes()


@pytest.mark.parametrize("sweep", SWEEPS, ids=["seeds", "unseeded", "mix", "no-steps",
                                                "sizes-and-thresholds"])
def test_shards_merge_into_the_one_machine_sweep(sweep, tmp_path):
    whole = tolvane.sweep(**sweep)
    count = 3
    # Out of order: merge puts them in shard order.
    parts = [tolvane.sweep(**sweep, shard=(k, count)) for k in (2, 0, 1)]
    merged = tolvane.merge(parts)
    for name in TABLES:
        assert csv_bytes(getattr(merged, name), tmp_path / f"m-{name}.csv") == csv_bytes(
            getattr(whole, name), tmp_path / f"w-{name}.csv"
        ), name
    assert whole.summary.row_count > 0
    if sweep.get("every"):
        assert whole.stats.row_count > 0


def test_refuses_parts_that_are_not_one_sweeps_every_shard():
    plan = dict(sliders=[1, 5], seeds=range(1, 4), generations=20)
    shards = [tolvane.sweep(**plan, shard=(k, 3)) for k in range(3)]
    other = tolvane.sweep(sliders=[1, 5], seeds=range(1, 4), generations=21, shard=(1, 3))
    # A size or a rule not the window's is another sweep too.
    smaller = tolvane.sweep(**plan, sizes=[99], shard=(1, 3))
    ruled = tolvane.sweep(**plan, b_dies_with=4, shard=(1, 3))
    # So is one that makes other long tables of the same step rows.
    stepped = [tolvane.sweep(**plan, every=5, correlation=True, shard=(k, 3)) for k in range(3)]
    uncorrelated = tolvane.sweep(**plan, every=5, shard=(1, 3))
    sized = tolvane.sweep(**plan, every=5, correlation=True, cluster_sizes=True, shard=(1, 3))
    whole = tolvane.sweep(**plan)
    for parts, says in [
        ([shards[0], shards[2]], "parts: shard 1/3 is missing"),
        ([shards[0], other, shards[2]], "parts: part 1 is a shard of another sweep than part 0"),
        ([shards[0], smaller, shards[2]], "parts: part 1 is a shard of another sweep"),
        ([shards[0], ruled, shards[2]], "parts: part 1 is a shard of another sweep"),
        ([stepped[0], uncorrelated, stepped[2]], "parts: part 1 is a shard of another sweep"),
        ([stepped[0], sized, stepped[2]], "parts: part 1 is a shard of another sweep"),
        ([shards[0], shards[1], shards[1], shards[2]], "parts: shard 1/3 is given twice"),
        ([shards[0], whole], "parts: part 1 is a whole sweep"),
        ([], "parts: empty"),
    ]:
        with pytest.raises(ValueError, match=says):
            tolvane.merge(parts)
    streamed = tolvane.sweep(**plan, shard=(1, 3), stream=True)
    for parts, says in [
        ([shards[0], "part1.csv"], "parts: expected tolvane.Sweep objects, got str at 1"),
        ([shards[0], streamed], "parts: expected tolvane.Sweep objects, got a streamed "
         "sweep at 1"),
        (shards[0], "parts: expected the Sweep of every shard, in a list, got one "
         "tolvane.Sweep"),
        (streamed, "parts: expected the Sweep of every shard, in a list, got a streamed "
         "sweep"),
        (3, "parts: expected the Sweep of every shard, in a list, got int"),
    ]:
        with pytest.raises(TypeError) as caught:
            tolvane.merge(parts)
        assert str(caught.value) == says
    streamed.close()
    # The jobs are not the sweep's: shards made with any number join.
    parts = [tolvane.sweep(**plan, shard=(k, 3), jobs=k + 1) for k in range(3)]
    assert tolvane.merge(parts).finals.row_count == 6
