"""Each parameter in Python's terms: a wrong type is a TypeError, a value
out of range or empty a ValueError, each naming the parameter and no
option of the lab's; numpy's integers are ints."""

import datetime
import os
import subprocess
import sys

import numpy
import pytest
import tolvane
from conftest import LAB

LAND = tolvane.Land.setup("random", seed=5)
EVERY_BOUND = "1..9223372036854775807"
SEED_BOUND = "0..4294967295"


def sweep(sliders=3, **given):
    return tolvane.sweep(sliders, **{"seeds": [1], "generations": 2, **given})


def mix(**given):
    return sweep(start="mix", **{"a": [10], "b": [10], **given})


CASES = [
    # (parameter, what is called, the exception, its message)
    ("sliders", lambda: sweep(1.5), TypeError,
     "sliders: expected an int, a range or an iterable of ints, got float"),
    ("sliders", lambda: sweep(True), TypeError, "sliders: expected an int, got bool"),
    ("sliders", lambda: sweep([1, True]), TypeError, "sliders: expected an int, got bool"),
    ("sliders", lambda: sweep("0..10"), TypeError,
     "sliders: expected an int, a range or an iterable of ints, got str"),
    ("sliders", lambda: sweep(None), TypeError,
     "sliders: expected an int, a range or an iterable of ints, got NoneType"),
    ("sliders", lambda: sweep(numpy.array([1.0])), TypeError,
     "sliders: expected ints, got an array of float64"),
    ("sliders", lambda: sweep(numpy.array([True])), TypeError,
     "sliders: expected ints, got an array of bool"),
    ("sliders", lambda: sweep(numpy.zeros((2, 2), int)), ValueError,
     "sliders: expected a flat array, got one of shape (2, 2)"),
    ("sliders", lambda: sweep([11]), ValueError, "sliders: 11 is not in 0..10"),
    ("sliders", lambda: sweep(-1), ValueError, "sliders: -1 is not in 0..10"),
    ("sliders", lambda: sweep(range(0, 12)), ValueError, "sliders: 11 is not in 0..10"),
    ("sliders", lambda: sweep(range(0, 10**30, 7)), ValueError,
     f"sliders: {range(0, 10**30, 7)[-1]} is not in 0..10"),
    ("sliders", lambda: sweep(2**70), ValueError, f"sliders: {2**70} is not in 0..10"),
    ("sliders", lambda: sweep(numpy.int64(12)), ValueError, "sliders: 12 is not in 0..10"),
    ("sliders", lambda: sweep([3, 3]), ValueError, "sliders: 3 is given twice"),
    ("sliders", lambda: sweep([]), ValueError,
     "sliders: empty: a sweep needs at least one slider"),
    ("sliders", lambda: sweep(range(4, 4)), ValueError,
     "sliders: empty: a sweep needs at least one slider"),
    ("sliders", lambda: sweep(numpy.array([], int)), ValueError,
     "sliders: empty: a sweep needs at least one slider"),
    ("seeds", lambda: sweep(seeds=1.5), TypeError,
     "seeds: expected an int, a range or an iterable of ints, got float"),
    ("seeds", lambda: sweep(seeds=[1.0]), TypeError, "seeds: expected an int, got float"),
    ("seeds", lambda: sweep(seeds="1"), TypeError,
     "seeds: expected an int, a range or an iterable of ints, got str"),
    ("seeds", lambda: sweep(seeds=numpy.array([1.5])), TypeError,
     "seeds: expected ints, got an array of float64"),
    ("seeds", lambda: sweep(seeds=[-1]), ValueError, f"seeds: -1 is not in {SEED_BOUND}"),
    ("seeds", lambda: sweep(seeds=[2**70]), ValueError,
     f"seeds: {2**70} is not in {SEED_BOUND}"),
    ("seeds", lambda: sweep(seeds=range(0, 2**33, 2)), ValueError,
     f"seeds: {2**33 - 2} is not in {SEED_BOUND}"),
    ("seeds", lambda: sweep(seeds=range(2**32 - 2, 2**32 + 5)), ValueError,
     f"seeds: {2**32 + 4} is not in {SEED_BOUND}"),
    ("seeds", lambda: sweep(seeds=range(-3, 2**80)), ValueError,
     f"seeds: -3 is not in {SEED_BOUND}"),
    ("seeds", lambda: sweep(seeds=[]), ValueError,
     "seeds: empty: the random start needs at least one seed"),
    ("seeds", lambda: sweep(seeds=range(5, 2)), ValueError,
     "seeds: empty: the random start needs at least one seed"),
    ("seeds", lambda: mix(seeds=[]), ValueError,
     "seeds: empty: the mix start needs at least one seed"),
    ("seeds", lambda: sweep(start="empty", seeds=[]), ValueError,
     "seeds: empty: replicates need at least one seed (leave seeds out for one run a "
     "design point)"),
    ("seeds", lambda: sweep(seeds=None), ValueError,
     "seeds: none given: the random start needs at least one seed"),
    ("a", lambda: mix(a=[1.5]), TypeError, "a: expected an int, got float"),
    ("b", lambda: mix(b="10"), TypeError,
     "b: expected an int, a range or an iterable of ints, got str"),
    ("a", lambda: mix(a=[101], b=[0]), ValueError, "a: 101 is not in 0..100"),
    ("b", lambda: mix(b=range(-1, 5)), ValueError, "b: -1 is not in 0..100"),
    ("a", lambda: mix(a=[10, 10]), ValueError, "a: 10 is given twice"),
    ("a", lambda: mix(a=60, b=50), ValueError,
     "a: 60 and b: 50 make 110 %: a cell's chances add up to at most 100"),
    ("a", lambda: mix(a=[]), ValueError, "a: empty: the mix needs at least one percentage"),
    ("a", lambda: mix(a=None), ValueError,
     'start="mix" needs a and b: each cell\'s chance in percent of group A and of group B'),
    ("a", lambda: sweep(a=[10], b=[10]), ValueError, 'a and b give the mix of start="mix"'),
    ("generations", lambda: sweep(generations=1.5), TypeError,
     "generations: expected an int, got float"),
    ("generations", lambda: sweep(generations=-1), ValueError,
     "generations: -1 is not in 0..9223372036854775807"),
    ("generations", lambda: sweep(generations=2**64), ValueError,
     f"generations: {2**64} is not in 0..9223372036854775807"),
    ("generations", lambda: tolvane.run(LAND, generations=-5), ValueError,
     "generations: -5 is not in 0..9223372036854775807"),
    ("every", lambda: sweep(every=2.5), TypeError, "every: expected an int, got float"),
    ("every", lambda: sweep(every=numpy.array([5])), TypeError,
     "every: expected an int, got ndarray"),
    ("every", lambda: sweep(every=numpy.True_), TypeError,
     "every: expected an int, got bool_"),
    ("every", lambda: sweep(every=0), ValueError, f"every: 0 is not in {EVERY_BOUND}"),
    ("every", lambda: sweep(every=2**64), ValueError,
     f"every: {2**64} is not in {EVERY_BOUND}"),
    ("every", lambda: tolvane.run(LAND, every=0), ValueError,
     f"every: 0 is not in {EVERY_BOUND}"),
    ("lands_every", lambda: tolvane.run(LAND, lands_every=-2**70), ValueError,
     f"lands_every: {-2**70} is not in {EVERY_BOUND}"),
    ("lands_every", lambda: tolvane.run(LAND, lands_every="1"), TypeError,
     "lands_every: expected an int, got str"),
    ("jobs", lambda: sweep(jobs="4"), TypeError, "jobs: expected an int, got str"),
    ("jobs", lambda: sweep(jobs=0), ValueError, "jobs: 0 is not in 1..4096"),
    ("shard", lambda: sweep(shard=3), TypeError, "shard: expected a pair (k, n), got int"),
    ("shard", lambda: sweep(shard=(0.5, 2)), TypeError, "shard: expected an int, got float"),
    ("shard", lambda: sweep(shard=(3, 3)), ValueError, "shard: 3 is not in 0..2"),
    ("shard", lambda: sweep(shard=(0, 0)), ValueError, "shard: 0 is not in 1..1000000"),
    ("measures", lambda: sweep(every=1, measures=[1]), TypeError,
     "measures: expected names (str), got int"),
    ("measures", lambda: sweep(every=1, measures=["pairs", "heat"]), ValueError,
     "measures: 'heat' is not one of pairs, persistence, clusters, interface, order, "
     "segregation or domain"),
    ("measures", lambda: tolvane.run(LAND, measures=""), ValueError,
     "measures: '' is no measure's name"),
    ("measures", lambda: sweep(measures=["pairs"]), ValueError,
     "measures: a sweep measures its step rows, which it makes only with every or at"),
    ("start", lambda: sweep(start=4), TypeError,
     "start: expected a set-up's name or a tolvane.Land, got int"),
    ("start", lambda: sweep(start="forest"), ValueError,
     "start: 'forest' is no set-up: one of empty, group-a, group-b, random or mix"),
    ("slider", lambda: tolvane.run(LAND, slider=1.5), TypeError,
     "slider: expected an int, got float"),
    ("slider", lambda: tolvane.run(LAND, slider=11), ValueError,
     "slider: 11 is not in 0..10"),
    ("slider", lambda: tolvane.Land.from_array(numpy.zeros((100, 100), int), slider=12),
     ValueError, "slider: 12 is not in 0..10"),
    ("generation", lambda: tolvane.Land.from_array(numpy.zeros((100, 100), int),
                                                   generation=-1),
     ValueError, "generation: -1 is not in 0..9223372036854775807"),
    ("name", lambda: tolvane.Land.setup(3), TypeError, "name: expected a str, got int"),
    ("name", lambda: tolvane.Land.setup(""), ValueError,
     "name: '' is no set-up: one of empty, group-a, group-b, random or mix"),
    ("name", lambda: tolvane.Land.setup("random"), ValueError,
     'name="random" takes seed or pressed: the calendar second or the local time at '
     'which "Random People" was pressed'),
    ("name", lambda: tolvane.Land.setup("mix", a=10, b=10), ValueError,
     'name="mix" takes seed: the seed of its draws'),
    ("seed", lambda: tolvane.Land.setup("random", seed=1.5), TypeError,
     "seed: expected an int, got float"),
    ("seed", lambda: tolvane.Land.setup("random", seed=-1), ValueError,
     f"seed: -1 is not in {SEED_BOUND}"),
    ("seed", lambda: tolvane.Land.setup("empty", seed=2**70), ValueError,
     f"seed: {2**70} is not in {SEED_BOUND}"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed=5), TypeError,
     "pressed: expected a str or a datetime, got int"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed="2026-02-30 10:00:00"),
     ValueError, None),
    ("pressed", lambda: tolvane.Land.setup("random", pressed="yesterday"), ValueError,
     "pressed: expected \"YYYY-MM-DD HH:MM:SS\" (local time, or with its UTC offset "
     "\" +HH:MM\") or a datetime, got 'yesterday'"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed="1969-12-31 23:00:00 +00:00"),
     ValueError, f"pressed: -3600 is not in {SEED_BOUND}, the seconds from 1970-01-01 "
     "00:00:00 UTC to 2106-02-07 06:28:15 UTC"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed="9999-12-31 23:59:59"),
     ValueError, "pressed: 9999-12-31 23:59:59 is not between 1970-01-01 00:00:00 UTC "
     "and 2106-02-07 06:28:15 UTC, the seconds of the seeds"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed=datetime.datetime.max),
     ValueError, "pressed: 9999-12-31 23:59:59 is not between 1970-01-01 00:00:00 UTC "
     "and 2106-02-07 06:28:15 UTC, the seconds of the seeds"),
    ("pressed", lambda: tolvane.Land.setup("random", pressed="0001-01-01 00:00:00"),
     ValueError, "pressed: 0001-01-01 00:00:00 is not between 1970-01-01 00:00:00 UTC "
     "and 2106-02-07 06:28:15 UTC, the seconds of the seeds"),
    ("pressed", lambda: tolvane.Land.setup("empty", pressed="2026-12-17 09:30:00"),
     ValueError, 'pressed is the time "Random People" was pressed: it goes with '
     'name="random" only (seed seeds any other start)'),
    ("pressed", lambda: tolvane.Land.setup("random", seed=1, pressed="2026-12-17 09:30:00"),
     ValueError, 'name="random" takes one of seed and pressed, not both'),
    ("a", lambda: tolvane.Land.setup("mix", seed=1, a=60, b=50), ValueError,
     "a: 60 and b: 50 make 110 %: a cell's chances add up to at most 100"),
    ("b", lambda: tolvane.Land.setup("mix", seed=1, a=60), ValueError,
     'name="mix" needs a and b: each cell\'s chance in percent of group A and of group B'),
    ("x", lambda: LAND.copy().click(100, 0), ValueError, "x: 100 is not in 0..99"),
    ("y", lambda: LAND.copy().click(0, -1), ValueError, "y: -1 is not in 0..99"),
    ("x", lambda: LAND.copy().click(2**70, 0), ValueError, f"x: {2**70} is not in 0..99"),
    ("x", lambda: LAND.copy().click(1.0, 0), TypeError, "x: expected an int, got float"),
    ("y", lambda: LAND.copy().click(0, "1"), TypeError, "y: expected an int, got str"),
    ("path", lambda: tolvane.Land.load("land.png"), ValueError, None),
]


