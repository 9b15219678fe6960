"""Tolvane's study engine from Python: lands, runs and sweeps.

Two groups of people, A and B, compete for the cells of a 100 x 100 land
whose edges wrap. This module runs the same engine as ``tolvane-lab`` and
gives the same results, bit for bit: ``run`` and ``sweep`` return tables
(dicts of numpy arrays keyed by the lab's CSV column names) whose
``to_csv`` writes the lab's bytes.

    >>> import tolvane
    >>> land = tolvane.Land.setup("random", seed=1700000000)
    >>> run = tolvane.run(land, slider=3, generations=500)
    >>> run.rows["group_a"][-1]
    >>> sweep = tolvane.sweep(range(0, 11), seeds=range(1, 101))
    >>> sweep.summary.to_pandas()

The loops run in C++ without the GIL; Ctrl+C stops them. Bad values raise
``ValueError`` with the lab's one-line message (naming the lab's option),
wrong types ``TypeError``, files that cannot be read or written
``OSError``.
"""

import json
import operator
import os
import zlib

import numpy

from . import _tolvane
from ._files import Sidecar, write_whole
from ._tables import Table

__all__ = ["Land", "Run", "Sweep", "SweepRun", "Table", "merge", "run", "sweep"]

LAND_SIZE = _tolvane.land_size


def _type_name(value):
    return type(value).__name__


def _whole(value, name):
    """An int (or a numpy integer) as the lab's text of it."""
    if isinstance(value, bool) or not hasattr(type(value), "__index__"):
        raise TypeError(f"{name}: expected an int, got {_type_name(value)}")
    return str(operator.index(value))


def _values(values, name):
    """An int, a range or an iterable of ints as the lab's text of them:
    "A..B" for a range of step 1, "A,B,C" for the rest."""
    if isinstance(values, (str, bytes)):
        raise TypeError(
            f"{name}: expected an int, a range or an iterable of ints, "
            f"got {_type_name(values)}"
        )
    if hasattr(type(values), "__index__"):
        return _whole(values, name)
    if isinstance(values, range) and values.step == 1 and len(values) > 0:
        return f"{values.start}..{values.stop - 1}"
    try:
        items = iter(values)
    except TypeError:
        raise TypeError(
            f"{name}: expected an int, a range or an iterable of ints, "
            f"got {_type_name(values)}"
        ) from None
    return ",".join(_whole(item, name) for item in items)


def _plan_value(value):
    """A parameter's value as a sidecar's call records it: JSON of ints,
    ranges as {"range": [start, stop, step]} (never expanded), lists."""
    if value is None or isinstance(value, (bool, str)):
        return value
    if isinstance(value, Land):
        return repr(value)
    if hasattr(type(value), "__index__"):
        try:
            return operator.index(value)
        except TypeError:
            # Refused by the parameter's own check, which names it.
            return repr(value)
    if isinstance(value, range):
        return {"range": [value.start, value.stop, value.step]}
    if hasattr(value, "tolist"):
        value = value.tolist()
    if isinstance(value, (tuple, list)):
        return [_plan_value(item) for item in value]
    return repr(value)


def _kept(values):
    """Values that can be read twice: an iterator's as a tuple, so that the
    call's record and the plan see the same."""
    try:
        return tuple(values) if iter(values) is values else values
    except TypeError:
        return values


def _call(function, **parameters):
    """The call as its files' sidecars record it, in place of the lab's
    command line."""
    return {"function": function,
            **{name: _plan_value(value) for name, value in parameters.items()}}


def _optional(value, name, read=_whole):
    return "" if value is None else read(value, name)


def _measures(measures):
    """Measure names, a str or an iterable of str, as "NAME,NAME"."""
    if isinstance(measures, str):
        measures = (measures,)
    try:
        names = list(measures)
    except TypeError:
        raise TypeError(
            f"measures: expected names (str), got {_type_name(measures)}"
        ) from None
    for item in names:
        if not isinstance(item, str):
            raise TypeError(f"measures: expected names (str), got {_type_name(item)}")
        if not item:
            raise ValueError("measures: '' is no measure's name")
    return ",".join(names)


def _text(value, name):
    if not isinstance(value, str):
        raise TypeError(f"{name}: expected a str, got {_type_name(value)}")
    return value


