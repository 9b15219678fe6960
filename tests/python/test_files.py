"""What the module writes is whole, wherever it goes, or an OSError."""

import os
import subprocess
import sys
import threading

import pytest
import tolvane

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


def test_a_fifo_gets_the_bytes(tmp_path):
    fifo = tmp_path / "rows.csv"
    os.mkfifo(fifo)
    read = []
    reader = threading.Thread(target=lambda: read.append(fifo.read_bytes()))
    reader.start()
    ROWS.to_csv(fifo)
    reader.join(10)
    assert read == [ROWS._source.csv()]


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


def test_a_folder_that_is_not_there_raises(tmp_path):
    with pytest.raises(FileNotFoundError):
        LAND.save(tmp_path / "none" / "land.rle")
