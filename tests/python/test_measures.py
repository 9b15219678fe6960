"""The derived measures of a run's rows against an independent computation
from the lands kept beside them: clusters labelled by scipy.ndimage.label
and joined across the torus's seams, the pairs and people counted with
numpy."""

import numpy
import pytest
import scipy.ndimage
import tolvane

MEASURES = ("clusters", "interface", "order", "segregation")
EIGHT = numpy.ones((3, 3), dtype=int)


def torus_sizes(people):
    """The people of each cluster of ``people`` (a boolean (width, height)
    array), cells joined through their eight neighbours across both seams:
    scipy labels the plane, and the labels that meet across a seam are
    joined."""
    labels, count = scipy.ndimage.label(people, structure=EIGHT)
    parent = numpy.arange(count + 1)

    def root(label):
        while parent[label] != label:
            label = parent[label]
        return label

    for shift in [(1, 0), (0, 1), (1, 1), (1, -1)]:
        partner = numpy.roll(labels, (-shift[0], -shift[1]), axis=(0, 1))
        # Neighbours in the plane have one label: the others meet across a
        # seam.
        meet = (labels > 0) & (partner > 0) & (labels != partner)
        for one, other in zip(labels[meet], partner[meet]):
            one, other = root(one), root(other)
            if one != other:
                parent[max(one, other)] = min(one, other)
    roots = numpy.array([root(label) for label in labels[labels > 0]], dtype=int)
    sizes = numpy.bincount(roots, minlength=count + 1)
    return sizes[sizes > 0]


def pairs_ab(cells):
    """The unordered neighbour pairs of an A and a B person."""
    total = 0
    for shift in [(1, 0), (0, 1), (1, 1), (1, -1)]:
        other = numpy.roll(cells, (-shift[0], -shift[1]), axis=(0, 1))
        total += int(numpy.sum(((cells == 1) & (other == 2)) | ((cells == 2) & (other == 1))))
    return total


def expected(cells):
    """The row's derived measures of a land's cells, NaN where empty."""
    row = {"interface": pairs_ab(cells) / (4 * cells.size)}
    a, b = int(numpy.sum(cells == 1)), int(numpy.sum(cells == 2))
    row["order"] = (a - b) / (a + b) if a + b else numpy.nan
    for group, value in (("a", 1), ("b", 2)):
        sizes = torus_sizes(cells == value)
        people = int(sizes.sum())
        row[f"clusters_{group}"] = len(sizes)
        row[f"largest_share_{group}"] = int(sizes.max()) / people if people else numpy.nan
        squares = int(numpy.sum(sizes.astype(numpy.int64) ** 2))
        row[f"segregation_{group}"] = squares / people**2 if people else numpy.nan
    return row


def random_cells(shape, a, b, seed):
    """Cells of group A with chance ``a``, of B with chance ``b``."""
    draw = numpy.random.default_rng(seed).random(shape)
    return numpy.where(draw < a, 1, numpy.where(draw < a + b, 2, 0)).astype(numpy.uint8)


def stripes(shape):
    """Columns of A two wide across the east seam, a column of B beside them
    and one apart, each a ring through the south seam."""
    cells = numpy.zeros(shape, dtype=numpy.uint8)
    cells[[-1, 0], :] = 1
    cells[[1, shape[0] // 2], :] = 2
    return cells


LANDS = {
    # name: the cells, each run on for some generations at a threshold
    "dense": (lambda: random_cells((100, 100), 0.45, 0.35, 1), 4),
    "sparse dust": (lambda: random_cells((100, 100), 0.08, 0.05, 2), 4),
    "one group": (lambda: random_cells((100, 100), 0.6, 0, 3), 4),
    "stripes across both seams": (lambda: stripes((100, 100)), 9),
    "checkerboard": (lambda: (numpy.indices((100, 100)).sum(axis=0) % 2 + 1), 6),
    # Columns that fill a word, fall short of it or spill from it; lands
    # narrower than a cluster's reach across a seam.
    "64 high": (lambda: random_cells((9, 64), 0.4, 0.3, 4), 5),
    "65 high": (lambda: random_cells((7, 65), 0.3, 0.4, 5), 5),
    "129 x 7": (lambda: random_cells((129, 7), 0.35, 0.35, 6), 5),
    "3 x 3": (lambda: random_cells((3, 3), 0.4, 0.3, 7), 5),
    "4 x 5": (lambda: random_cells((4, 5), 0.3, 0.3, 8), 5),
}


@pytest.mark.parametrize("name", LANDS)
def test_the_derived_measures_are_those_of_the_lands_kept(name):
    make, slider = LANDS[name]
    land = tolvane.Land.from_array(make(), slider=slider)
    made = tolvane.run(land, generations=40, measures=MEASURES, every=5, lands_every=5)
    assert made.lands.shape[0] == made.rows.row_count == 9
    for k, cells in enumerate(made.lands):
        for column, value in expected(cells).items():
            got = made.rows[column][k]
            if numpy.isnan(value):
                assert numpy.isnan(got), (column, k)
            else:
                # Each is a quotient of exact whole numbers, rounded once.
                assert got == value, (column, k)


def test_real_columns_are_float64_and_empty_where_a_group_has_nobody():
    land = tolvane.Land.from_array(numpy.zeros((20, 10), dtype=numpy.uint8))
    made = tolvane.run(land, generations=2, measures=MEASURES)
    for column in ("interface", "order", "largest_share_a", "largest_share_b",
                   "segregation_a", "segregation_b"):
        assert made.rows[column].dtype == numpy.float64, column
    assert made.rows["interface"].tolist() == [0, 0, 0]
    assert numpy.isnan(made.rows["order"]).all()
    assert numpy.isnan(made.rows["segregation_b"]).all()
    assert made.rows._source.csv().splitlines()[1] == b"0,0,0,0,0,0,0,0,0,0,,,,,"