@pytest.mark.parametrize("parameter, call, raised, message", CASES)
def test_a_bad_parameter_is_named_in_pythons_words(parameter, call, raised, message):
    with pytest.raises(raised) as caught:
        call()
    said = str(caught.value)
    if message is not None:
        assert said == message
    assert parameter in said and "--" not in said and "\n" not in said


def test_numpy_arrays_and_scalars_are_ints():
    given = dict(seeds=numpy.array([4, 9], numpy.uint32), generations=numpy.int16(30),
                 every=numpy.int64(10), jobs=numpy.uint8(2))
    made = tolvane.sweep(numpy.arange(0, 11, 5), **given)
    listed = tolvane.sweep([0, 5, 10], seeds=[4, 9], generations=30, every=10, jobs=2)
    for name in ("finals", "steps", "summary", "survival", "stats"):
        assert getattr(made, name)._source.csv() == getattr(listed, name)._source.csv()
    mixed = tolvane.sweep(numpy.int64(3), start="mix", a=numpy.array([10, 20]),
                          b=numpy.int32(30), seeds=range(1, 3), generations=5)
    assert mixed.finals._source.csv() == tolvane.sweep(
        [3], start="mix", a=[10, 20], b=[30], seeds=[1, 2], generations=5
    ).finals._source.csv()
    sized = tolvane.sweep(2, seeds=[1], generations=5, sizes=numpy.arange(25, 76, 25),
                          a_survives_with=numpy.array([2, 3]))
    assert sized.finals._source.csv() == tolvane.sweep(
        2, seeds=[1], generations=5, sizes=[25, 50, 75], a_survives_with=[2, 3]
    ).finals._source.csv()
    assert tolvane.Land(size=numpy.array([7, 5])).size == (7, 5)
    land = tolvane.Land.setup("mix", seed=numpy.uint32(3), a=numpy.int8(30), b=20)
    assert (land.array() == tolvane.Land.setup("mix", seed=3, a=30, b=20).array()).all()
    land.click(numpy.int64(3), numpy.uint8(4))
    assert land.array()[3, 4] == (tolvane.Land.setup("mix", seed=3, a=30, b=20)
                                  .array()[3, 4] + 1) % 3


