"""The module's files are the lab's: tolvane-lab plot charts them, and
tolvane-lab merge joins a shard saved by the module with the lab's shards
of the same sweep into the bytes of the sweep made on one machine."""

import errno
import hashlib
import json
import os
import subprocess

import pytest
import tolvane
from conftest import LAB, lab

# Each plan as the module's parameters and as the lab's options.
PLANS = {
    "random": (dict(sliders=range(0, 4), seeds=range(1, 6), generations=60, every=10),
               ["--slider", "0..3", "--seeds", "1..5", "--generations", "60",
                "--every", "10"]),
    "mix": (dict(sliders=[0, 5], start="mix", a=[20, 60], b=[10], seeds=[3, 1, 2],
                 generations=40, every=20, measures=["pairs"]),
            ["--slider", "0,5", "--setup", "mix", "--a", "20,60", "--b", "10",
             "--seeds", "3,1,2", "--generations", "40", "--every", "20",
             "--measures", "pairs"]),
}
# The module's tables by the lab's options that write them.
TABLES = {"finals": "--csv", "steps": "--steps", "summary": "--summary",
          "survival": "--survival", "stats": "--stats",
          "survival_summary": "--survival-summary"}


def lab_sweep(options, folder, *more):
    """The lab's sweep of `options`, each table into `folder`."""
    os.makedirs(folder, exist_ok=True)
    outputs = [word for table, option in TABLES.items()
               for word in (option, os.path.join(folder, f"{table}.csv"))]
    lab("sweep", *options, *more, *outputs)


def sidecar(path):
    with open(f"{path}.json", encoding="utf-8") as file:
        return json.load(file)


@pytest.mark.parametrize("plan", PLANS)
def test_a_shard_saved_by_the_module_merges_with_the_labs(tmp_path, plan):
    parameters, options = PLANS[plan]
    tolvane.sweep(**parameters, shard=(0, 2)).save(tmp_path / "module-0")
    lab_sweep(options, tmp_path / "lab-1", "--shard", "1/2")
    lab_sweep(options, tmp_path / "whole")
    for table in TABLES:
        merged = tmp_path / f"merged-{table}.csv"
        lab("merge", "--out", merged, tmp_path / "module-0" / f"{table}.csv",
            tmp_path / "lab-1" / f"{table}.csv")
        assert merged.read_bytes() == (tmp_path / "whole" / f"{table}.csv").read_bytes(), table


@pytest.mark.parametrize("plan", PLANS)
def test_the_sidecars_say_what_the_labs_say_of_the_same_plan(tmp_path, plan):
    parameters, options = PLANS[plan]
    written = tolvane.sweep(**parameters, shard=(1, 3)).save(os.fsencode(tmp_path / "module"))
    lab_sweep(options, tmp_path / "lab", "--shard", "1/3")
    assert sorted(written) == sorted(TABLES)
    for table, option in TABLES.items():
        path = written[table]
        assert path == os.fsencode(tmp_path / "module" / f"{table}.csv")
        module, theirs = sidecar(os.fsdecode(path)), sidecar(tmp_path / "lab" / f"{table}.csv")
        data = open(path, "rb").read()
        assert module["tool"] == "tolvane" and theirs["tool"] == "tolvane-lab"
        assert module["version"] == theirs["version"] == lab("--version").split()[-1]
        assert module["output"] == theirs["output"] == option
        assert module["runs"] == theirs["runs"]
        assert module["file"] == {"bytes": len(data), "rows": data.count(b"\n") - 1,
                                  "sha256": hashlib.sha256(data).hexdigest()}
        assert module["call"]["function"] == "sweep"
        assert module["call"]["shard"] == [1, 3]
        assert "command_line" not in module


def test_a_merge_by_the_module_says_what_it_was_merged_from_as_the_labs_does(tmp_path):
    parameters = PLANS["random"][0]
    shards = [tolvane.sweep(**parameters, shard=(k, 2)) for k in (1, 0)]
    for shard in shards:
        shard.save(tmp_path / f"part-{shard._made.shard[0]}")
    tolvane.merge(shards).save(tmp_path / "module")
    for table in TABLES:
        ours = tmp_path / "module" / f"{table}.csv"
        theirs = tmp_path / f"lab-{table}.csv"
        lab("merge", "--out", theirs, *(tmp_path / f"part-{k}" / f"{table}.csv" for k in (0, 1)))
        assert ours.read_bytes() == theirs.read_bytes(), table
        module, lab_runs = sidecar(ours)["runs"], sidecar(theirs)["runs"]
        # The lab's parts are files, the module's the calls that made them.
        assert [os.path.basename(os.path.dirname(part)) for part in
                lab_runs.pop("merged_from")] == ["part-0", "part-1"]
        assert [part["shard"] for part in module.pop("merged_from")] == [[0, 2], [1, 2]]
        assert module == lab_runs, table
        if table == "survival_summary":
            continue  # a table plot does not chart
        # So the charts are the same, caption and all.
        charts = []
        for path in (ours, theirs):
            lab("plot", path, "--out", tmp_path / "chart.svg")
            charts.append((tmp_path / "chart.svg").read_text())
        assert "(merged from 2 parts)" in charts[0] and charts[0] == charts[1], table


def test_a_run_s_rows_have_the_labs_runs(tmp_path):
    land = tolvane.Land.setup("random", seed=8)
    land.click(3, 4)
    tolvane.run(land, slider=2, generations=30, measures="clusters").rows.to_csv(
        tmp_path / "module.csv")
    saved = tmp_path / "start.rle"
    land.save(saved)
    lab("run", "--land", saved, "--slider", "2", "--generations", "30",
        "--measures", "clusters", "--csv", tmp_path / "lab.csv")
    assert (tmp_path / "module.csv").read_bytes() == (tmp_path / "lab.csv").read_bytes()
    module, theirs = sidecar(tmp_path / "module.csv"), sidecar(tmp_path / "lab.csv")
    # The lab's start names its file and that file's digest; the module's
    # land is in memory.
    del theirs["runs"]["start"]["land_file"]
    theirs["runs"]["start"]["land"] = ""
    assert module["runs"] == theirs["runs"]
    assert module["output"] == "--csv"
    assert module["call"] == {"function": "run", "land": repr(land), "slider": 2,
                              "generations": 30, "measures": "clusters",
                              "lands_every": None, "every": None}


def test_a_saved_land_has_the_sidecar_the_labs_save_land_writes(tmp_path):
    lab("run", "--setup", "random", "--seed", "5", "--generations", "12",
        "--save-land", tmp_path / "lab.rle", "--save-at", "12")
    land = tolvane.Land.load(tmp_path / "lab.rle")
    land.save(tmp_path / "module.rle")
    data = (tmp_path / "module.rle").read_bytes()
    assert data == (tmp_path / "lab.rle").read_bytes()
    module, theirs = sidecar(tmp_path / "module.rle"), sidecar(tmp_path / "lab.rle")
    assert module["output"] == theirs["output"] == "--save-land"
    assert module["generation"] == theirs["generation"] == 12
    assert module["file"] == theirs["file"] == {
        "bytes": len(data), "sha256": hashlib.sha256(data).hexdigest()}
    start = module["runs"]["start"]
    assert start["land_facts"]["generation"] == 12
    assert (start["land_facts"]["group_a"], start["land_facts"]["group_b"]) == (
        land.group_a, land.group_b)
    # A land the lab reads runs on from it as from the lab's.
    lab("run", "--land", tmp_path / "module.rle", "--generations", "5", "--csv",
        tmp_path / "on.csv")


@pytest.mark.parametrize("table", ["finals", "steps", "summary", "survival", "stats", "rows"])
def test_plot_charts_a_table_the_module_saved(tmp_path, table):
    if table == "rows":
        tolvane.run(tolvane.Land.setup("random", seed=2), generations=40).rows.to_csv(
            tmp_path / "rows.csv")
    else:
        tolvane.sweep(range(0, 3), seeds=range(1, 4), generations=40, every=10).save(tmp_path)
    lab("plot", tmp_path / f"{table}.csv", "--out", tmp_path / "chart.png")
    assert (tmp_path / "chart.png").read_bytes().startswith(b"\x89PNG\r\n\x1a\n")


def test_a_file_the_sidecar_no_longer_describes_is_refused_by_the_lab(tmp_path):
    tolvane.sweep(range(0, 2), seeds=[1], generations=10).save(tmp_path)
    with open(tmp_path / "finals.csv", "ab") as file:
        file.write(b"0,9,1,1,10,,,\n")
    done = subprocess.run(
        [LAB, "plot", tmp_path / "finals.csv", "--out", tmp_path / "chart.png"],
        capture_output=True, text=True, check=False)
    assert done.returncode == 2
    assert "is not the file its sidecar describes" in done.stderr


def test_a_streamed_part_gets_no_sidecar_and_leaves_no_older_one(tmp_path):
    path = tmp_path / "finals.csv"
    tolvane.sweep([0, 1], seeds=[1], generations=10).finals.to_csv(path)
    assert os.path.exists(f"{path}.json")
    with tolvane.sweep([0, 1], seeds=[1], generations=10, stream=True) as runs:
        next(runs).finals.to_csv(path)
    assert sorted(os.listdir(tmp_path)) == ["finals.csv"]


def test_a_name_too_long_for_its_sidecar_is_refused_before_anything_is_written(tmp_path):
    rows = tolvane.run(tolvane.Land(), generations=2).rows
    longest = os.pathconf(tmp_path, "PC_NAME_MAX")
    with pytest.raises(OSError) as caught:
        rows.to_csv(tmp_path / ("x" * (longest - 4) + ".csv"))
    assert caught.value.errno == errno.ENAMETOOLONG
    assert os.listdir(tmp_path) == []
    fits = tmp_path / ("x" * (longest - 9) + ".csv")
    rows.to_csv(fits)
    assert sorted(os.listdir(tmp_path)) == sorted([fits.name, fits.name + ".json"])
