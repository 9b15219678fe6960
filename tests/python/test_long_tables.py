"""A sweep's long tables and the domain length against an independent
computation from the land: C(r) from numpy's rolled planes, as exact
fractions, and the clusters by size from scipy.ndimage.label joined across
the torus's seams; the module's tables against the lab's files, whole and
merged from shards."""

import fractions
import os
import subprocess

import numpy
import pytest
import tolvane
from test_measures import random_cells, torus_sizes

LAB = os.environ.get("TOLVANE_LAB")


def curve(cells, value):
    """C(r), r = 0..min(W, H) // 2, each the exact fraction rounded once:
    (S_h(r) + S_v(r)) / (2 W H) - rho^2, the sums counted on rolled
    planes."""
    n = (cells == value).astype(numpy.int64)
    size, people = n.size, int(n.sum())
    values = []
    for r in range(min(n.shape) // 2 + 1):
        pairs = int(numpy.sum(n * numpy.roll(n, -r, axis=0)) +
                    numpy.sum(n * numpy.roll(n, -r, axis=1)))
        values.append(fractions.Fraction(pairs, 2 * size) -
                      fractions.Fraction(people, size) ** 2)
    return values


def domain(values):
    """The first r with C(r) <= C(0) / 2, interpolated; NaN where none."""
    if values[0] == 0:
        return numpy.nan
    for r in range(1, len(values)):
        if values[r] <= values[0] / 2:
            return (r - 1) + float((values[r - 1] - values[0] / 2) /
                                   (values[r - 1] - values[r]))
    return numpy.nan


def rows_of(table, group):
    """A long table's rows of one group, as (key, value) pairs."""
    columns = table.to_pandas()
    mine = columns[columns["group"] == group]
    return list(zip(mine.iloc[:, -2].tolist(), mine.iloc[:, -1].tolist()))


SHAPES = [(7, 5), (64, 3), (3, 64), (100, 100), (33, 70), (5, 129), (4, 4)]


@pytest.mark.parametrize("shape", SHAPES, ids=lambda shape: f"{shape[0]}x{shape[1]}")
@pytest.mark.parametrize("chances", [(0.3, 0.3), (0.6, 0.0), (0.05, 0.1)],
                         ids=["mixed", "one group", "dust"])
def test_long_tables_and_domain_are_those_of_the_land(shape, chances):
    cells = random_cells(shape, *chances, seed=shape[0] * 1000 + shape[1])
    land = tolvane.Land.from_array(cells)
    made = tolvane.sweep(0, start=land, generations=0, every=1, correlation=True,
                         cluster_sizes=True, measures=("domain",))
    for group, value in (("a", 1), ("b", 2)):
        expected = curve(cells, value)
        present = bool((cells == value).any())
        assert rows_of(made.correlation, group) == (
            [(r, float(c)) for r, c in enumerate(expected)] if present else [])
        length = made.steps[f"domain_{group}"][0]
        if numpy.isnan(domain(expected)):
            assert numpy.isnan(length)
        else:
            assert length == pytest.approx(domain(expected), rel=1e-12)
        sizes = numpy.bincount(torus_sizes(cells == value))
        assert rows_of(made.cluster_sizes, group) == [
            (size, count) for size, count in enumerate(sizes.tolist()) if count]


def test_the_tables_are_the_labs_whole_and_merged(tmp_path):
    arguments = dict(seeds=range(3, 7), generations=25, every=6, start="mix",
                     a=[20, 40], b=0, sizes=[(24, 11)])
    whole = tolvane.sweep(2, correlation=True, cluster_sizes=True, **arguments)
    parts = [tolvane.sweep(2, correlation=True, cluster_sizes=True, shard=(k, 2),
                           **arguments) for k in (1, 0)]
    merged = tolvane.merge(parts)
    written = whole.save(tmp_path / "module")
    merged_files = merged.save(tmp_path / "merged")
    subprocess.run(
        [LAB, "sweep", "--slider", "2", "--seeds", "3..6", "--generations", "25",
         "--every", "6", "--setup", "mix", "--a", "20,40", "--b", "0", "--size",
         "24x11", "--csv", str(tmp_path / "f.csv"), "--correlation",
         str(tmp_path / "c.csv"), "--cluster-sizes", str(tmp_path / "s.csv")],
        check=True)
    for name, lab in (("correlation", "c.csv"), ("cluster_sizes", "s.csv")):
        expected = (tmp_path / lab).read_bytes()
        assert open(written[name], "rb").read() == expected, name
        assert open(merged_files[name], "rb").read() == expected, name
    # B is absent throughout: no rows of it.
    assert b",b," not in (tmp_path / "c.csv").read_bytes()


def test_a_streamed_runs_long_tables_are_its_rows_of_the_sweeps():
    arguments = dict(seeds=range(1, 4), generations=40, every=10, correlation=True,
                     cluster_sizes=True)
    whole = tolvane.sweep([2, 9], **arguments)
    runs = list(tolvane.sweep([2, 9], stream=True, **arguments))
    assert len(runs) == 6
    for name in ("correlation", "cluster_sizes"):
        table = getattr(whole, name).to_pandas()
        joined = [getattr(run, name).to_pandas() for run in runs]
        assert all(len(part) > 0 for part in joined)
        streamed = __import__("pandas").concat(joined, ignore_index=True)
        assert streamed.equals(table), name
    plain = next(iter(tolvane.sweep(1, seeds=1, generations=2, every=1, stream=True)))
    assert plain.correlation is None and plain.cluster_sizes is None


def test_without_them_a_sweep_has_no_long_tables():
    made = tolvane.sweep(1, seeds=1, generations=3, every=1)
    assert made.correlation is None and made.cluster_sizes is None
    assert "correlation" not in repr(made)


@pytest.mark.parametrize("call, raised, message", [
    (lambda: tolvane.sweep(1, seeds=1, every=1, correlation="yes"), TypeError,
     "correlation: expected True or False, got str"),
    (lambda: tolvane.sweep(1, seeds=1, cluster_sizes=True), ValueError,
     "cluster_sizes: a sweep's long tables are of its step rows, which it makes "
     "only with every or at"),
])
def test_bad_long_table_parameters_are_named(call, raised, message):
    with pytest.raises(raised) as caught:
        call()
    assert str(caught.value) == message
