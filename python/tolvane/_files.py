"""Files written whole: the bytes are all there or the old file stays.

A path is taken as ``str``, ``bytes`` or ``os.PathLike`` and worked with as
bytes, as the system names files; an error names the path as it was given.
"""

import errno
import os
import secrets
import stat
import sys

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


def _temporary_name(folder, name):
    """A new name beside ``name`` in ``folder`` for the file written before it
    replaces ``name``: hidden, and short enough for the folder's file
    system, however long ``name`` is."""
    suffix = f".{secrets.token_hex(4)}.tmp".encode()
    try:
        longest = os.pathconf(folder or b".", "PC_NAME_MAX")
    except (OSError, ValueError):
        longest = 255
    return b"." + name[: max(1, longest - 1 - len(suffix))] + suffix


def write_whole(path, data):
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
    """
    given = os.fspath(path)
    try:
        _write_whole(os.fsencode(given), data)
    except OSError as error:
        if error.filename == given:
            raise
        raise OSError(error.errno, error.strerror, given) from None


def _refuse(number):
    raise OSError(number, os.strerror(number))


def _write_whole(path, data):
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
        os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise
