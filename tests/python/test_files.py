"""What the module writes is whole, wherever it goes, or an OSError."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

import pytest
import tolvane
from conftest import LAB

LAND = tolvane.Land.setup("random", seed=21)
ROWS = tolvane.run(LAND, generations=300).rows

@pytest.mark.parametrize("ending", [".csv", ".rle"])
def test_a_full_disk_raises_and_keeps_the_old_file(tmp_path, ending):
    path = tmp_path / f"out{ending}"
    path.write_bytes(b"old\n")
    code = (
        "import resource, signal, sys, tolvane\n"
        "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
        "resource.setrlimit(resource.RLIMIT_FSIZE, (2048, 2048))\n"
        "land = tolvane.Land.setup('random', seed=21)\n"
        "try:\n"
        f"    {'tolvane.run(land, generations=300).rows.to_csv' if ending == '.csv' else 'land.save'}(sys.argv[1])\n"
        "except OSError as error:\n"
        "    print(type(error).__name__, error.errno)\n"
    )
    done = subprocess.run([sys.executable, "-c", code, str(path)], capture_output=True,
                          text=True, env=os.environ, check=True)
    assert done.stdout.split() == ["OSError", "27"], done.stdout + done.stderr
    assert path.read_bytes() == b"old\n"
    assert os.listdir(tmp_path) == [path.name], "no temporary file is left"


def test_a_device_that_is_full_raises():
    with pytest.raises(OSError) as caught:
        ROWS.to_csv("/dev/full")
    assert caught.value.errno == 28


def test_a_symlink_has_its_target_written(tmp_path):
    target = tmp_path / "target.csv"
    target.write_bytes(b"old\n")
    link = tmp_path / "link.csv"
    link.symlink_to(target)
    ROWS.to_csv(link)
    assert link.is_symlink() and target.read_bytes() == ROWS._source.csv()
    # The sidecar stands beside the file written, as the lab's does.
    assert sorted(os.listdir(tmp_path)) == ["link.csv", "target.csv", "target.csv.json"]


def test_a_fifo_gets_the_bytes(tmp_path):
    fifo = tmp_path / "rows.csv"
    os.mkfifo(fifo)
    read = []
    reader = threading.Thread(target=lambda: read.append(fifo.read_bytes()))
    reader.start()
    ROWS.to_csv(fifo)
    reader.join(10)
    assert read == [ROWS._source.csv()]
    assert os.listdir(tmp_path) == ["rows.csv"], "a FIFO gets no sidecar"


def test_a_new_file_has_the_umasks_mode_and_an_old_one_keeps_its_own(tmp_path):
    fresh = tmp_path / "fresh.rle"
    LAND.save(fresh)
    mask = os.umask(0)
    os.umask(mask)
    assert fresh.stat().st_mode & 0o777 == 0o666 & ~mask
    old = tmp_path / "old.csv"
    old.write_bytes(b"")
    old.chmod(0o640)
    ROWS.to_csv(old)
    assert old.stat().st_mode & 0o777 == 0o640
    assert old.read_bytes() == ROWS._source.csv()


# Paths that name the descriptor a child writes to: each is written
# directly, where the descriptor stands, never replaced.
DESCRIPTORS = {
    "/dev/stdout": ("'/dev/stdout'", 1),
    "/dev/stderr": ("'/dev/stderr'", 2),
    "/dev/fd/N": ("f'/dev/fd/{out}'", None),
    "/proc/self/fd/N": ("f'/proc/self/fd/{out}'", None),
    "a link to /dev/stdout": ("sys.argv[1]", 1),
}


@pytest.mark.parametrize("name", DESCRIPTORS)
@pytest.mark.parametrize("into", ["a file appended to", "a pipe"])
def test_a_path_naming_a_descriptor_is_written_where_it_stands(tmp_path, name, into):
    path, number = DESCRIPTORS[name]
    link = tmp_path / "out.csv"
    link.symlink_to("/dev/stdout")
    code = (
        "import os, sys, tolvane\n"
        f"out = {number or 'os.dup(1)'}\n"
        "rows = tolvane.run(tolvane.Land.setup('random', seed=21), generations=300).rows\n"
        "stream = sys.stderr if out == 2 else sys.stdout\n"
        # A descriptor of its own is the program's to flush before.
        "print('printed', file=stream, flush=out > 2)\n"
        f"rows.to_csv({path})\n"
        "print('after', file=stream)\n"
    )
    file = tmp_path / "all.txt"
    file.write_bytes(b"before\n")
    with open(file, "ab") as appended:
        target = appended if into == "a file appended to" else subprocess.PIPE
        streams = {"stderr": target} if number == 2 else {"stdout": target}
        done = subprocess.run([sys.executable, "-c", code, str(link)], env=os.environ,
                              **streams, check=False)
    assert done.returncode == 0
    written = (file.read_bytes() if into == "a file appended to"
               else b"before\n" + (done.stderr if number == 2 else done.stdout))
    assert written == b"before\nprinted\n" + ROWS._source.csv() + b"after\n"
    assert sorted(os.listdir(tmp_path)) == ["all.txt", "out.csv"]


def test_an_error_names_the_path_as_given(tmp_path):
    given = str(tmp_path / "none" / "land.rle")
    with pytest.raises(FileNotFoundError) as caught:
        LAND.save(given)
    assert caught.value.filename == given
    with pytest.raises(OSError) as caught:
        ROWS.to_csv(b"/dev/full")
    assert (caught.value.errno, caught.value.filename) == (28, b"/dev/full")
    (tmp_path / "folder.csv").mkdir()
    with pytest.raises(IsADirectoryError) as caught:
        ROWS.to_csv(tmp_path / "folder.csv")
    assert caught.value.filename == str(tmp_path / "folder.csv")


@pytest.mark.parametrize("name", [
    "rows.csv".encode(),
    "ä".encode() * 100 + b".csv",
    # The longest whose sidecar's name fits, as the lab takes it.
    b"x" * 246 + b".csv",
    b"\xff-not-utf-8.csv",
])
@pytest.mark.parametrize("kind", [bytes, str])
def test_any_name_the_system_takes_is_written(tmp_path, name, kind):
    path = os.path.join(os.fsencode(tmp_path), name)
    ROWS.to_csv(path if kind is bytes else os.fsdecode(path))
    LAND.save(path[:-4] + b".rle" if kind is bytes else os.fsdecode(path[:-4] + b".rle"))
    assert open(path, "rb").read() == ROWS._source.csv()
    land = name[:-4] + b".rle"
    assert sorted(os.listdir(os.fsencode(tmp_path))) == sorted(
        [name, name + b".json", land, land + b".json"])
    loaded = tolvane.Land.load(path[:-4] + b".rle" if kind is bytes
                               else os.fsdecode(path[:-4] + b".rle"))
    assert (loaded.array() == LAND.array()).all()
    missing = os.path.join(os.fsencode(tmp_path), b"missing", name[:-4] + b".rle")
    with pytest.raises(FileNotFoundError) as caught:
        tolvane.Land.load(missing if kind is bytes else os.fsdecode(missing))
    assert caught.value.filename == os.fsdecode(missing)


def test_a_file_that_may_not_be_written_is_refused_as_the_lab_refuses_it():
    # As another user than root, whom no mode stops, with a file of their own;
    # the programs are copied where that user may run them, as a checkout
    # under /root is closed to them.
    nobody = 65534
    folder = tempfile.mkdtemp()
    programs = tempfile.mkdtemp()
    try:
        os.chmod(folder, 0o777)
        os.chmod(programs, 0o755)
        lab_copy = shutil.copy(LAB, programs)
        shutil.copytree(os.path.dirname(tolvane.__file__), os.path.join(programs, "tolvane"))
        # The build's umask may have left them the builder's alone.
        for place, _, names in os.walk(programs):
            for name in [place, *(os.path.join(place, name) for name in names)]:
                os.chmod(name, 0o755)
        path = os.path.join(folder, "rows.csv")
        with open(path, "wb") as file:
            file.write(b"old\n")
        os.chown(path, nobody, nobody)
        os.chmod(path, 0o444)

        def as_nobody(*command):
            return subprocess.run(command, env={**os.environ, "PYTHONPATH": programs},
                                  capture_output=True, text=True, user=nobody,
                                  group=nobody, extra_groups=[], check=False, cwd=folder)

        try:
            as_nobody(lab_copy, "--version")
        except PermissionError:
            pytest.skip("another user may not run programs from the temporary folder here")
        lab = as_nobody(lab_copy, "run", "--generations", "3", "--csv", path)
        code = ("import sys, tolvane\n"
                "try:\n"
                "    tolvane.run(tolvane.Land(), generations=3).rows.to_csv(sys.argv[1])\n"
                "except PermissionError as error:\n"
                "    print(error.strerror, error.filename, sep='\\n')\n")
        module = as_nobody(sys.executable, "-c", code, path)
        assert lab.returncode == 2
        assert module.stdout.splitlines() == ["Permission denied", path], module.stderr
        assert lab.stderr.endswith(f"'{path}': Permission denied\n")
        assert open(path, "rb").read() == b"old\n"
        assert os.listdir(folder) == ["rows.csv"]
    finally:
        shutil.rmtree(folder)
        shutil.rmtree(programs)


@pytest.mark.parametrize("linked", [False, True])
def test_a_sweep_saved_into_a_used_folder_leaves_no_table_of_another(tmp_path, linked):
    folder = tmp_path / "tables"
    elsewhere = tmp_path / "elsewhere"
    folder.mkdir()
    elsewhere.mkdir()
    if linked:
        for name in ("steps", "stats"):
            (folder / f"{name}.csv").symlink_to(elsewhere / f"{name}.csv")
    tolvane.sweep([3], seeds=[1, 2], generations=5, every=1).save(folder)
    written = tolvane.sweep([4], seeds=[1, 2], generations=5).save(folder)
    assert sorted(written) == ["finals", "summary", "survival", "survival_summary"]
    assert sorted(os.listdir(folder)) == sorted(
        f"{name}.csv{ending}" for name in written for ending in ("", ".json"))
    # A link goes, its target stays without the sidecar that called it the
    # folder's table.
    assert sorted(os.listdir(elsewhere)) == (["stats.csv", "steps.csv"] if linked else [])
