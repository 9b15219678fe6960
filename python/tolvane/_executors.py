"""A sweep's shards on an executor: each task makes one shard and hands
back its rows as bytes, which the caller joins into the whole sweep.

The task is a module-level function, so that any executor can send it by
reference (pickle, cloudpickle, MPI); it takes and returns plain values:
the sweep's plan (a dict of ints, ranges, lists and strings), a start land
as its RLE bytes, and the shard's rows (see the extension's
``part_bytes``), which are for the same build only.
"""

import concurrent.futures as _futures
import contextlib as _contextlib
import os as _os
import signal as _signal
import tempfile as _tempfile
import threading as _threading

from . import _tolvane

# How often, at most, a caller waiting for its tasks looks for Ctrl+C, as
# the engine does (Interruption.h).
CTRL_C_EVERY = 0.05


def land_bytes(state):
    """A land's state as the bytes of its RLE file, which keep its
    generation, random source, birth chance and rule."""
    return _tolvane.land_bytes(state, b"land.rle")


def _land(data):
    """The land of ``land_bytes``."""
    with _tempfile.TemporaryDirectory() as folder:
        path = _os.path.join(folder, "land.rle")
        with open(path, "wb") as file:
            file.write(data)
        return _tolvane.load(_os.fsencode(path))


def make_part(plan, land, k, n):
    """Shard (k, n) of the sweep of ``plan`` from ``land`` (its bytes, or
    None): its rows, as bytes."""
    plan = dict(plan, shard=(k, n))
    return _tolvane.sweep(plan, None if land is None else _land(land)).part_bytes()


@_contextlib.contextmanager
def _ctrl_c_held():
    """Ctrl+C while the body runs is raised as it ends, not inside it: in
    the main thread, where Python's own handler would raise it."""
    if (_threading.current_thread() is not _threading.main_thread()
            or _signal.getsignal(_signal.SIGINT) is not _signal.default_int_handler):
        yield
        return
    pressed = []
    _signal.signal(_signal.SIGINT, lambda signum, frame: pressed.append(signum))
    try:
        yield
    finally:
        _signal.signal(_signal.SIGINT, _signal.default_int_handler)
        if pressed:
            raise KeyboardInterrupt


def made_parts(executor, parts, plan, land):
    """The rows of every shard (k, parts) of the sweep, in shard order, each
    made by a task on ``executor``. The first task to fail cancels those not
    started and raises in a RuntimeError naming its shard; so does Ctrl+C,
    which is raised again. The executor is the caller's: it is not shut
    down."""
    sent = None if land is None else land_bytes(land)
    futures = {}
    try:
        # Ctrl+C inside an executor's submit would lose the task it was
        # sending (and may leave the executor half-way); it waits until
        # every task is known, and cancels them all.
        with _ctrl_c_held():
            for k in range(parts):
                futures[executor.submit(make_part, plan, sent, k, parts)] = k
        pending = set(futures)
        while pending:
            # A wait with no end would miss a Ctrl+C that comes just before
            # it blocks until a task ends; this one looks again each time.
            done, pending = _futures.wait(pending, timeout=CTRL_C_EVERY,
                                          return_when=_futures.FIRST_COMPLETED)
            for future in sorted(done, key=futures.get):
                error = future.exception()
                if error is not None:
                    k = futures[future]
                    raise RuntimeError(
                        f"part {k} of {parts} (shard=({k}, {parts})) failed: "
                        f"{type(error).__name__}: {error}") from error
    except BaseException:
        for future in futures:
            future.cancel()
        raise
    return [future.result() for future in futures]
