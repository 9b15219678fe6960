"""A sweep on an executor, one shard a task, is the one-machine sweep value
for value and byte for byte: on a process pool, a Dask cluster and an MPI
pool; a failing task names its shard, Ctrl+C cancels the tasks not begun,
and bad executor parameters are refused before any task is sent."""

import _thread
import concurrent.futures
import json
import multiprocessing
import os
import signal
import subprocess
import sys
import threading

import distributed
import pandas
import pytest
import tolvane

from tolvane import _executors, _tolvane

HERE = os.path.dirname(os.path.abspath(__file__))

# Step rows with measures and a long table, so stats and every part's
# counts cross; a start from a land in memory, its size and rule not the
# window's, so the land crosses too.
DESIGNS = {
    "seeds": dict(sliders=[0, 6, 10], seeds=range(1, 8), generations=80, every=20,
                  measures=["pairs", "order"], correlation=True),
    "land": dict(sliders=[2, 7], seeds=[3, 9, 4], generations=60, at=[0, 5, 30],
                 start=tolvane.Land.setup("mix", seed=5, a=30, b=30, size=(24, 17),
                                          b_dies_with=4)),
}


def same_sweep(got, whole, folder):
    """Every table of `got` has the values and, saved, the bytes of `whole`'s."""
    assert got.finals.row_count == whole.finals.row_count > 0
    for name in tolvane.Sweep._TABLES:
        mine, theirs = getattr(got, name), getattr(whole, name)
        assert (mine is None) == (theirs is None), name
        if theirs is not None:
            pandas.testing.assert_frame_equal(mine.to_pandas(), theirs.to_pandas())
    written = got.save(folder / "got")
    assert written.keys() == whole.save(folder / "whole").keys()
    for path in written.values():
        file = os.path.basename(path)
        assert (folder / "got" / file).read_bytes() == (folder / "whole" / file).read_bytes()


@pytest.fixture(scope="module")
def dask_executor():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client.get_executor()


@pytest.fixture(scope="module")
def process_pool():
    # Not forked from this process, whose engine and Dask have threads.
    with concurrent.futures.ProcessPoolExecutor(
            2, mp_context=multiprocessing.get_context("forkserver")) as pool:
        yield pool


@pytest.mark.parametrize("design", DESIGNS)
@pytest.mark.parametrize("executor", ["process_pool", "dask_executor"])
def test_shards_on_an_executor_make_the_one_machine_sweep(executor, design, request,
                                                          tmp_path):
    plan = DESIGNS[design]
    # More parts than workers, so a worker makes more than one.
    got = tolvane.sweep(**plan, executor=request.getfixturevalue(executor), parts=4)
    same_sweep(got, tolvane.sweep(**plan), tmp_path)
    assert "part" not in repr(got)


def test_shards_on_an_mpi_pool_make_the_one_machine_sweep(tmp_path):
    plan = dict(sliders=[1, 6], seeds=list(range(1, 6)), generations=60, every=10,
                measures=["clusters"])
    # Open MPI's: three processes (a master and two workers) on however
    # few cores, as root too where the tests run as root.
    environment = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1",
                       OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1")
    done = subprocess.run(
        ["mpiexec", "-n", "3", "--oversubscribe",
         *(["--allow-run-as-root"] if os.geteuid() == 0 else []),
         sys.executable, "-m", "mpi4py.futures", os.path.join(HERE, "mpi_sweep.py"),
         json.dumps(plan), str(tmp_path / "mpi")],
        capture_output=True, text=True, env=environment, timeout=120, check=False)
    assert done.returncode == 0, done.stderr
    whole = tolvane.sweep(**plan)
    whole.save(tmp_path / "whole")
    files = sorted(os.listdir(tmp_path / "whole"))
    assert sorted(os.listdir(tmp_path / "mpi")) == files
    for file in files:
        if file.endswith(".csv"):
            assert (tmp_path / "mpi" / file).read_bytes() == (
                tmp_path / "whole" / file).read_bytes(), file


class Recording(concurrent.futures.Executor):
    """Runs nothing: each task's future stays pending, but for the shards
    given a result or an error at once."""

    def __init__(self, outcomes=None):
        self.futures = []
        self.sent = []
        self.outcomes = outcomes or {}

    def submit(self, fn, /, *args, **kwargs):
        future = concurrent.futures.Future()
        self.sent.append(args)
        k = args[2]
        if k in self.outcomes:
            outcome = self.outcomes[k]
            if isinstance(outcome, BaseException):
                future.set_exception(outcome)
            else:
                future.set_result(fn(*args, **kwargs))
        self.futures.append(future)
        return future


PLAN = dict(sliders=[1, 5], seeds=range(1, 4), generations=20)


