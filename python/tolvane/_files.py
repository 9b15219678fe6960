"""Files written whole: the bytes are all there or the old file stays."""

import os
import secrets
import stat


def write_whole(path, data):
    """Write ``data`` (bytes) to ``path``, whole or not at all.

    A regular file (or a new one) is written beside its place, flushed to
    the disk and then put in place, so that a full disk or an interruption
    leaves the old file as it was and raises ``OSError``. A symbolic link
    is followed: its target is written. A device or a FIFO is written
    directly, as it has no place to put a file in.
    """
    target = os.path.realpath(os.fspath(path))
    try:
        mode = os.stat(target).st_mode
    except FileNotFoundError:
        mode = None
    if mode is not None and not stat.S_ISREG(mode):
        with open(target, "wb") as stream:
            stream.write(data)
        return
    folder, name = os.path.split(target)
    temporary = os.path.join(folder, f".{name}.{secrets.token_hex(4)}.tmp")
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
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
