"""Ctrl+C stops a long run or sweep within a fraction of a second, and the
interpreter goes on as before."""

import _thread
import os
import subprocess
import sys
import threading
import time

import pytest
import tolvane

LAND = tolvane.Land.setup("random", seed=11)
LONG = 10**12

CALLS = {
    "a run": lambda: tolvane.run(LAND, generations=LONG, every=LONG),
    "a run with measures": lambda: tolvane.run(LAND, generations=LONG, every=10**6,
                                               measures=("clusters",)),
    "a streamed run": lambda: next(tolvane.run(LAND, generations=LONG, every=10**6,
                                               stream=True)),
    "a sweep": lambda: tolvane.sweep(range(0, 11), seeds=range(1, 10**6),
                                     generations=LONG, jobs=2),
    "a sweep with steps": lambda: tolvane.sweep([3], seeds=[1, 2], generations=LONG,
                                                every=1),
    "a streamed sweep": lambda: next(tolvane.sweep([3], seeds=[1], generations=LONG,
                                                   stream=True)),
}


def threads():
    return len(os.listdir("/proc/self/task"))


@pytest.mark.parametrize("name", CALLS)
@pytest.mark.parametrize("after", [0.05, 0.4])
def test_ctrl_c_stops_it_promptly(name, after):
    small = tolvane.sweep([4], seeds=[1, 2], generations=50).finals._source.csv()
    before = threads()
    timer = threading.Timer(after, _thread.interrupt_main)
    began = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        CALLS[name]()
    took = time.monotonic() - began
    timer.join()
    # Promptly, even on a loaded machine: the runs would take days.
    assert took < after + 2, f"stopped {took - after:.3f} s after the interrupt"
    # The workers are gone, and the engine gives what it gave before.
    deadline = time.monotonic() + 2
    while threads() > before and time.monotonic() < deadline:
        time.sleep(0.01)
    assert threads() <= before
    assert tolvane.sweep([4], seeds=[1, 2], generations=50).finals._source.csv() == small


def test_a_stream_closed_early_stops_its_sweep():
    before = threads()
    with tolvane.sweep(range(0, 11), seeds=range(1, 1000), generations=LONG // 10**6,
                       stream=True) as runs:
        first = next(runs)
    assert first.finals["slider"][0] == 0
    assert threads() <= before
    with pytest.raises(StopIteration):
        next(runs)


def test_other_threads_go_on_while_it_computes():
    finished = threading.Event()

    def sweep():
        tolvane.sweep(range(0, 11), seeds=range(1, 40), generations=3000, jobs=1)
        finished.set()

    worker = threading.Thread(target=sweep)
    worker.start()
    turns = 0
    while not finished.is_set():
        turns += 1
    worker.join()
    # Holding the GIL, the sweep would leave this loop a turn or two in
    # every switch interval.
    assert turns > 100000


# Work left computing in a daemon thread, or a stream left open, as the
# interpreter exits (as a Jupyter kernel shuts down).
AT_EXIT = {
    "a sweep": "tolvane.sweep([5], seeds=range(1, 100), generations=10**9)",
    "a stream's next()": "next(tolvane.sweep([5], seeds=[1], generations=10**12, "
                         "stream=True))",
    "a run": "tolvane.run(tolvane.Land(), generations=10**12, every=10**12)",
    "a streamed run": "next(tolvane.run(tolvane.Land(), generations=10**12, "
                      "every=10**6, stream=True))",
}


@pytest.mark.parametrize("name", [*AT_EXIT, "a stream left open"])
def test_the_interpreter_exits_normally_while_it_computes(name):
    if name in AT_EXIT:
        code = ("import threading, time, tolvane\n"
                f"threading.Thread(target=lambda: {AT_EXIT[name]}, daemon=True).start()\n"
                "time.sleep(0.3)\n")
    else:
        code = ("import tolvane\n"
                "runs = tolvane.sweep(range(0, 11), seeds=range(1, 100), "
                "generations=10**6, stream=True)\n"
                "next(runs)\n")
    # Ten at once: the fault showed in every exit, but not at the same point.
    exits = [subprocess.Popen([sys.executable, "-c", code], env=os.environ,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
             for _ in range(10)]
    for done in exits:
        out, err = done.communicate(timeout=60)
        assert (done.returncode, out, err) == (0, b"", b"")
