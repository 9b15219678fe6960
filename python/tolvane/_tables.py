"""Tables: the rows the lab writes as CSV, as a dict of numpy arrays."""

from ._files import write_whole


class Table(dict):
    """Rows as ``tolvane-lab`` writes them: a dict of numpy arrays, one a
    column, keyed by the lab's CSV column names in the lab's order.

    Each column is what pandas reads from the lab's CSV: whole numbers as
    ``int64`` (``float64`` with NaN where some rows leave them empty),
    decimals as ``float64`` (NaN for empty), words such as ``ended_because``
    as objects (``str``, NaN for empty).

    ``to_pandas()`` makes a DataFrame of it; ``to_csv(path)`` writes the
    lab's CSV, byte for byte, of the rows as they were made, with the lab's
    sidecar beside it. A run's
    columns are read-only, being the one copy of its rows that the table
    keeps: ``copy()`` one to change it.
    """

    def __init__(self, source, sidecar=None):
        super().__init__(source.arrays())
        self._source = source
        self._sidecar = sidecar

    @property
    def row_count(self):
        """The number of rows."""
        return self._source.rows()

    def to_pandas(self):
        """The table as a ``pandas.DataFrame``, its columns in order."""
        import pandas

        return pandas.DataFrame(
            dict(self), columns=list(self), index=pandas.RangeIndex(self.row_count)
        )

    def to_csv(self, path):
        """Write the table as the lab's CSV to ``path``, whole or not at all
        (``OSError`` if it cannot be written; the old file then stays).

        A regular file gets the lab's sidecar beside it, ``PATH.json`` (a
        link's beside its target), so that ``tolvane-lab plot`` charts it
        and ``tolvane-lab merge`` joins a shard's tables with the lab's: the
        module and its build, the call, the date, the lab's output the table
        is, its runs and what the file holds. The parts of a streamed run or
        sweep are no lab's file and get none (an older one is removed).
        Standard output, devices and FIFOs get none."""
        write_whole(path, self._source.csv(), self._sidecar)

    def __repr__(self):
        return f"<tolvane.Table: {self.row_count} rows of {', '.join(self)}>"
