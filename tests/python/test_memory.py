"""What a run holds: its rows once, however they are taken."""

import os
import subprocess
import sys

import pytest
import tolvane

# Peak memory in a process of its own, before and after a run of a million
# generations made in the way given.
PEAK = (
    "import resource, sys, tolvane\n"
    "def peak():\n"
    "    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024\n"
    "land = tolvane.Land.setup('random', seed=1)\n"
    "tolvane.run(land, generations=1000).rows.to_pandas()\n"
    "before = peak()\n"
    "{}\n"
    "print(peak() - before, rows)\n"
)


def grown(made):
    done = subprocess.run([sys.executable, "-c", PEAK.format(made)], capture_output=True,
                          text=True, env=os.environ, check=True)
    grew, rows = map(int, done.stdout.split())
    return grew, rows


def test_a_run_holds_its_rows_once():
    grew, rows = grown("rows = tolvane.run(land, generations=10**6).rows.row_count")
    assert rows == 10**6 + 1
    held = rows * 5 * 8
    assert grew <= held * 1.1 + 4 * 2**20, f"{grew} bytes for {held} bytes of rows"


def test_a_streamed_run_holds_a_part_at_a_time():
    grew, rows = grown("rows = sum(part.rows.row_count for part in "
                       "tolvane.run(land, generations=10**6, stream=True))")
    assert rows == 10**6 + 1
    part = tolvane.RUN_PART_ROWS * 5 * 8
    assert grew <= 2 * part + 4 * 2**20, f"{grew} bytes for parts of {part} bytes"


def test_a_run_too_long_to_hold_can_be_streamed():
    land = tolvane.Land.setup("random", seed=1)
    with pytest.raises(MemoryError) as caught:
        tolvane.run(land, generations=2**62)
    assert "every=" in str(caught.value) and "stream=True" in str(caught.value)
    part = next(tolvane.run(land, generations=2**62, stream=True))
    assert part.rows.row_count == tolvane.RUN_PART_ROWS
    assert part.land.generation == tolvane.RUN_PART_ROWS - 1