def _land(value, name):
    if not isinstance(value, Land):
        raise TypeError(f"{name}: expected a tolvane.Land, got {_type_name(value)}")
    return value._state


def _png(pixels):
    """An RGB picture, (height, width, 3) uint8, as PNG bytes."""
    height, width, _ = pixels.shape
    lines = numpy.zeros((height, 1 + 3 * width), numpy.uint8)
    lines[:, 1:] = pixels.reshape(height, 3 * width)

    def chunk(kind, data):
        body = kind + data
        return (
            len(data).to_bytes(4, "big")
            + body
            + (zlib.crc32(body) & 0xFFFFFFFF).to_bytes(4, "big")
        )

    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(lines.tobytes(), 9))
        + chunk(b"IEND", b"")
    )


_COLOURS = numpy.array(
    [[(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF] for c in _tolvane.cell_colours],
    numpy.uint8,
)


class Land:
    """A land: its cells, its generation, its random source and the birth
    chance its slider sets, exactly as the window and the lab have them.

    Make one with ``Land.setup``, ``Land.load`` or ``Land.from_array``
    (``Land()`` is the empty set-up); ``click`` edits it as a click in the
    window does; ``tolvane.run`` runs it on. A notebook shows it as a
    picture of the whole land in the window's colours.
    """

    __slots__ = ("_state",)

    def __init__(self):
        self._state = _tolvane.setup("empty", "", "", "", "")

    @classmethod
    def _of(cls, state):
        land = cls.__new__(cls)
        land._state = state
        return land

    @classmethod
    def setup(cls, name, seed=None, pressed=None, a=None, b=None):
        """A set-up, as the window's buttons and the lab's ``--setup`` make it.

        ``name`` is ``"empty"``, ``"group-a"``, ``"group-b"``, ``"random"``
        or the lab's ``"mix"``. ``"random"`` takes ``seed``, the calendar
        second at which "Random People" was pressed, or ``pressed``, that
        local time as ``"YYYY-MM-DD HH:MM:SS"`` (optionally with its UTC
        offset ``" +HH:MM"``). ``"mix"`` takes ``seed`` and ``a`` and ``b``,
        each cell's chance in percent of group A and of group B. With any
        other set-up a ``seed`` seeds the random source after it, as the
        lab's replicates do; without one the source is as the program has
        it at start-up.
        """
        return cls._of(
            _tolvane.setup(
                _text(name, "name"),
                _optional(seed, "seed"),
                _optional(pressed, "pressed", _text),
                _optional(a, "a"),
                _optional(b, "b"),
            )
        )

    @classmethod
    def load(cls, path):
        """A land saved by the lab or by ``save`` (``.rle`` or ``.txt``), with
        its generation, random source and birth chance: a run goes on from it
        exactly. ``OSError`` if the file cannot be read, ``ValueError`` if it
        is not a land."""
        return cls._of(_tolvane.load(os.fsencode(path)))

    @classmethod
    def from_array(cls, cells, generation=0, slider=0):
        """A land of ``cells``, a (100, 100) array indexed ``[x, y]`` of 0
        (empty), 1 (group A) and 2 (group B), at ``generation``, with the
        randomness slider at ``slider`` (0..10) and the random source as the
        program has it at start-up."""
        array = numpy.asarray(cells)
        if array.dtype.kind not in "iub":
            raise TypeError(f"cells: expected an array of ints, got {array.dtype}")
        if array.shape != (LAND_SIZE, LAND_SIZE):
            raise ValueError(
                f"from_array: expected an array of shape (100, 100), got {array.shape}"
            )
        if array.size and (array.min() < 0 or array.max() > 2):
            bad = numpy.argwhere((array < 0) | (array > 2))[0]
            raise ValueError(
                f"from_array: cell [{bad[0]}, {bad[1]}] is {array[tuple(bad)]}: "
                "a cell is 0 (empty), 1 (group A) or 2 (group B)"
            )
        return cls._of(
            _tolvane.from_cells(
                numpy.ascontiguousarray(array, numpy.uint8),
                _whole(generation, "generation"),
                _whole(slider, "slider"),
            )
        )

    def save(self, path):
        """Save the land as the lab does, in the format the ending names
        (``.rle`` or ``.txt``), whole or not at all: the same bytes as
        ``tolvane-lab run --save-land``."""
        write_whole(
            path,
            _tolvane.land_bytes(self._state, os.fsencode(path)),
            Sidecar(_call("Land.save"), "land", json.loads(_tolvane.land_runs(self._state)),
                    csv=False, generation=self.generation),
        )

    def click(self, x, y):
        """Click cell (x, y), each 0..99, as in the window: empty, then group
        A, then group B, then empty again."""
        _tolvane.click(self._state, _whole(x, "x"), _whole(y, "y"))

    def copy(self):
        """A land of its own, equal to this one."""
        return Land._of(self._state.copy())

    def array(self):
        """The cells, a new numpy ``uint8`` array of shape (100, 100) indexed
        ``[x, y]``: x the screen's column, y its row; 0 empty, 1 group A, 2
        group B. To show it as the screen does, put y down the rows:
        ``plt.imshow(land.array().T, cmap=ListedColormap(["grey", "red",
        "yellow"]), vmin=0, vmax=2)``."""
        return self._state.array()

    @property
    def group_a(self):
        """Group A's people."""
        return self._state.group_a

    @property
    def group_b(self):
        """Group B's people."""
        return self._state.group_b

    @property
    def generation(self):
        """The generation: 0 after a set-up, or the saved land's."""
        return self._state.generation

    @property
    def slider(self):
        """The randomness slider's position, 0..10, that the birth chance
        follows."""
        return self._state.slider

    def _repr_png_(self):
        cells = self.array().T
        scale = _tolvane.picture_cell_pixels
        pixels = _COLOURS[cells].repeat(scale, axis=0).repeat(scale, axis=1)
        return _png(pixels)

    def __repr__(self):
        return (
            f"<tolvane.Land generation {self.generation}: {self.group_a} A, "
            f"{self.group_b} B, slider {self.slider}>"
        )


class Run:
    """A run made by ``tolvane.run``, or a part of a streamed one.

    ``rows``: its rows, a ``Table`` with the lab's ``run`` CSV columns, one
    row a generation from the first (with ``every``, every that many
    generations), its arrays read-only. ``lands``: with ``lands_every``, the
    lands every that many generations from the first, a (k, 100, 100)
    ``uint8`` array indexed ``[k, x, y]``; else None. ``land``: the land at
    the end, which can run on.
    """

    __slots__ = ("rows", "lands", "land")

    def __init__(self, rows, lands, land):
        self.rows = rows
        self.lands = lands
        self.land = land

    def __repr__(self):
        return f"<tolvane.Run of {self.rows.row_count} rows, ending at {self.land!r}>"


# The rows of a part of a streamed run, at most.
RUN_PART_ROWS = 1 << 16


def _run_parts(parts, most, sidecar=None):
    while (part := parts.take(most)) is not None:
        rows, lands, end = part
        yield Run(Table(rows, sidecar), lands, Land._of(end))


def run(land, slider=None, generations=100, measures=(), lands_every=None, every=None,
        stream=False):
    """Run ``land`` on for ``generations`` generations, as
    ``tolvane-lab run --land`` runs a saved land, and return a ``Run``.

    ``slider``: the randomness slider, 0..10 (default: the land's).
    ``measures``: names of what the rows measure beside the people:
    ``"pairs"``, ``"persistence"``, ``"clusters"``. ``every``: keep the row
    of every that many generations from the first (the sweep's step rows;
    the measures are made only for those). ``lands_every``: keep the land
    every that many generations. ``land`` itself is left as it was.

    The rows are held in memory: 8 bytes a column, 40 bytes a row without
    measures (128 with all), so 400 MB for 10**7 generations, and a land
    kept is 10,000 bytes. A run whose rows the machine's memory cannot hold
    raises ``MemoryError`` before it starts. For long runs keep fewer rows
    with ``every``, or take them as they come with ``stream=True``: an
    iterator of ``Run``, each of the next rows (at most
    ``tolvane.RUN_PART_ROWS`` of them), the lands kept among them, and the
    land as it stands before the next part's first row (the last part's at
    the run's end); memory stays flat however long the run. The parts'
    rows, joined, are the whole run's.
    """
    parts = _tolvane.RunParts(
        _land(land, "land"),
        _optional(slider, "slider"),
        _whole(generations, "generations"),
        _measures(measures),
        _optional(every, "every"),
        _optional(lands_every, "lands_every"),
    )
    if stream:
        return _run_parts(parts, RUN_PART_ROWS)
    call = _call("run", land=land, slider=slider, generations=generations,
                 measures=measures, lands_every=lands_every, every=every)
    sidecar = Sidecar(call, "rows", json.loads(parts.runs()), csv=True)
    return next(_run_parts(parts, 2**64 - 1, sidecar))


# A sweep's tables, in the order the lab's sweep lists its outputs.
_SWEEP_TABLES = ("finals", "steps", "summary", "survival", "stats")


class Sweep:
    """A sweep made by ``tolvane.sweep``: its tables, each a ``Table`` with
    the columns of the lab's sweep output of that name.

    ``finals``: a row a run (``--csv``). ``steps``: with ``every``, a row a
    run and step generation (``--steps``), else None. ``summary``: how the
    runs ended, by design point, with Wilson intervals (``--summary``).
    ``survival``: each group's Kaplan-Meier survival with its interval
    (``--survival``). ``stats``: with ``every``, the people's statistics
    over the seeds by design point and step generation (``--stats``; for a
    shard, the counts behind them, as the lab writes for ``merge``).
    """

    __slots__ = ("finals", "steps", "summary", "survival", "stats", "_made", "_sweep")

    def __init__(self, made, sweep, call):
        tables = made.tables()
        runs = json.loads(tables["runs"])
        for name in _SWEEP_TABLES:
            source = tables[name]
            setattr(self, name, None if source is None else
                    Table(source, Sidecar(call, name, runs, csv=True)))
        # The engine's products, for merge, and what says which sweep it is
        # (its parameters but the shard and the jobs).
        self._made = made
        self._sweep = sweep

    def save(self, folder):
        """Write every table into ``folder`` (made if missing) as the lab
        writes it, each with the lab's sidecar: ``finals.csv``,
        ``summary.csv``, ``survival.csv`` and, with ``every``, ``steps.csv``
        and ``stats.csv``. ``tolvane-lab plot`` charts any of them, and the
        tables of a shard merge with the lab's shards of the same sweep
        (``tolvane-lab merge``). Returns the paths written, by table."""
        folder = os.fspath(folder)
        os.makedirs(folder, exist_ok=True)
        written = {}
        for name in _SWEEP_TABLES:
            table = getattr(self, name)
            if table is not None:
                file = f"{name}.csv"
                path = os.path.join(folder, file if isinstance(folder, str) else file.encode())
                table.to_csv(path)
                written[name] = path
        return written

    def __repr__(self):
        return f"<tolvane.Sweep of {self.finals.row_count} runs>"


class SweepRun:
    """One run of a streamed sweep: ``finals``, its row of the finals table;
    ``rows``, its step rows (with ``every``), else None."""

    __slots__ = ("finals", "rows")

    def __init__(self, finals, rows):
        self.finals = finals
        self.rows = rows


class _Stream:
    """The runs of a sweep, one at a time, in the sweep's order."""

    def __init__(self, stream):
        self._stream = stream

    def __iter__(self):
        return self

    def __next__(self):
        finals, rows = next(self._stream)
        return SweepRun(Table(finals), None if rows is None else Table(rows))

    def close(self):
        """Stop the sweep; the runs not yet taken are not made."""
        self._stream.close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


def sweep(
    sliders,
    seeds=None,
    generations=100,
    start=None,
    every=None,
    jobs=None,
    shard=None,
    measures=(),
    a=None,
    b=None,
    stream=False,
):
    """Many runs, as ``tolvane-lab sweep`` makes them, on all cores.

    Every design point (each of ``sliders``, 0..10, and with the mix set-up
    each pair of ``a`` and ``b``) runs with every seed for ``generations``
    generations. ``sliders``, ``seeds``, ``a`` and ``b`` are an int, a
    ``range`` or an iterable of ints.

    ``start``: a set-up's name (default ``"random"``) or a ``Land``. The
    seeds are the calendar seconds of "Random People" for ``"random"``, the
    seeds of the draws for ``"mix"`` (with ``a`` and ``b``, the percentages
    of each cell's chance of group A and of B), and replicates of any other
    start (its random source seeded with each right after the start);
    without seeds a design point makes one run. ``every``: a step row of
    every run every that many generations (``steps`` and ``stats``).
    ``jobs``: worker threads (default: the processors this process may
    use); the rows are the same whatever their number. ``shard``: ``(k,
    n)``, make part k (0..n-1) of n of the sweep. ``measures``: what the
    step rows measure (see ``run``).

    Returns a ``Sweep`` of tables; with ``stream=True``, an iterator of
    ``SweepRun`` in the sweep's order instead, made as they are taken, so
    that memory stays flat however many runs there are (``close()`` it, or
    use it in a ``with`` block, to stop early).
    """
    sliders, seeds, a, b = _kept(sliders), _kept(seeds), _kept(a), _kept(b)
    call = _call("sweep", sliders=sliders, seeds=seeds, generations=generations,
                 start=start, every=every, jobs=jobs, shard=shard, measures=measures, a=a, b=b)
    texts = {
        "slider": _values(sliders, "sliders"),
        "seeds": _optional(seeds, "seeds", _values),
        "generations": _whole(generations, "generations"),
        "every": _optional(every, "every"),
        "jobs": _optional(jobs, "jobs"),
        "measures": _measures(measures),
        "a": _optional(a, "a", _values),
        "b": _optional(b, "b", _values),
    }
    if texts["measures"] and every is None:
        raise ValueError(
            "measures: a sweep measures its step rows, which it makes only with every"
        )
    land = None
    if isinstance(start, Land):
        land = start._state
    elif isinstance(start, str):
        texts["setup"] = start
    elif start is not None:
        raise TypeError(
            f"start: expected a set-up's name or a tolvane.Land, got {_type_name(start)}"
        )
    if shard is not None:
        if not isinstance(shard, (tuple, list)) or len(shard) != 2:
            raise TypeError(f"shard: expected a pair (k, n), got {_type_name(shard)}")
        texts["shard"] = f"{_whole(shard[0], 'shard')}/{_whole(shard[1], 'shard')}"
    if stream:
        return _Stream(_tolvane.SweepStream(texts, land))
    same = {name: text for name, text in texts.items() if name not in ("shard", "jobs")}
    if land is not None:
        same["start"] = (start.generation, start.slider, start.array().tobytes())
    return Sweep(_tolvane.sweep(texts, land), same, call)


def merge(parts):
    """The whole sweep from its shards: a ``Sweep`` equal to the one that
    ``sweep`` makes on one machine without ``shard``.

    ``parts``: the ``Sweep`` of every shard ``(k, n)``, k = 0..n-1, of one
    sweep (same parameters but ``shard`` and ``jobs``), each once, in any
    order. The finals and steps are joined in shard order; the summary,
    survival and stats are made anew from the shards' counts, as
    ``tolvane-lab merge`` does.
    """
    parts = list(parts)
    if not parts:
        raise ValueError("parts: empty: give the Sweep of every shard")
    for i, part in enumerate(parts):
        if not isinstance(part, Sweep):
            raise TypeError(f"parts: expected tolvane.Sweep objects, got {_type_name(part)} at {i}")
        if part._made.shard is None:
            raise ValueError(f"parts: part {i} is a whole sweep, not a shard of one")
    count = parts[0]._made.shard[1]
    by_shard = {}
    for i, part in enumerate(parts):
        k, n = part._made.shard
        if part._sweep != parts[0]._sweep or n != count:
            raise ValueError(f"parts: part {i} is a shard of another sweep than part 0")
        if k in by_shard:
            raise ValueError(f"parts: shard {k}/{n} is given twice (parts {by_shard[k]} and {i})")
        by_shard[k] = i
    for k in range(count):
        if k not in by_shard:
            raise ValueError(f"parts: shard {k}/{count} is missing")
    made = _tolvane.merge([parts[by_shard[k]]._made for k in range(count)])
    return Sweep(made, parts[0]._sweep, _call("merge", parts=len(parts)))
