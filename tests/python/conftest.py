"""What the module's tests share: the lab to compare with, and its files."""

import os
import subprocess

import pandas
import pytest

LAB = os.environ["TOLVANE_LAB"]


def lab(*arguments):
    """Runs tolvane-lab; its standard output, or a failure naming its error."""
    done = subprocess.run(
        [LAB, *map(str, arguments)], capture_output=True, text=True, check=False
    )
    if done.returncode != 0:
        pytest.fail(f"tolvane-lab {' '.join(map(str, arguments))}: {done.stderr}")
    return done.stdout


def read_csv(path):
    """A CSV the lab wrote, as pandas reads it, each decimal exactly."""
    return pandas.read_csv(path, float_precision="round_trip")


def same_table(table, path):
    """The module's table has the lab's file's values and its bytes. Its
    decimals are float64 even where pandas reads the file's as int64 (a
    column of proportions that are all 0 or 1)."""
    pandas.testing.assert_frame_equal(table.to_pandas(), read_csv(path),
                                      check_dtype=False, check_index_type=False)
    assert table._source.csv() == path.read_bytes()