def test_a_range_of_seeds_is_the_span_or_the_list_of_its_values():
    by_range = tolvane.sweep([2], seeds=range(10, 0, -3), generations=20)
    by_list = tolvane.sweep([2], seeds=[10, 7, 4, 1], generations=20)
    assert by_range.finals._source.csv() == by_list.finals._source.csv()
    span = tolvane.sweep([2], seeds=range(3, 6), generations=20)
    assert list(span.finals["seed"]) == [3, 4, 5]


def test_the_pressed_time_is_a_str_or_a_datetime():
    text = tolvane.Land.setup("random", pressed="2026-12-17 09:30:00")
    naive = tolvane.Land.setup("random", pressed=datetime.datetime(2026, 12, 17, 9, 30))
    assert (text.array() == naive.array()).all()
    aware = datetime.datetime(2026, 12, 17, 9, 30, tzinfo=datetime.timezone.utc)
    offset = tolvane.Land.setup("random", pressed="2026-12-17 09:30:00 +00:00")
    seeded = tolvane.Land.setup("random", seed=int(aware.timestamp()))
    for land in (offset, tolvane.Land.setup("random", pressed=aware)):
        assert (land.array() == seeded.array()).all()


def test_a_range_of_seeds_of_step_one_is_not_made_into_a_list():
    # 2**32 seeds as a list would take 32 GB; as a span, the last part of a
    # million is a few thousand runs.
    part = tolvane.sweep(0, seeds=range(0, 2**32), generations=0,
                         shard=(999_999, 1_000_000))
    assert part.finals.row_count == 4295
    assert list(part.finals["seed"][[0, -1]]) == [2**32 - 4295, 2**32 - 1]


@pytest.mark.parametrize("pressed, said", [
    ("2026-03-29 02:30:00", "does not occur on this clock"),
    ("2026-10-25 02:30:00", "occurs twice on this clock (seeds 1792888200 and 1792891800)"),
])
def test_a_local_time_a_clock_change_skips_or_repeats_is_refused_as_the_lab_does(
        pressed, said):
    berlin = {**os.environ, "TZ": "Europe/Berlin"}
    code = f"import tolvane\ntolvane.Land.setup('random', pressed={pressed!r})"
    python = subprocess.run([sys.executable, "-c", code], env=berlin,
                            capture_output=True, text=True)
    lab = subprocess.run([LAB, "run", "--setup", "random", "--pressed", pressed],
                         env=berlin, capture_output=True, text=True)
    assert f"ValueError: pressed: {pressed} {said}" in python.stderr
    assert f"'{pressed}' {said}" in lab.stderr
    if "twice" in said:
        assert f'e.g. "{pressed} +02:00"' in python.stderr
        offset = tolvane.Land.setup("random", pressed=f"{pressed} +01:00")
        later = tolvane.Land.setup("random", seed=1792891800)
        assert (offset.array() == later.array()).all()
