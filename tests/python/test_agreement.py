"""The module and tolvane-lab give the same rows from the same starts."""

import numpy
import pytest
import tolvane
from conftest import lab, same_table

SEED = 1765966400


def random_land():
    return tolvane.Land.setup("random", seed=SEED)


def clicked_land():
    land = tolvane.Land.setup("group-a")
    for x, y in [(0, 0), (5, 7), (5, 7), (99, 99)]:
        land.click(x, y)
    return land


STARTS = {
    # name: (the module's land, the lab's start options)
    "random seed": (random_land, ["--setup", "random", "--seed", SEED]),
    "pressed time": (
        lambda: tolvane.Land.setup("random", pressed="2026-12-17 09:30:00"),
        ["--setup", "random", "--pressed", "2026-12-17 09:30:00"],
    ),
    "clicks": (
        clicked_land,
        ["--setup", "group-a", "--click", "0,0", "--click", "5,7", "--click", "5,7",
         "--click", "99,99"],
    ),
    "replicate": (
        lambda: tolvane.Land.setup("empty", seed=7),
        ["--setup", "empty", "--seed", "7"],
    ),
    "mix": (
        lambda: tolvane.Land.setup("mix", seed=3, a=30, b=20),
        ["--setup", "mix", "--seed", "3", "--a", "30", "--b", "20"],
    ),
}


@pytest.mark.parametrize("start", STARTS)
@pytest.mark.parametrize("measures", [(), ("pairs",), ("persistence",), ("clusters",),
                                      ("interface", "order", "segregation")])
def test_a_run_has_the_labs_rows(tmp_path, start, measures):
    make, options = STARTS[start]
    csv = tmp_path / "run.csv"
    arguments = ["run", *options, "--slider", 4, "--generations", 120, "--csv", csv]
    if measures:
        arguments += ["--measures", ",".join(measures)]
    lab(*arguments)
    land = make()
    made = tolvane.run(land, slider=4, generations=120, measures=measures)
    same_table(made.rows, csv)
    out = tmp_path / "module.csv"
    made.rows.to_csv(out)
    assert out.read_bytes() == csv.read_bytes()
    assert land.generation == 0, "the land run from is left as it was"


def test_a_saved_land_goes_on_as_in_the_lab(tmp_path):
    saved = tmp_path / "at-60.rle"
    lab("run", "--setup", "random", "--seed", SEED, "--slider", 2, "--generations", 60,
        "--csv", tmp_path / "first.csv", "--save-land", saved, "--save-at", 60)
    lab("run", "--setup", "random", "--seed", SEED, "--slider", 2, "--generations", 60,
        "--csv", tmp_path / "first.csv", "--save-land", tmp_path / "at-60.txt",
        "--save-at", 60)
    half = tolvane.run(random_land(), slider=2, generations=60)
    for ending in (".rle", ".txt"):
        mine = tmp_path / f"mine{ending}"
        half.land.save(mine)
        assert mine.read_bytes() == (tmp_path / f"at-60{ending}").read_bytes()
    loaded = tolvane.Land.load(saved)
    assert (loaded.array() == half.land.array()).all()
    assert (loaded.generation, loaded.slider) == (60, 2)
    csv = tmp_path / "on.csv"
    lab("run", "--land", saved, "--generations", 80, "--csv", csv)
    same_table(tolvane.run(loaded, generations=80).rows, csv)
    # The land at the end runs on as the whole run would have.
    same_table(tolvane.run(half.land, generations=80).rows, csv)
    text = tolvane.Land.load(tmp_path / "mine.txt")
    same_table(tolvane.run(text, generations=80).rows, csv)


def test_the_lands_kept_are_the_labs_saved_lands(tmp_path):
    lab("run", "--setup", "random", "--seed", SEED, "--generations", 40, "--csv",
        tmp_path / "r.csv", "--save-land", tmp_path / "l.txt", "--save-at", "0,20,40")
    made = tolvane.run(random_land(), generations=40, lands_every=20)
    assert made.lands.shape == (3, 100, 100) and made.lands.dtype == numpy.uint8
    for k, generation in enumerate((0, 20, 40)):
        saved = tolvane.Land.load(tmp_path / f"l-{generation}.txt")
        assert (made.lands[k] == saved.array()).all()


def test_from_array_makes_the_land_of_its_cells(tmp_path):
    cells = numpy.zeros((100, 100), numpy.uint8)
    cells[10:30, 40:60] = 1
    cells[50:90, 5:25] = 2
    land = tolvane.Land.from_array(cells, generation=5, slider=3)
    assert (land.array() == cells).all()
    assert (land.group_a, land.group_b, land.generation, land.slider) == (400, 800, 5, 3)
    path = tmp_path / "cells.rle"
    land.save(path)
    csv = tmp_path / "run.csv"
    lab("run", "--land", path, "--generations", 50, "--csv", csv)
    same_table(tolvane.run(land, generations=50).rows, csv)


SWEEPS = {
    # name: (the module's arguments, the lab's options)
    "random": (
        dict(sliders=range(0, 4), seeds=range(SEED, SEED + 5), generations=150, every=30,
             measures=("pairs", "clusters", "interface", "order", "segregation")),
        ["--slider", "0..3", "--seeds", f"{SEED}..{SEED + 4}", "--generations", 150,
         "--every", 30, "--measures", "pairs,clusters,interface,order,segregation"],
    ),
    "mix": (
        dict(sliders=[2, 9], seeds=[4, 1, 8], start="mix", a=[10, 45], b=range(20, 22),
             generations=200, every=50),
        ["--slider", "2,9", "--seeds", "4,1,8", "--setup", "mix", "--a", "10,45",
         "--b", "20..21", "--generations", 200, "--every", 50],
    ),
    "replicates of a land": (
        dict(sliders=range(10, 11), seeds=range(1, 9), start="group-b", generations=300,
             every=100, jobs=3),
        ["--slider", "10", "--seeds", "1..8", "--setup", "group-b", "--generations", 300,
         "--every", 100, "--jobs", 3],
    ),
    # Every size and threshold an axis, each with its columns.
    "sizes and thresholds": (
        dict(sliders=3, seeds=range(1, 3), generations=30, every=15,
             sizes=[25, 50, 100, 200], a_survives_with=[2, 3], b_dies_with=range(3, 5)),
        ["--slider", 3, "--seeds", "1..2", "--generations", 30, "--every", 15,
         "--size", "25,50,100,200", "--a-survives-with", "2,3", "--b-dies-with", "3..4"],
    ),
    # One size not the window's and one threshold: no new column.
    "one size of a mix": (
        dict(sliders=[0, 6], seeds=[5], start="mix", a=[40], b=[30], generations=40,
             every=20, sizes=[(30, 20)], b_dies_with=0),
        ["--slider", "0,6", "--seeds", 5, "--setup", "mix", "--a", 40, "--b", 30,
         "--generations", 40, "--every", 20, "--size", "30x20", "--b-dies-with", 0],
    ),
    "a shard": (
        dict(sliders=range(0, 11), seeds=range(5, 8), generations=80, every=40,
             shard=(1, 3)),
        ["--slider", "0..10", "--seeds", "5..7", "--generations", 80, "--every", 40,
         "--shard", "1/3"],
    ),
}


# The design's columns of the sweeps whose columns are new: an axis swept has
# its own, one value none.
DESIGN_COLUMNS = {
    "sizes and thresholds": ["slider", "width", "height", "a_survives_with", "b_dies_with"],
    "one size of a mix": ["slider", "a_percent", "b_percent"],
}


@pytest.mark.parametrize("name", SWEEPS)
def test_a_sweep_has_the_labs_tables(tmp_path, name):
    arguments, options = SWEEPS[name]
    files = {table: tmp_path / f"{table}.csv" for table in
             ("finals", "steps", "summary", "survival", "survival_summary", "stats")}
    lab("sweep", *options, "--quiet", "--csv", files["finals"], "--steps", files["steps"],
        "--summary", files["summary"], "--survival", files["survival"],
        "--survival-summary", files["survival_summary"], "--stats", files["stats"])
    made = tolvane.sweep(**arguments)
    for table, path in files.items():
        same_table(getattr(made, table), path)
    if name in DESIGN_COLUMNS:
        design = DESIGN_COLUMNS[name]
        for table in ("finals", "summary", "stats"):
            header = files[table].read_text().splitlines()[0].split(",")
            assert header[:len(design)] == design, table
            assert header[len(design)] in ("seed", "ending", "generation"), table
    streamed = list(tolvane.sweep(**arguments, stream=True))
    assert len(streamed) == made.finals.row_count
    lines = files["steps"].read_bytes().splitlines(keepends=True)
    header, steps = lines[0], lines[1:]
    each = len(steps) // len(streamed)
    for k, run in enumerate(streamed):
        assert run.finals._source.csv().splitlines()[1] == \
            files["finals"].read_bytes().splitlines()[k + 1]
        assert run.rows._source.csv() == header + b"".join(steps[k * each:(k + 1) * each])


def test_from_array_of_any_size_is_the_land_clicked_so():
    cells = numpy.zeros((13, 7), numpy.uint8)
    cells[0:6, 2:7] = 1
    cells[9:13, 0:3] = 2
    land = tolvane.Land.from_array(cells)
    clicked = tolvane.Land(size=(13, 7))
    for x, y in zip(*numpy.nonzero(cells)):
        for _ in range(cells[x, y]):
            clicked.click(x, y)
    assert land.size == clicked.size == (13, 7)
    assert (land.array() == cells).all() and (clicked.array() == cells).all()
    ran = tolvane.run(land, slider=2, generations=40)
    assert ran.rows._source.csv() == tolvane.run(clicked, slider=2, generations=40).rows._source.csv()


