"""A sweep's shards on an executor: each task makes one shard and hands
back its rows as bytes, which the caller joins into the whole sweep.

The task is a module-level function, so that any executor can send it by
reference (pickle, cloudpickle, MPI); it takes and returns plain values:
the sweep's plan (a dict of ints, ranges, lists and strings), a start land
as its RLE bytes, and the shard's rows (see the extension's
``part_bytes``), which are for the same build only.
"""

import concurrent.futures as _futures
import os as _os
import tempfile as _tempfile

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


def made_parts(executor, parts, plan, land):
    """The rows of every shard (k, parts) of the sweep, in shard order, each
    made by a task on ``executor``. The first task to fail cancels those not
    started and raises in a RuntimeError naming its shard; so does Ctrl+C,
    which is raised again. The executor is the caller's: it is not shut
    down."""
    sent = None if land is None else land_bytes(land)
    futures = {}
    try:
        # Ctrl+C inside a submit cancels the tasks sent before; the one being
        # sent may run on, as its future never came back. Holding Ctrl+C
        # until every task is sent would keep an executor whose submit
        # blocks (a bounded queue) or does the work from being interrupted.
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
