"""Files written whole: the bytes are all there or the old file stays; and
the sidecars beside them, as the lab writes them.

A path is taken as ``str``, ``bytes`` or ``os.PathLike`` and worked with as
bytes, as the system names files; an error names the path as it was given.
"""

import datetime
import errno
import fcntl
import hashlib
import json
import os
import secrets
import stat
import sys

from . import _tolvane

# Links followed at most, as the system follows them.
_MOST_LINKS = 40
_DESCRIPTOR_FOLDERS = (b"/proc/self/fd/", b"/dev/fd/")


def _link_target(path):
    """What the symbolic link at ``path`` points to, as a path; None where
    ``path`` is no link."""
    try:
        if not stat.S_ISLNK(os.lstat(path).st_mode):
            return None
        target = os.readlink(path)
    except OSError:
        return None
    return target if target.startswith(b"/") else os.path.join(
        os.path.dirname(path) or b".", target)


def _follow_links(path):
    """The path of the file the links from ``path`` end at, one link at a
    time (the file need not exist); ``path`` itself when it is no link."""
    for _ in range(_MOST_LINKS):
        target = _link_target(path)
        if target is None:
            break
        path = target
    return path


def descriptor_of(path):
    """The open descriptor that ``path`` (bytes) names, or None.

    ``/dev/fd/N``, ``/proc/self/fd/N`` and any chain of symbolic links that
    leads to one (``/dev/stdout`` is a link to ``/proc/self/fd/1``) are the
    descriptor itself, whatever it is open on: a pipe, a socket, or a file
    the shell opened for appending. Such a path is written directly, never
    replaced, as the lab writes it. The links are followed one by one, as
    ``realpath`` would go on through ``/proc/self/fd/1`` to the file or pipe
    behind it.
    """
    for _ in range(_MOST_LINKS):
        for folder in _DESCRIPTOR_FOLDERS:
            number = path[len(folder):]
            if path.startswith(folder) and number.isdigit():
                return int(number)
        path = _link_target(path)
        if path is None:
            break
    return None


def _write_all(descriptor, data):
    view = memoryview(data)
    while view:
        view = view[os.write(descriptor, view):]


def _write_to_descriptor(number, data):
    # What Python's own streams hold for the descriptor goes out first, so
    # that the bytes come in the order they were written.
    for stream in (sys.stdout, sys.stderr):
        try:
            if stream is not None and stream.fileno() == number:
                stream.flush()
        except (AttributeError, OSError, ValueError):
            pass
    descriptor = os.dup(number)
    try:
        _write_all(descriptor, data)
    finally:
        os.close(descriptor)


def _longest_name(folder):
    """The longest name the file system of ``folder`` takes."""
    try:
        return os.pathconf(folder or b".", "PC_NAME_MAX")
    except (OSError, ValueError):
        return 255


def _temporary_name(folder, name):
    """A new name beside ``name`` in ``folder`` for the file written before it
    replaces ``name``: hidden, and short enough for the folder's file
    system, however long ``name`` is."""
    suffix = f".{secrets.token_hex(4)}.tmp".encode()
    longest = _longest_name(folder)
    return b"." + name[: max(1, longest - 1 - len(suffix))] + suffix


# The lab's option whose output each of the module's files is, as its
# sidecar names it: a sweep's tables, a run's rows and a land.
OUTPUTS = {
    "finals": "--csv",
    "steps": "--steps",
    "summary": "--summary",
    "survival": "--survival",
    "stats": "--stats",
    "survival_summary": "--survival-summary",
    "correlation": "--correlation",
    "cluster_sizes": "--cluster-sizes",
    "rows": "--csv",
    "land": "--save-land",
}
_SIDECAR_ENDING = b".json"
_KEYS = _tolvane.sidecar_keys
# Where a file system locks no folders (NFS, Lustre without flock), the
# lab goes on without the lock, and so does the module.
_NO_LOCKS = (errno.ENOSYS, errno.EOPNOTSUPP, errno.ENOLCK, errno.EINVAL, errno.EBADF)


def _commit_beside(temporary, target, text):
    """Puts ``temporary`` in place at ``target`` with the sidecar ``text``
    beside it (None: none), under the folder's lock."""
    folder = os.path.dirname(target) or b"."
    sidecar = target + _SIDECAR_ENDING
    lock = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    try:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX)
        except OSError as error:
            if error.errno not in _NO_LOCKS:
                raise
        try:
            os.unlink(sidecar)
        except FileNotFoundError:
            pass
        if text is None:
            os.replace(temporary, target)
            return
        _write_whole(sidecar, text, beside=False)
        try:
            os.replace(temporary, target)
        except BaseException:
            # A sidecar never stands beside a file that is not its own.
            os.unlink(sidecar)
            raise
    finally:
        os.close(lock)