def test_a_run_at_a_size_and_rule_is_the_labs(tmp_path):
    csv = tmp_path / "run.csv"
    lab("run", "--setup", "random", "--seed", SEED, "--size", "37x12", "--a-survives-with",
        4, "--b-dies-with", 2, "--click", "36,11", "--slider", 5, "--generations", 80,
        "--csv", csv)
    land = tolvane.Land.setup("random", seed=SEED, size=(37, 12), a_survives_with=4,
                              b_dies_with=2)
    land.click(36, 11)
    assert land.array().shape == (37, 12)
    made = tolvane.run(land, slider=5, generations=80)
    same_table(made.rows, csv)
    # The land's rule is its own, and a run may take another.
    other = tolvane.run(land, slider=5, generations=80, a_survives_with=3, b_dies_with=3)
    assert (made.land.a_survives_with, other.land.a_survives_with) == (4, 3)
    lab("run", "--setup", "random", "--seed", SEED, "--size", "37x12", "--click", "36,11",
        "--slider", 5, "--generations", 80, "--csv", csv)
    same_table(other.rows, csv)


def test_a_sweep_from_a_land_is_the_labs_from_its_file(tmp_path):
    land = tolvane.run(random_land(), slider=5, generations=30).land
    path = tmp_path / "start.rle"
    land.save(path)
    csv = tmp_path / "finals.csv"
    lab("sweep", "--land", path, "--slider", "1..3", "--seeds", "1..4", "--generations",
        100, "--quiet", "--csv", csv)
    same_table(tolvane.sweep(range(1, 4), seeds=range(1, 5), start=land,
                             generations=100).finals, csv)


def test_a_land_shows_itself_as_the_window_paints_it():
    import zlib

    land = clicked_land()
    png = land._repr_png_()
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
    assert (width, height) == (1000, 1000)
    start = png.index(b"IDAT") + 4
    length = int.from_bytes(png[start - 8:start - 4], "big")
    lines = numpy.frombuffer(zlib.decompress(png[start:start + length]), numpy.uint8)
    lines = lines.reshape(height, 1 + 3 * width)
    assert (lines[:, 0] == 0).all()
    pixels = lines[:, 1:].reshape(height, width, 3)
    colours = {0: (128, 128, 128), 1: (255, 0, 0), 2: (255, 255, 0)}
    cells = land.array()
    for x, y in [(0, 0), (5, 7), (99, 99), (42, 17)]:
        for dx, dy in [(0, 0), (9, 9)]:
            assert tuple(pixels[10 * y + dy, 10 * x + dx]) == colours[cells[x, y]], (x, y)


@pytest.mark.parametrize("every, generations, measures", [
    (1, 50, ()),
    (7, 100, ("pairs", "persistence", "clusters")),
    (25, 100, ("persistence",)),
    (1000, 100, ()),
])
def test_rows_every_k_generations_are_the_labs_rows_at_those_generations(
        tmp_path, every, generations, measures):
    csv = tmp_path / "run.csv"
    arguments = ["run", "--setup", "random", "--seed", SEED, "--slider", 3,
                 "--generations", generations, "--csv", csv]
    if measures:
        arguments += ["--measures", ",".join(measures)]
    lab(*arguments)
    lines = csv.read_bytes().splitlines(keepends=True)
    made = tolvane.run(random_land(), slider=3, generations=generations,
                       measures=measures, every=every)
    assert made.rows._source.csv() == lines[0] + b"".join(lines[1::every])
    assert made.land.generation == generations


@pytest.mark.parametrize("part_rows", [1, 7, 40])
@pytest.mark.parametrize("every, lands_every", [(None, None), (3, 5), (10, 1)])
def test_a_streamed_runs_parts_joined_are_the_whole_run(monkeypatch, part_rows, every,
                                                         lands_every):
    options = dict(slider=5, generations=121, measures=("persistence", "clusters", "order"),
                   every=every, lands_every=lands_every)
    whole = tolvane.run(random_land(), **options)
    monkeypatch.setattr(tolvane, "RUN_PART_ROWS", part_rows)
    parts = list(tolvane.run(random_land(), **options, stream=True))
    assert [part.rows.row_count for part in parts[:-1]] == [part_rows] * (len(parts) - 1)
    assert 1 <= parts[-1].rows.row_count <= part_rows
    header = whole.rows._source.csv().splitlines(keepends=True)[0]
    assert header + b"".join(part.rows._source.csv()[len(header):] for part in parts) == \
        whole.rows._source.csv()
    if lands_every is None:
        assert all(part.lands is None for part in parts)
    else:
        assert (numpy.concatenate([part.lands for part in parts]) == whole.lands).all()
    # Each part ends where the next one's first row is due.
    for part, following in zip(parts, parts[1:]):
        assert part.land.generation == following.rows["generation"][0] - 1
    assert (parts[-1].land.array() == whole.land.array()).all()
    assert parts[-1].land.generation == whole.land.generation == 121


@pytest.mark.parametrize("size", [(7, 5), (300, 5), (1000, 1000)])
def test_a_land_of_any_size_shows_itself_at_the_labs_scale(tmp_path, size):
    width, height = size
    picture = tmp_path / "land.png"
    lab("run", "--size", f"{width}x{height}", "--setup", "random", "--seed", SEED,
        "--generations", 1, "--png", picture, "--png-at", 0, "--csv", tmp_path / "rows.csv")
    labs = picture.read_bytes()
    png = tolvane.Land.setup("random", seed=SEED, size=size)._repr_png_()
    assert png[16:24] == labs[16:24]
