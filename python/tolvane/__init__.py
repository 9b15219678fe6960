"""Tolvane's study engine from Python: lands, runs and sweeps.

Two groups of people, A and B, compete for the cells of a land whose edges
wrap, 100 x 100 as the window has it, or of any size from 3 x 3 to
4096 x 4096. This module runs the same engine as ``tolvane-lab`` and
gives the same results, bit for bit: ``run`` and ``sweep`` return tables
(dicts of numpy arrays keyed by the lab's CSV column names) whose
``to_csv`` writes the lab's bytes.

    >>> import tolvane
    >>> land = tolvane.Land.setup("random", seed=1700000000)
    >>> run = tolvane.run(land, slider=3, generations=500)
    >>> run.rows["group_a"][-1]
    >>> sweep = tolvane.sweep(range(0, 11), seeds=range(1, 101))
    >>> sweep.summary.to_pandas()

Whole numbers are ints or numpy integers; where several may be given
(``sliders``, ``seeds``, ``a``, ``b``, the thresholds), an int, a ``range`` of any step, a
list, a tuple or a numpy integer array. The loops run in C++ without the
GIL; Ctrl+C stops them. A wrong type raises ``TypeError``, a bad value
``ValueError``, each in one line that names the parameter (``sliders: 11
is not in 0..10``); files that cannot be read or written raise
``OSError``.
"""

import concurrent.futures as _futures
import datetime as _datetime
import json as _json
import operator as _operator
import os as _os
import re as _re
import zlib as _zlib

import numpy as _numpy

from . import _executors
from . import _tolvane
from ._files import Sidecar as _Sidecar
from ._files import remove_whole as _remove_whole
from ._files import write_whole as _write_whole
from ._tables import Table

__all__ = [
    "LAND_SIZE", "Land", "RUN_PART_ROWS", "Run", "Sweep", "SweepRun", "Table", "merge",
    "run", "sweep",
]

__version__ = _tolvane.version
"""The build this module is, as ``tolvane-lab --version`` says its own."""

LAND_SIZE = _tolvane.land_size
_MERGED_FROM = _tolvane.sidecar_keys["merged_from"]


def _type_name(value):
    return type(value).__name__


def _int(value, name):
    """An int (or a numpy integer) as an int."""
    if not isinstance(value, (bool, _numpy.bool_)):
        try:
            return _operator.index(value)
        except TypeError:
            pass  # not a whole number, or an array of more than one
    raise TypeError(f"{name}: expected an int, got {_type_name(value)}")


def _ints(values, name):
    """An int, a range, or an iterable of ints (a numpy array among them): a
    range as it is, since it may be long; the rest as a list of ints."""
    if isinstance(values, range):
        return values
    if isinstance(values, _numpy.ndarray):
        if values.dtype.kind not in "iu":
            raise TypeError(f"{name}: expected ints, got an array of {values.dtype}")
        if values.ndim > 1:
            raise ValueError(f"{name}: expected a flat array, got one of shape {values.shape}")
        return _numpy.atleast_1d(values).tolist()
    if isinstance(values, (str, bytes)):
        raise TypeError(
            f"{name}: expected an int, a range or an iterable of ints, "
            f"got {_type_name(values)}"
        )
    if hasattr(type(values), "__index__"):
        return [_int(values, name)]
    try:
        items = iter(values)
    except TypeError:
        raise TypeError(
            f"{name}: expected an int, a range or an iterable of ints, "
            f"got {_type_name(values)}"
        ) from None
    return [_int(item, name) for item in items]


def _plan_value(value):
    """A parameter's value as a sidecar's call records it: JSON of ints,
    ranges as {"range": [start, stop, step]} (never expanded), lists."""
    if value is None or isinstance(value, (bool, str)):
        return value
    if isinstance(value, Land):
        return repr(value)
    if hasattr(type(value), "__index__"):
        try:
            return _operator.index(value)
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


def _size(value, name):
    """A size as a (width, height) pair of ints: an int W is W x W."""
    if isinstance(value, _numpy.ndarray):
        value = value.tolist()
    if hasattr(type(value), "__index__") and not isinstance(value, (bool, _numpy.bool_)):
        side = _int(value, name)
        return (side, side)
    if isinstance(value, (tuple, list)) and len(value) == 2:
        return (_int(value[0], name), _int(value[1], name))
    raise TypeError(f"{name}: expected an int or a pair (width, height), got {_type_name(value)}")