class Sidecar:
    """What a file the module writes says beside it, in the lab's sidecar
    schema (its keys are the engine's): the tool and its build, the call
    that made it in place of the lab's command line, the date (UTC), the
    lab's option whose output the file is (``output``, a key of
    ``OUTPUTS``), what its runs were (the
    engine's facts of its plan, the lab's for the same plan), any facts of
    the file's own (a land's generation) and what the file holds."""

    def __init__(self, call, output, runs, csv, generation=None):
        keys = _KEYS
        self._fixed = {
            keys["tool"]: keys["module_tool"],
            keys["version"]: _tolvane.version,
            keys["call"]: call,
            keys["output"]: OUTPUTS[output],
            keys["runs"]: runs,
        }
        if generation is not None:
            self._fixed[keys["generation"]] = generation
        self._csv = csv

    def text(self, data):
        """The sidecar of a file of ``data``, as UTF-8 JSON text."""
        keys = _KEYS
        held = {keys["bytes"]: len(data), keys["sha256"]: hashlib.sha256(data).hexdigest()}
        if self._csv:
            held[keys["rows"]] = max(data.count(b"\n") - 1, 0)
        sidecar = {
            **self._fixed,
            keys["date"]: datetime.datetime.now(datetime.timezone.utc).strftime(
                "%Y-%m-%dT%H:%M:%SZ"),
            keys["file"]: held,
        }
        return (json.dumps(sidecar, indent=4, sort_keys=True, ensure_ascii=False)
                + "\n").encode()


def write_whole(path, data, sidecar=None):
    """Write ``data`` (bytes) to ``path``, whole or not at all.

    A regular file (or a new one) is written beside its place, flushed to
    the disk and then put in place, so that a full disk or an interruption
    leaves the old file as it was and raises ``OSError``. It keeps the old
    file's mode, and a file that may not be written is refused
    (``PermissionError``), as the lab refuses it. A symbolic link is
    followed: its target is written. A path that names an open descriptor
    (see ``descriptor_of``), a device or a FIFO is written directly, as it
    has no place to put a file in. Every ``OSError`` names ``path`` as
    given.

    With ``sidecar``, a ``Sidecar``, a file put in place gets it beside
    it, as the lab's files have theirs: ``FILE.json`` beside the file
    written (a link's target). It is written once the file's bytes are on
    the disk and before the file is put in place, an older one removed
    first, under the lock on the folder that the lab takes for that moment.
    A name too long for its sidecar's is refused before anything is
    written (``OSError`` ENAMETOOLONG). Without ``sidecar`` an older one is
    removed, so that none stands beside a file that is not its own. What
    is written directly gets none.
    """
    given = os.fspath(path)
    try:
        _write_whole(os.fsencode(given), data, sidecar)
    except OSError as error:
        if error.filename == given:
            raise
        raise OSError(error.errno, error.strerror, given) from None


def remove_whole(path):
    """Remove the regular file at ``path`` and its sidecar, as ``write_whole``
    put them: the sidecar beside the file the links from ``path`` end at,
    removed first under the folder's lock, so that no sidecar stands without
    its file. ``path`` itself goes (a link, not its target). A path that
    names a descriptor, a device, a FIFO or a folder is left as it is:
    nothing was put in place there. A missing file is no error.
    """
    given = os.fspath(path)
    path = os.fsencode(given)
    if descriptor_of(path) is not None:
        return
    target = _follow_links(path)
    try:
        if not stat.S_ISREG(os.stat(target).st_mode):
            return
    except FileNotFoundError:
        pass  # a link to nothing, or no file: its sidecar may still stand
    try:
        _remove_beside(path, target)
    except OSError as error:
        raise OSError(error.errno, error.strerror, given) from None


def _remove_beside(path, target):
    folder = os.path.dirname(target) or b"."
    try:
        lock = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    except FileNotFoundError:
        return
    try:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX)
        except OSError as error:
            if error.errno not in _NO_LOCKS:
                raise
        for name in (target + _SIDECAR_ENDING, path):
            try:
                os.unlink(name)
            except FileNotFoundError:
                pass
    finally:
        os.close(lock)


def _refuse(number):
    raise OSError(number, os.strerror(number))


def _write_whole(path, data, sidecar=None, beside=True):
    """As write_whole; a sidecar's own file (``beside`` false) is put in
    place alone."""
    number = descriptor_of(path)
    if number is not None:
        _write_to_descriptor(number, data)
        return
    target = _follow_links(path)
    try:
        mode = os.stat(target).st_mode
    except FileNotFoundError:
        mode = None
    if mode is not None and stat.S_ISDIR(mode):
        _refuse(errno.EISDIR)
    if mode is not None and not stat.S_ISREG(mode):
        descriptor = os.open(target, os.O_WRONLY | os.O_CLOEXEC)
        try:
            _write_all(descriptor, data)
        finally:
            os.close(descriptor)
        return
    if mode is not None and not os.access(target, os.W_OK):
        _refuse(errno.EACCES)
    folder, name = os.path.split(target)
    if sidecar is not None and len(name + _SIDECAR_ENDING) > _longest_name(folder):
        _refuse(errno.ENAMETOOLONG)
    temporary = os.path.join(folder, _temporary_name(folder, name))
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC,
                         0o666)
    try:
        with os.fdopen(descriptor, "wb") as stream:
            stream.write(data)
            stream.flush()
            os.fsync(stream.fileno())
        if mode is not None:
            os.chmod(temporary, stat.S_IMODE(mode))
        if beside:
            _commit_beside(temporary, target, None if sidecar is None else sidecar.text(data))
        else:
            os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise
