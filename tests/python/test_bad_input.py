"""Bad input raises what Python expects, in Python's words, and leaves the
land as it was."""

import subprocess

import numpy
import pytest
import tolvane
from conftest import LAB

LAND = tolvane.Land.setup("random", seed=5)

CASES = [
    # (what is called, the exception, its message)
    (lambda: tolvane.Land.setup("forest"), ValueError,
     "name: 'forest' is no set-up: one of empty, group-a, group-b, random or mix"),
    (lambda: tolvane.Land.setup(""), ValueError,
     "name: '' is no set-up: one of empty, group-a, group-b, random or mix"),
    (lambda: tolvane.Land.setup("random"), ValueError,
     'name="random" takes seed or pressed: the calendar second or the local time at '
     'which "Random People" was pressed'),
    (lambda: tolvane.Land.setup("random", seed=-1), ValueError,
     "seed: -1 is not in 0..4294967295"),
    (lambda: tolvane.Land.setup("random", seed=2**70), ValueError,
     f"seed: {2**70} is not in 0..4294967295"),
    (lambda: tolvane.Land.setup("random", pressed="2026-02-30 10:00:00"), ValueError,
     None),
    (lambda: tolvane.Land.setup("mix", seed=1, a=60, b=50), ValueError,
     "a: 60 and b: 50 make 110 %: a cell's chances add up to at most 100"),
    (lambda: tolvane.Land.setup(3), TypeError, "name: expected a str, got int"),
    (lambda: tolvane.Land.setup("random", seed=1.5), TypeError,
     "seed: expected an int, got float"),
    (lambda: tolvane.Land.setup("random", seed=True), TypeError,
     "seed: expected an int, got bool"),
    (lambda: LAND.click(100, 0), ValueError, "x: 100 is not in 0..99"),
    (lambda: LAND.click(0, "1"), TypeError, "y: expected an int, got str"),
    (lambda: tolvane.run(LAND, slider=11), ValueError,
     "slider: 11 is not in 0..10"),
    (lambda: tolvane.run(LAND, generations=-5), ValueError,
     "generations: -5 is not in 0..9223372036854775807"),
    (lambda: tolvane.run(LAND, measures=("pairs", "heat")), ValueError,
     "measures: 'heat' is not one of pairs, persistence, clusters, interface, order, "
     "segregation or domain"),
    (lambda: tolvane.run(LAND, measures=""), ValueError, "measures: '' is no measure's name"),
    (lambda: tolvane.sweep([1], seeds=[1], measures=["pairs"]), ValueError,
     "measures: a sweep measures its step rows, which it makes only with every or at"),
    (lambda: tolvane.run(LAND, measures=(1,)), TypeError,
     "measures: expected names (str), got int"),
    (lambda: tolvane.run(LAND, lands_every=0), ValueError,
     "lands_every: 0 is not in 1..9223372036854775807"),
    (lambda: tolvane.run("land"), TypeError, "land: expected a tolvane.Land, got str"),
    (lambda: tolvane.run(LAND, every=0), ValueError,
     "every: 0 is not in 1..9223372036854775807"),
    (lambda: tolvane.run(LAND, every=2.5), TypeError, "every: expected an int, got float"),
    (lambda: tolvane.run(LAND, generations=2**62), MemoryError, None),
    (lambda: tolvane.run(LAND, generations=2**62, every=2**20, lands_every=2**30),
     MemoryError, None),
    (lambda: tolvane.sweep(range(0, 12), seeds=[1]), ValueError,
     "sliders: 11 is not in 0..10"),
    (lambda: tolvane.sweep([3, 3], seeds=[1]), ValueError, "sliders: 3 is given twice"),
    (lambda: tolvane.sweep([], seeds=[1]), ValueError,
     "sliders: empty: a sweep needs at least one slider"),
    (lambda: tolvane.sweep([1]), ValueError,
     "seeds: none given: the random start needs at least one seed"),
    (lambda: tolvane.sweep([1], seeds=range(5, 2)), ValueError,
     "seeds: empty: the random start needs at least one seed"),
    (lambda: tolvane.sweep("0..10", seeds=[1]), TypeError,
     "sliders: expected an int, a range or an iterable of ints, got str"),
    (lambda: tolvane.sweep([1], seeds=[1.0]), TypeError, "seeds: expected an int, got float"),
    (lambda: tolvane.sweep([1], seeds=[1], jobs=0), ValueError,
     "jobs: 0 is not in 1..4096"),
    (lambda: tolvane.sweep([1], seeds=[1], shard=(3, 3)), ValueError,
     "shard: 3 is not in 0..2"),
    (lambda: tolvane.sweep([1], seeds=[1], shard=3), TypeError,
     "shard: expected a pair (k, n), got int"),
    (lambda: tolvane.sweep([1], seeds=[1], start=4), TypeError,
     "start: expected a set-up's name or a tolvane.Land, got int"),
    (lambda: tolvane.sweep([1], seeds=[1], a=[10], b=[10]), ValueError,
     'a and b give the mix of start="mix"'),
    (lambda: tolvane.sweep([1], seeds=[1], start="mix", a=[10]), ValueError,
     'start="mix" needs a and b: each cell\'s chance in percent of group A and of '
     "group B"),
    (lambda: tolvane.sweep([1], seeds=[1], start=LAND, a=[1], b=[1]), ValueError,
     'a and b give the mix of start="mix"'),
    (lambda: tolvane.Land.from_array(numpy.zeros((100, 2), int)), ValueError,
     "cells: expected an array of shape (width, height), each 3..4096, got (100, 2)"),
    (lambda: tolvane.Land.from_array(numpy.zeros(100, int)), ValueError,
     "cells: expected an array of shape (width, height), each 3..4096, got (100,)"),
    (lambda: tolvane.Land(size=2), ValueError, "size: 2 is not in 3..4096"),
    (lambda: tolvane.Land(size=(50, 4097)), ValueError, "size: 4097 is not in 3..4096"),
    (lambda: tolvane.Land(size="50"), TypeError,
     "size: expected an int or a pair (width, height), got str"),
    (lambda: tolvane.Land.setup("random", seed=1, size=(5, 6, 7)), TypeError,
     "size: expected an int or a pair (width, height), got tuple"),
    (lambda: tolvane.Land.setup("random", seed=1, a_survives_with=10), ValueError,
     "a_survives_with: 10 is not in 0..9"),
    (lambda: tolvane.Land.setup("group-a", b_dies_with=-1), ValueError,
     "b_dies_with: -1 is not in 0..9"),
    (lambda: tolvane.Land(size=(8, 5)).click(3, 5), ValueError, "y: 5 is not in 0..4"),
    (lambda: tolvane.run(LAND, b_dies_with=2.0), TypeError,
     "b_dies_with: expected an int, got float"),
    (lambda: tolvane.run(LAND, a_survives_with=12), ValueError,
     "a_survives_with: 12 is not in 0..9"),
    (lambda: tolvane.sweep([1], seeds=[1], sizes=[50, 2]), ValueError,
     "sizes: 2 is not in 3..4096"),
    (lambda: tolvane.sweep([1], seeds=[1], sizes=[50, (50, 50)]), ValueError,
     "sizes: (50, 50) is given twice"),
    (lambda: tolvane.sweep([1], seeds=[1], sizes=[]), ValueError,
     "sizes: empty: a sweep needs at least one size"),
    (lambda: tolvane.sweep([1], seeds=[1], sizes=(30, 40)), TypeError,
     "sizes: expected a list of sizes, got a tuple of two ints: give [(width, height)] "
     "for one size, [w1, w2] for two"),
    (lambda: tolvane.sweep([1], seeds=[1], sizes=[(30, "40")]), TypeError,
     "sizes: expected an int, got str"),
    (lambda: tolvane.sweep([1], seeds=[1], start=LAND, sizes=[100, 50]), ValueError,
     "sizes: the land is (100, 100), the only size it runs at"),
    (lambda: tolvane.sweep([1], seeds=[1], a_survives_with=range(8, 11)), ValueError,
     "a_survives_with: 10 is not in 0..9"),
    (lambda: tolvane.sweep([1], seeds=[1], b_dies_with=[4, 4]), ValueError,
     "b_dies_with: 4 is given twice"),
    (lambda: tolvane.sweep([1], seeds=[1], b_dies_with=[]), ValueError,
     "b_dies_with: empty: a sweep needs at least one threshold"),
    (lambda: tolvane.Land.from_array(numpy.full((100, 100), 3)), ValueError,
     "cells: [0, 0] is 3: a cell is 0 (empty), 1 (group A) or 2 (group B)"),
    (lambda: tolvane.Land.from_array(numpy.full((100, 100), -1)), ValueError,
     "cells: [0, 0] is -1: a cell is 0 (empty), 1 (group A) or 2 (group B)"),
    (lambda: tolvane.Land.from_array(numpy.zeros((100, 100)) + 0.5), TypeError,
     "cells: expected an array of ints, got float64"),
    (lambda: tolvane.Land.from_array([[0] * 100] * 100, slider=12), ValueError,
     "slider: 12 is not in 0..10"),
    (lambda: LAND.save("land.png"), ValueError, None),
]


@pytest.mark.parametrize("call, raised, message", CASES)
def test_bad_input_raises_its_exception_and_message(call, raised, message):
    before = (LAND.array().copy(), LAND.generation, LAND.slider)
    with pytest.raises(raised) as caught:
        call()
    if message is not None:
        assert str(caught.value) == message
    assert "\n" not in str(caught.value)
    assert (LAND.array() == before[0]).all() and (LAND.generation, LAND.slider) == before[1:]


def test_the_lab_refuses_the_same_values_each_in_its_own_words():
    said = subprocess.run([LAB, "run", "--slider", "11"], capture_output=True, text=True)
    with pytest.raises(ValueError) as caught:
        tolvane.run(LAND, slider=11)
    assert said.returncode == 2 and "--slider:" in said.stderr
    assert str(caught.value).startswith("slider:")
    assert "0..10" in said.stderr and "0..10" in str(caught.value)


@pytest.mark.parametrize("content", [
    b"x = 3, y = 3, rule = B3/S23\nZZZ!\n",
    b"#C tolvane generation 5\n",
])
def test_a_malformed_land_file_is_a_value_error(tmp_path, monkeypatch, content):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "bad.rle").write_bytes(content)
    with pytest.raises(ValueError) as caught:
        tolvane.Land.load("bad.rle")
    assert str(caught.value).startswith("bad.rle:")


def test_a_land_file_that_cannot_be_read_is_an_os_error(tmp_path):
    with pytest.raises(FileNotFoundError) as caught:
        tolvane.Land.load(tmp_path / "none.rle")
    assert caught.value.filename == str(tmp_path / "none.rle")
    assert "path: cannot read" in str(caught.value)
    (tmp_path / "folder.txt").mkdir()
    with pytest.raises(IsADirectoryError):
        tolvane.Land.load(tmp_path / "folder.txt")