def _sizes(values, name):
    """Sizes as a list of (width, height) pairs: one size (an int, a pair) or
    an iterable of them."""
    if isinstance(values, _numpy.ndarray):
        values = values.tolist()
    if isinstance(values, tuple) and len(values) == 2 and all(
            hasattr(type(side), "__index__") for side in values):
        raise TypeError(
            f"{name}: expected a list of sizes, got a tuple of two ints: "
            "give [(width, height)] for one size, [w1, w2] for two")
    if hasattr(type(values), "__index__") or isinstance(values, (str, bytes)):
        return [_size(values, name)]
    try:
        items = iter(values)
    except TypeError:
        raise TypeError(
            f"{name}: expected a list of sizes (ints or (width, height) pairs), "
            f"got {_type_name(values)}"
        ) from None
    return [_size(item, name) for item in items]


def _given(**parameters):
    """The parameters given (not None), for a call's record: those added to
    a function keep its record of a call without them as it was."""
    return {name: value for name, value in parameters.items() if value is not None}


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


def _shown(values):
    """Values as a repr shows them: "3", "0..10", "[1, 5, 9, ... (20 values)]"."""
    if isinstance(values, range) and values and values[0] != values[-1]:
        step = "" if values.step == 1 else f" by {values.step}"
        return f"{values[0]}..{values[-1]}{step}"
    values = list(values)
    if len(values) == 1:
        return str(values[0])
    if len(values) > 2 and values == list(range(values[0], values[0] + len(values))):
        return f"{values[0]}..{values[-1]}"
    if len(values) > 4:
        return "[" + ", ".join(map(str, values[:3])) + f", ... ({len(values)} values)]"
    return "[" + ", ".join(map(str, values)) + "]"


def _every(value, name):
    """A step: an int N, or "log:K" as ("log", K)."""
    if isinstance(value, str):
        match = _re.fullmatch(r"log:(\d+)", value, _re.ASCII)
        if match is None:
            raise ValueError(f'{name}: expected an int or "log:K", got {value!r}')
        return ("log", int(match[1]))
    return _int(value, name)


def _mixes(values, name):
    """The mix's pairs: an iterable of (a, b) pairs of ints, as a list."""
    if isinstance(values, _numpy.ndarray):
        values = values.tolist()
    if isinstance(values, (str, bytes)) or hasattr(type(values), "__index__"):
        raise TypeError(f"{name}: expected a list of (a, b) pairs, got {_type_name(values)}")
    try:
        items = list(values)
    except TypeError:
        raise TypeError(
            f"{name}: expected a list of (a, b) pairs, got {_type_name(values)}") from None
    pairs = []
    for item in items:
        if isinstance(item, (str, bytes)) or not hasattr(item, "__len__") or len(item) != 2:
            raise TypeError(f"{name}: expected (a, b) pairs of ints, got {_type_name(item)}")
        pairs.append((_int(item[0], name), _int(item[1], name)))
    return pairs


def _maybe(value, name, read=None):
    """None, or the value as `read` (default: ``_int``) reads it."""
    return None if value is None else (read or _int)(value, name)


_PRESSED_FORM = (
    '"YYYY-MM-DD HH:MM:SS" (local time, or with its UTC offset " +HH:MM") '
    "or a datetime"
)