def test_a_failing_task_names_its_shard_and_cancels_the_rest():
    error = OSError("no space left on the worker")
    executor = Recording({0: "run", 2: error})
    with pytest.raises(RuntimeError, match=r"^part 2 of 4 \(shard=\(2, 4\)\) failed: "
                       r"OSError: no space left on the worker$") as raised:
        tolvane.sweep(**PLAN, executor=executor, parts=4)
    assert raised.value.__cause__ is error
    assert [future.cancelled() for future in executor.futures] == [False, True, False, True]


@pytest.fixture
def ctrl_c_raises():
    """Python's own Ctrl+C handler, whatever the test runner left (a
    background job's SIGINT is ignored)."""
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    yield
    signal.signal(signal.SIGINT, previous)


# Ctrl+C as a signal to the main thread, and as Python's handler called with
# no signal, which wakes no wait: what a signal just before the caller's
# wait blocks amounts to.
PRESSES = {
    "signal": lambda: signal.pthread_kill(threading.main_thread().ident, signal.SIGINT),
    "no wake-up": _thread.interrupt_main,
}


@pytest.mark.parametrize("press", PRESSES)
def test_ctrl_c_cancels_the_tasks_not_begun(press, ctrl_c_raises):
    sent, release = threading.Event(), threading.Event()

    def interrupting(*args):
        # Once every task is sent, while the caller waits for them: the
        # others wait behind this one for the pool's only thread, which it
        # holds until the caller has cancelled them.
        sent.wait(60)
        PRESSES[press]()
        release.wait(60)
        return _executors.make_part(*args)

    class OneAtATime(concurrent.futures.ThreadPoolExecutor):
        futures = []

        def submit(self, fn, /, *args, **kwargs):
            future = super().submit(interrupting if args[2] == 0 else fn, *args, **kwargs)
            self.futures.append(future)
            if args[2] == args[3] - 1:
                sent.set()
            return future

    with OneAtATime(1) as executor:
        with pytest.raises(KeyboardInterrupt):
            tolvane.sweep(**PLAN, executor=executor, parts=3)
        assert [future.cancelled() for future in executor.futures] == [False, True, True]
        release.set()


def test_ctrl_c_while_sending_stops_at_once_and_cancels_the_tasks_sent(ctrl_c_raises):
    class PressedWhileSending(Recording):
        def submit(self, fn, /, *args, **kwargs):
            if args[2] == 2:
                signal.raise_signal(signal.SIGINT)
            return super().submit(fn, *args, **kwargs)

    executor = PressedWhileSending()
    with pytest.raises(KeyboardInterrupt):
        tolvane.sweep(**PLAN, executor=executor, parts=4)
    assert [args[2] for args in executor.sent] == [0, 1]
    assert [future.cancelled() for future in executor.futures] == [True, True]


@pytest.mark.parametrize("given, error, says", [
    (dict(parts=2), ValueError, "^parts: needs an executor"),
    (dict(executor=True), ValueError, "^executor: needs parts"),
    (dict(executor="pool", parts=2), TypeError,
     "^executor: expected a concurrent.futures.Executor, got str$"),
    (dict(executor=True, parts=0), ValueError, r"^parts: 0 is not 1 or more$"),
    (dict(executor=True, parts=2.0), TypeError, "^parts: expected an int, got float$"),
    (dict(executor=True, parts=2, shard=(0, 2)), ValueError, "^shard: not with executor"),
    (dict(executor=True, parts=2, stream=True), ValueError, "^stream: not with executor"),
    (dict(executor=True, parts=2, generations=-1), ValueError, "^generations: "),
])
def test_refuses_bad_executor_parameters_before_any_task(given, error, says):
    executor = Recording()
    if given.get("executor") is True:
        given = dict(given, executor=executor)
    with pytest.raises(error, match=says):
        tolvane.sweep(**dict(PLAN, **given))
    assert not executor.futures


def test_a_part_of_another_build_or_cut_short_is_refused():
    executor = Recording({0: "run", 1: "run"})
    tolvane.sweep(**PLAN, every=5, executor=executor, parts=2)
    plan, land, k, n = executor.sent[0]
    rows = _executors.make_part(plan, land, k, n)
    plan = dict(plan, shard=(k, n))
    assert _tolvane.part_of_bytes(plan, land, rows).shard == (0, 2)
    build = _tolvane.version.encode()
    for bytes_, says in [
        (rows.replace(build, b"x" * len(build), 1), "a part made by another build"),
        (rows[:-3], "cut short"),
        (rows + b"\0", "more than a part"),
        (b"finals.csv", "not a part of a sweep"),
    ]:
        with pytest.raises(ValueError, match=says):
            _tolvane.part_of_bytes(plan, land, bytes_)