_PRESSED_SHAPE = _re.compile(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d( [+-]\d\d:\d\d)?", _re.ASCII)


def _utc(second):
    """A calendar second as a time in UTC: "2106-02-07 06:28:15 UTC"."""
    when = _datetime.datetime.fromtimestamp(second, _datetime.timezone.utc)
    return f"{when:%Y-%m-%d %H:%M:%S} UTC"


def _pressed(value, name):
    """The calendar second at which "Random People" was pressed: a local
    time (naive) that occurs once on this clock, or a time with its offset."""
    if isinstance(value, str):
        shaped = _PRESSED_SHAPE.fullmatch(value)
        if not shaped:
            raise ValueError(f"{name}: expected {_PRESSED_FORM}, got {value!r}")
        try:
            when = _datetime.datetime.strptime(
                value, "%Y-%m-%d %H:%M:%S %z" if shaped[1] else "%Y-%m-%d %H:%M:%S"
            )
        except ValueError:
            raise ValueError(
                f"{name}: {value!r} is no date and time on the calendar"
            ) from None
    elif isinstance(value, _datetime.datetime):
        when = value
    else:
        raise TypeError(f"{name}: expected a str or a datetime, got {_type_name(value)}")
    try:
        if when.tzinfo is not None:
            return int(when.timestamp() // 1)
        when = when.replace(microsecond=0)
        seconds = sorted({int(when.replace(fold=fold).timestamp()) for fold in (0, 1)})
        occurring = [
            second for second in seconds
            if _datetime.datetime.fromtimestamp(second) == when.replace(fold=0)
        ]
    except (OverflowError, OSError, ValueError):
        # Beyond what the system's clock or Python's calendar reaches,
        # however far it is from the seeds.
        raise ValueError(
            f"{name}: {when} is not between {_utc(0)} and {_utc(_tolvane.most_seed)}, "
            "the seconds of the seeds"
        ) from None
    if not occurring:
        raise ValueError(
            f"{name}: {when} does not occur on this clock (a daylight-saving change "
            "skips it)"
        )
    if len(occurring) > 1:
        offset = _datetime.datetime.fromtimestamp(occurring[0]).astimezone().strftime("%z")
        raise ValueError(
            f"{name}: {when} occurs twice on this clock (seeds {occurring[0]} and "
            f'{occurring[1]}): give its UTC offset, e.g. "{when} {offset[:3]}:{offset[3:]}"'
        )
    return occurring[0]


def _measures(measures):
    """Measure names, a str or an iterable of str, as a list."""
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
    return names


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
    lines = _numpy.zeros((height, 1 + 3 * width), _numpy.uint8)
    lines[:, 1:] = pixels.reshape(height, 3 * width)

    def chunk(kind, data):
        body = kind + data
        return (
            len(data).to_bytes(4, "big")
            + body
            + (_zlib.crc32(body) & 0xFFFFFFFF).to_bytes(4, "big")
        )

    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", _zlib.compress(lines.tobytes(), 9))
        + chunk(b"IEND", b"")
    )


_COLOURS = _numpy.array(
    [[(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF] for c in _tolvane.cell_colours],
    _numpy.uint8,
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

    def __init__(self, size=None):
        """An empty land, 100 x 100 or of ``size``: an int W for W x W or a
        pair (width, height), each side 3..4096."""
        self._state = _tolvane.setup("empty", None, None, None, None,
                                     _maybe(size, "size", _size), None, None)

    @classmethod
    def _of(cls, state):
        land = cls.__new__(cls)
        land._state = state
        return land

    @classmethod
    def setup(cls, name, seed=None, pressed=None, a=None, b=None, size=None,
              a_survives_with=None, b_dies_with=None):
        """A set-up, as the window's buttons and the lab's ``--setup`` make it.

        ``name`` is ``"empty"``, ``"group-a"``, ``"group-b"``, ``"random"``
        or the lab's ``"mix"``. ``"random"`` takes ``seed``, the calendar
        second at which "Random People" was pressed, or ``pressed``, that
        time as a ``datetime`` (a naive one is local time) or as
        ``"YYYY-MM-DD HH:MM:SS"`` local time (optionally with its UTC offset
        ``" +HH:MM"``); a local time that a daylight-saving change skips or
        repeats is refused. ``"mix"`` takes ``seed`` and ``a`` and ``b``,
        each cell's chance in percent of group A and of group B. With any
        other set-up a ``seed`` seeds the random source after it, as the
        lab's replicates do; without one the source is as the program has
        it at start-up. ``size``: the land's, an int W for W x W or a pair
        (width, height), each side 3..4096 (default 100 x 100).
        ``a_survives_with``: a group A person lives on with this many or more
        group B neighbours, else dies; ``b_dies_with``: a group B person dies
        with this many or more group A neighbours (each 0..9, default 3).
        """
        return cls._of(
            _tolvane.setup(
                _text(name, "name"),
                _maybe(seed, "seed"),
                _maybe(pressed, "pressed", _pressed),
                _maybe(a, "a"),
                _maybe(b, "b"),
                _maybe(size, "size", _size),
                _maybe(a_survives_with, "a_survives_with"),
                _maybe(b_dies_with, "b_dies_with"),
            )
        )

    @classmethod
    def load(cls, path):
        """A land saved by the lab or by ``save`` (``.rle`` or ``.txt``), with
        its generation, random source and birth chance: a run goes on from it
        exactly. ``OSError`` if the file cannot be read, ``ValueError`` if it
        is not a land."""
        return cls._of(_tolvane.load(_os.fsencode(path)))

    @classmethod
    def from_array(cls, cells, generation=0, slider=0):
        """A land of ``cells``, a (width, height) array indexed ``[x, y]``
        (each side 3..4096; the window's is (100, 100)) of 0 (empty), 1
        (group A) and 2 (group B), at ``generation``, with the randomness
        slider at ``slider`` (0..10), the random source as the program has
        it at start-up and the window's rule."""
        array = _numpy.asarray(cells)
        if array.dtype.kind not in "iub":
            raise TypeError(f"cells: expected an array of ints, got {array.dtype}")
        if array.ndim != 2 or not all(
                _tolvane.least_side <= side <= _tolvane.most_side for side in array.shape):
            raise ValueError(
                "cells: expected an array of shape (width, height), each "
                f"{_tolvane.least_side}..{_tolvane.most_side}, got {array.shape}"
            )
        if array.size and (array.min() < 0 or array.max() > 2):
            bad = _numpy.argwhere((array < 0) | (array > 2))[0]
            raise ValueError(
                f"cells: [{bad[0]}, {bad[1]}] is {array[tuple(bad)]}: "
                "a cell is 0 (empty), 1 (group A) or 2 (group B)"
            )
        return cls._of(
            _tolvane.from_cells(
                _numpy.ascontiguousarray(array, _numpy.uint8),
                _int(generation, "generation"),
                _int(slider, "slider"),
            )
        )

    def save(self, path):
        """Save the land as the lab does, in the format the ending names
        (``.rle`` or ``.txt``), whole or not at all: the same bytes as
        ``tolvane-lab run --save-land``."""
        _write_whole(
            path,
            _tolvane.land_bytes(self._state, _os.fsencode(path)),
            _Sidecar(_call("Land.save"), "land", _json.loads(_tolvane.land_runs(self._state)),
                     csv=False, generation=self.generation),
        )

    def click(self, x, y):
        """Click cell (x, y), x 0..width-1 and y 0..height-1 (0..99 each on
        the window's land), as in the window: empty, then group A, then
        group B, then empty again."""
        _tolvane.click(self._state, _int(x, "x"), _int(y, "y"))

    def copy(self):
        """A land of its own, equal to this one."""
        return Land._of(self._state.copy())

    def array(self):
        """The cells, a new numpy ``uint8`` array of shape (width, height) indexed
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
    def size(self):
        """The land's size, (width, height)."""
        return self._state.size

    @property
    def a_survives_with(self):
        """The rule: a group A person lives on with this many or more group B
        neighbours, else dies (3 as the window has it)."""
        return self._state.a_survives_with

    @property
    def b_dies_with(self):
        """The rule: a group B person dies with this many or more group A
        neighbours (3 as the window has it)."""
        return self._state.b_dies_with

    @property
    def slider(self):
        """The randomness slider's position, 0..10, that the birth chance
        follows."""
        return self._state.slider

    def _repr_png_(self):
        cells = self.array().T
        scale = _tolvane.picture_cell_pixels(*self.size)
        pixels = _COLOURS[cells].repeat(scale, axis=0).repeat(scale, axis=1)
        return _png(pixels)

    def __repr__(self):
        width, height = self.size
        size = "" if self.size == (LAND_SIZE, LAND_SIZE) else f" {width} x {height},"
        rule = "" if (self.a_survives_with, self.b_dies_with) == (3, 3) else (
            f", A survives with {self.a_survives_with}, B dies with {self.b_dies_with}")
        return (
            f"<tolvane.Land{size} generation {self.generation}: {self.group_a} A, "
            f"{self.group_b} B, slider {self.slider}{rule}>"
        )


class Run:
    """A run made by ``tolvane.run``, or a part of a streamed one.

    ``rows``: its rows, a ``Table`` with the lab's ``run`` CSV columns, one
    row a generation from the first (with ``every``, every that many
    generations), its arrays read-only. ``lands``: with ``lands_every``, the
    lands every that many generations from the first, a (k, width, height)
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
        stream=False, a_survives_with=None, b_dies_with=None, at=None):
    """Run ``land`` on for ``generations`` generations, as
    ``tolvane-lab run --land`` runs a saved land, and return a ``Run``.

    ``slider``: the randomness slider, 0..10 (default: the land's).
    ``a_survives_with``, ``b_dies_with``: the rule's thresholds, 0..9
    (default: the land's; see ``Land.setup``). The run is at the land's
    size.
    ``measures``: names of what the rows measure beside the people:
    ``"pairs"``, ``"persistence"``, ``"clusters"``, and the derived
    ``"interface"``, ``"order"``, ``"segregation"`` (float64 columns, NaN
    where empty; see ``tolvane-lab run --help``). ``every``: keep the row
    of every that many generations from the first (the sweep's step rows;
    the measures are made only for those), or ``"log:K"`` the rows of the
    log rule's generations, as the sweep's; ``at``: in place of ``every``,
    the rows of these generations after the first, ascending, none beyond
    ``generations``. ``lands_every``: keep the land
    every that many generations. ``land`` itself is left as it was.

    The rows are held in memory: 8 bytes a column, 40 bytes a row without
    measures (176 with all), so 400 MB for 10**7 generations, and a land
    kept is width x height bytes (10,000 on the window's land). A run whose rows the machine's memory cannot hold
    raises ``MemoryError`` before it starts. For long runs keep fewer rows
    with ``every``, or take them as they come with ``stream=True``: an
    iterator of ``Run``, each of the next rows (at most
    ``tolvane.RUN_PART_ROWS`` of them), the lands kept among them, and the
    land as it stands before the next part's first row (the last part's at
    the run's end); memory stays flat however long the run. The parts'
    rows, joined, are the whole run's.
    """
    at = _kept(at)
    step = _maybe(every, "every", _every)
    parts = _tolvane.RunParts(
        _land(land, "land"),
        _maybe(slider, "slider"),
        _maybe(a_survives_with, "a_survives_with"),
        _maybe(b_dies_with, "b_dies_with"),
        _int(generations, "generations"),
        _measures(measures),
        None if isinstance(step, tuple) else step,
        _maybe(lands_every, "lands_every"),
        step[1] if isinstance(step, tuple) else None,
        _maybe(at, "at", _ints),
    )
    if stream:
        return _run_parts(parts, RUN_PART_ROWS)
    call = _call("run", land=land, slider=slider, generations=generations,
                 measures=measures, lands_every=lands_every, every=every,
                 **_given(a_survives_with=a_survives_with, b_dies_with=b_dies_with, at=at))
    sidecar = _Sidecar(call, "rows", _json.loads(parts.runs()), csv=True)
    return next(_run_parts(parts, 2**64 - 1, sidecar))


class Sweep:
    """A sweep made by ``tolvane.sweep``: its tables, each a ``Table`` with
    the columns of the lab's sweep output of that name.

    ``finals``: a row a run (``--csv``). ``steps``: with ``every`` or ``at``, a row a
    run and step generation (``--steps``), else None. ``summary``: how the
    runs ended, by design point, with Wilson intervals (``--summary``).
    ``survival``: each group's Kaplan-Meier survival with its interval
    (``--survival``). ``stats``: with ``every`` or ``at``, the people's statistics
    over the seeds by design point and step generation, and with
    ``measures`` each measure column's (mean, sd, the mean's 95 % interval
    ``low`` and ``high``, quartiles; Binder's cumulant with ``order``),
    float64 with NaN where empty (``--stats``; for a shard, the counts
    behind them, as the lab writes for ``merge``).
    ``survival_summary``: each group's restricted mean survival time and
    median survival with their errors (``--survival-summary``; for a shard,
    its survival table, as the lab writes for ``merge``).
    ``correlation``: with ``correlation=True``, each group's pair
    correlation C(r) at every step row (``--correlation``), else None.
    ``cluster_sizes``: with ``cluster_sizes=True``, each group's clusters
    by size at every step row (``--cluster-sizes``), else None.
    """

    _TABLES = ("finals", "steps", "summary", "survival", "survival_summary", "stats",
               "correlation", "cluster_sizes")
    __slots__ = (*_TABLES, "_made", "_sweep", "_about", "_call")

    def __init__(self, made, call, about, cells=None, merged_from=None):
        tables = made.tables()
        runs = _json.loads(tables["runs"])
        # The engine's products, for merge, and which sweep it is a part of:
        # what decides its runs (the facts its files' sidecars give, but the
        # shard) and, for a start from a land in memory, its cells.
        self._made = made
        self._sweep = ({key: value for key, value in runs.items() if key != "shard"}, cells)
        self._about = about  # what the repr says of the plan
        self._call = call
        if merged_from is not None:
            # As the lab's merge names its parts (their paths): here the
            # calls that made them, in shard order.
            runs[_MERGED_FROM] = merged_from
        for name in self._TABLES:
            source = tables[name]
            setattr(self, name, None if source is None else
                    Table(source, _Sidecar(call, name, runs, csv=True)))

    def save(self, folder):
        """Write every table into ``folder`` (made if missing) as the lab
        writes it, each with the lab's sidecar: ``finals.csv``,
        ``summary.csv``, ``survival.csv``, ``survival_summary.csv`` and, with
        ``every`` or ``at``, ``steps.csv`` and ``stats.csv``, and the long tables asked
        for, ``correlation.csv`` and ``cluster_sizes.csv``. ``tolvane-lab plot`` charts any of them, and the
        tables of a shard merge with the lab's shards of the same sweep
        (``tolvane-lab merge``). A table this sweep does not have (``steps.csv``
        and ``stats.csv`` without step rows) is removed from ``folder`` with
        its sidecar, so that the folder holds this sweep's tables alone.
        Returns the paths written, by table."""
        folder = _os.fspath(folder)
        _os.makedirs(folder, exist_ok=True)
        written = {}
        for name in self._TABLES:
            table = getattr(self, name)
            file = f"{name}.csv"
            path = _os.path.join(folder, file if isinstance(folder, str) else file.encode())
            if table is None:
                # An older sweep's table of that name would pass for this
                # one's, with its sidecar still true of it.
                _remove_whole(path)
            else:
                table.to_csv(path)
                written[name] = path
        return written

    def __repr__(self):
        made = ", ".join(name for name in self._TABLES if getattr(self, name) is not None)
        runs = self.finals.row_count
        plan = "" if self._about is None else f": {self._about}"
        return f"<tolvane.Sweep of {runs} run{'' if runs == 1 else 's'}{plan}: {made}>"


class SweepRun:
    """One run of a streamed sweep: ``finals``, its row of the finals table;
    ``rows``, its step rows (with ``every`` or ``at``), else None; ``correlation`` and
    ``cluster_sizes``, its rows of those long tables where asked, else
    None."""

    __slots__ = ("finals", "rows", "correlation", "cluster_sizes")

    def __init__(self, finals, rows, correlation=None, cluster_sizes=None):
        self.finals = finals
        self.rows = rows
        self.correlation = correlation
        self.cluster_sizes = cluster_sizes

    def __repr__(self):
        row = {name: column[0] for name, column in self.finals.items()}
        point = ", ".join(
            f"{name.replace('_percent', ' %')} {row[name]:.0f}"
            for name in ("slider", "a_percent", "b_percent", "width", "height",
                         "a_survives_with", "b_dies_with", "seed")
            if name in row and row[name] == row[name]  # NaN: no seed
        )
        ended = row["ended_because"]
        ending = f", {ended} at {row['ended_at']:.0f}" if isinstance(ended, str) else ""
        steps = "" if self.rows is None else f", {self.rows.row_count} step rows"
        return (
            f"<tolvane.SweepRun {point}: {row['final_a']} A, {row['final_b']} B at "
            f"generation {row['generations']}{ending}{steps}>"
        )


class _Stream:
    """The runs of a sweep, one at a time, in the sweep's order."""

    def __init__(self, stream):
        self._stream = stream

    def __iter__(self):
        return self

    def __next__(self):
        finals, *tables = next(self._stream)
        return SweepRun(Table(finals), *(None if table is None else Table(table)
                                         for table in tables))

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
    sizes=None,
    a_survives_with=None,
    b_dies_with=None,
    at=None,
    mix=None,
    correlation=False,
    cluster_sizes=False,
    executor=None,
    parts=None,
):
    """Many runs, as ``tolvane-lab sweep`` makes them, on all cores.

    Every design point (each of ``sliders``, 0..10, and with the mix set-up
    each pair of ``a`` and ``b``) runs with every seed for ``generations``
    generations. ``sliders``, ``seeds``, ``a`` and ``b`` are an int, a
    ``range`` or an iterable of ints (a numpy integer array among them); a
    range of seeds is checked by its ends, however long.

    ``start``: a set-up's name (default ``"random"``) or a ``Land``. The
    seeds are the calendar seconds of "Random People" for ``"random"``, the
    seeds of the draws for ``"mix"`` (with ``a`` and ``b``, the percentages
    of each cell's chance of group A and of B), and replicates of any other
    start (its random source seeded with each right after the start);
    without seeds a design point makes one run. ``every``: a step row of
    every run every that many generations (``steps`` and ``stats``), or
    ``"log:K"`` (K 1..1000) at K generations a decade, round(10^(i/K)) for
    i = 0, 1, ..., with 0 and the last (``--every log:K``). ``at``: in
    place of ``every``, the step rows' generations after the start, an
    ascending list or range, none beyond ``generations`` (``--at``).
    ``mix``: with ``start="mix"``, in place of ``a`` and ``b``, the mix's
    pairs ``[(a, b), ...]`` (each 0..100, a + b at most 100), the design's
    points in their order (``--mix``).
    ``jobs``: worker threads (default: the processors this process may
    use); the rows are the same whatever their number. ``shard``: ``(k,
    n)``, make part k (0..n-1) of n of the sweep. ``measures``: what the
    step rows measure (see ``run``), and so ``stats`` too. ``sizes``: the lands' sizes, a list
    of ints W (W x W) or pairs (width, height), each side 3..4096 (default
    100 x 100, or a ``Land``'s own); ``a_survives_with`` and
    ``b_dies_with``: the rule's thresholds (see ``Land.setup``), each an
    int, a range or ints 0..9 (default 3, or a ``Land``'s own). Each of
    these with more than one value is an axis of the design, with its
    columns (``width`` and ``height``, ``a_survives_with``,
    ``b_dies_with``) after the mix's. ``correlation`` and
    ``cluster_sizes``: with ``every`` or ``at``, make the long tables of the step
    rows of those names (see ``Sweep``; a streamed run's own, see
    ``SweepRun``).
    ``executor`` and ``parts``: make the sweep in ``parts`` shards, each a
    task on ``executor``, any ``concurrent.futures.Executor`` (a
    ``ProcessPoolExecutor``, Dask's ``Client.get_executor()``, mpi4py's
    ``MPIPoolExecutor``), whose workers import this same build of the
    module; the shards' tables are merged (see ``merge``) into exactly the
    one-machine sweep's. A task that fails raises a ``RuntimeError`` naming
    its shard, with the task's error as its cause; it, and Ctrl+C, cancel
    the tasks not yet started. The executor stays the caller's to shut down.

    Returns a ``Sweep`` of tables; with ``stream=True``, an iterator of
    ``SweepRun`` in the sweep's order instead, made as they are taken, so
    that memory stays flat however many runs there are (``close()`` it, or
    use it in a ``with`` block, to stop early).
    """
    sliders, seeds, a, b = _kept(sliders), _kept(seeds), _kept(a), _kept(b)
    sizes, a_survives_with = _kept(sizes), _kept(a_survives_with)
    b_dies_with, at, mix = _kept(b_dies_with), _kept(at), _kept(mix)
    for name, value in (("correlation", correlation), ("cluster_sizes", cluster_sizes)):
        if not isinstance(value, bool):
            raise TypeError(f"{name}: expected True or False, got {_type_name(value)}")
        if value and every is None and at is None:
            raise ValueError(
                f"{name}: a sweep's long tables are of its step rows, which it makes "
                "only with every or at")
    call = _call("sweep", sliders=sliders, seeds=seeds, generations=generations,
                 start=start, every=every, jobs=jobs, shard=shard, measures=measures, a=a, b=b,
                 **_given(sizes=sizes, a_survives_with=a_survives_with,
                          b_dies_with=b_dies_with, at=at, mix=mix,
                          correlation=correlation or None,
                          cluster_sizes=cluster_sizes or None,
                          executor=_executor_name(executor), parts=parts))
    step = _maybe(every, "every", _every)
    plan = {
        "sliders": _ints(sliders, "sliders"),
        "seeds": _maybe(seeds, "seeds", _ints),
        "generations": _int(generations, "generations"),
        "every": None if isinstance(step, tuple) else step,
        "every_log": step[1] if isinstance(step, tuple) else None,
        "at": _maybe(at, "at", _ints),
        "mix": _maybe(mix, "mix", _mixes),
        "jobs": _maybe(jobs, "jobs"),
        "measures": _measures(measures),
        "a": _maybe(a, "a", _ints),
        "b": _maybe(b, "b", _ints),
        "sizes": _maybe(sizes, "sizes", _sizes),
        "a_survives_with": _maybe(a_survives_with, "a_survives_with", _ints),
        "b_dies_with": _maybe(b_dies_with, "b_dies_with", _ints),
        "setup": None,
        "shard": None,
        "correlation": correlation,
        "cluster_sizes": cluster_sizes,
    }
    land = None
    if isinstance(start, Land):
        land = start._state
    elif isinstance(start, str):
        plan["setup"] = start
    elif start is not None:
        raise TypeError(
            f"start: expected a set-up's name or a tolvane.Land, got {_type_name(start)}"
        )
    if shard is not None:
        if not isinstance(shard, (tuple, list)) or len(shard) != 2:
            raise TypeError(f"shard: expected a pair (k, n), got {_type_name(shard)}")
        plan["shard"] = (_int(shard[0], "shard"), _int(shard[1], "shard"))
    about = _about(plan, start)
    if executor is not None or parts is not None:
        return _on_executor(executor, parts, plan, land, call, about, start, stream)
    if stream:
        return _Stream(_tolvane.SweepStream(plan, land))
    cells = None if land is None else start.array().tobytes()
    return Sweep(_tolvane.sweep(plan, land), call, about, cells)


def _executor_name(executor):
    """An executor as a call's record names it: by its class."""
    if executor is None:
        return None
    kind = type(executor)
    return f"{kind.__module__}.{kind.__qualname__}"


def _on_executor(executor, parts, plan, land, call, about, start, stream):
    """The sweep of ``plan`` made in ``parts`` shards on ``executor``."""
    if parts is None:
        raise ValueError("executor: needs parts, the number of shards to make on it")
    parts = _int(parts, "parts")
    if executor is None:
        raise ValueError("parts: needs an executor to make the shards on")
    if not isinstance(executor, _futures.Executor):
        raise TypeError(
            f"executor: expected a concurrent.futures.Executor, got {_type_name(executor)}")
    if parts < 1:
        raise ValueError(f"parts: {parts} is not 1 or more")
    if plan["shard"] is not None:
        raise ValueError("shard: not with executor, which makes every shard")
    if stream:
        raise ValueError("stream: not with executor, whose tasks hand back whole shards")
    # Its bad values refused here, not by every task.
    _tolvane.check_sweep(plan, land)
    made = _executors.made_parts(executor, parts, plan, land)
    cells = None if land is None else start.array().tobytes()
    shards = []
    for k in range(parts):
        shard = dict(plan, shard=(k, parts))
        # Each shard's bytes let go once it is rows again.
        rows, made[k] = made[k], None
        shards.append(Sweep(_tolvane.part_of_bytes(shard, land, rows),
                            dict(call, shard=[k, parts]), _about(shard, start), cells))
    whole = merge(shards)
    return Sweep(whole._made, call, about, cells,
                 merged_from=[shard._call for shard in shards])


def _about(plan, start):
    """What a sweep's repr says of its plan."""
    parts = [f"sliders {_shown(plan['sliders'])}"]
    if isinstance(start, Land):
        parts.append("from a land")
    elif start is not None:
        parts.append(f"start {start}")
    for name in ("a", "b", "seeds"):
        if plan[name] is not None:
            parts.append(f"{name} {_shown(plan[name])}")
    if plan["mix"] is not None:
        parts.append("mix " + ", ".join(f"{a}/{b}" for a, b in plan["mix"]))
    if plan["sizes"] is not None:
        parts.append("sizes " + ", ".join(f"{w} x {h}" for w, h in plan["sizes"]))
    for name in ("a_survives_with", "b_dies_with"):
        if plan[name] is not None:
            parts.append(f"{name} {_shown(plan[name])}")
    parts.append(f"{plan['generations']} generations")
    if plan["every"] is not None:
        parts.append(f"every {plan['every']}")
    if plan["every_log"] is not None:
        parts.append(f"every log:{plan['every_log']}")
    if plan["at"] is not None:
        parts.append(f"at {_shown(plan['at'])}")
    if plan["measures"]:
        parts.append(f"measuring {', '.join(plan['measures'])}")
    if plan["shard"] is not None:
        parts.append(f"part {plan['shard'][0]} of {plan['shard'][1]}")
    return ", ".join(parts)


def _what(value):
    """A value as a refusal names it: a sweep as the user made it."""
    if isinstance(value, Sweep):
        return "one tolvane.Sweep"
    if isinstance(value, _Stream):
        return "a streamed sweep"
    return _type_name(value)


def merge(parts):
    """The whole sweep from its shards: a ``Sweep`` equal to the one that
    ``sweep`` makes on one machine without ``shard``.

    ``parts``: the ``Sweep`` of every shard ``(k, n)``, k = 0..n-1, of one
    sweep (same parameters but ``shard`` and ``jobs``), each once, in any
    order. The finals and steps are joined in shard order; the summary,
    survival, survival summary and stats are made anew from the shards' counts, as
    ``tolvane-lab merge`` does. Its tables' sidecars say what it was merged
    from, as the lab's do (``merged_from``: the parts' calls, where the lab
    names their files), so that ``tolvane-lab plot`` captions it alike.
    """
    if isinstance(parts, (Sweep, _Stream)):
        raise TypeError(
            f"parts: expected the Sweep of every shard, in a list, got {_what(parts)}")
    try:
        parts = list(parts)
    except TypeError:
        raise TypeError(
            f"parts: expected the Sweep of every shard, in a list, got {_what(parts)}"
        ) from None
    if not parts:
        raise ValueError("parts: empty: give the Sweep of every shard")
    for i, part in enumerate(parts):
        if not isinstance(part, Sweep):
            raise TypeError(f"parts: expected tolvane.Sweep objects, got {_what(part)} at {i}")
        if part._made.shard is None:
            raise ValueError(f"parts: part {i} is a whole sweep, not a shard of one")
    count = parts[0]._made.shard[1]
    # The long tables asked for are not among the facts: a part without
    # those of part 0 would leave its rows out of them.
    asked = [(part.correlation is not None, part.cluster_sizes is not None) for part in parts]
    by_shard = {}
    for i, part in enumerate(parts):
        k, n = part._made.shard
        if part._sweep != parts[0]._sweep or n != count or asked[i] != asked[0]:
            raise ValueError(f"parts: part {i} is a shard of another sweep than part 0")
        if k in by_shard:
            raise ValueError(f"parts: shard {k}/{n} is given twice (parts {by_shard[k]} and {i})")
        by_shard[k] = i
    for k in range(count):
        if k not in by_shard:
            raise ValueError(f"parts: shard {k}/{count} is missing")
    in_order = [parts[by_shard[k]] for k in range(count)]
    made = _tolvane.merge([part._made for part in in_order])
    whole = parts[0]
    about = _re.sub(r", part \d+ of \d+$", "", whole._about)
    return Sweep(made, _call("merge", parts=len(parts)), about, whole._sweep[1],
                 merged_from=[part._call for part in in_order])
