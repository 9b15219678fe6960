"""Run docs/tolvane.ipynb top to bottom and store it with its outputs, so that
a reader sees its figures without running it.

    PYTHONPATH=build/default/python /usr/bin/python3 scripts/store-notebook.py

The module is the one on PYTHONPATH (the build's). Only what a re-run changes
for another reason than the figures is left out: no execution times, and the
counters start from 1 in every run, so a re-run that draws the same figures
leaves the file as it was.
"""

import os
import pathlib

import nbclient
import nbformat

NOTEBOOK = pathlib.Path(__file__).resolve().parent.parent / "docs" / "tolvane.ipynb"


def main():
    # The kernel runs in docs/: a relative PYTHONPATH would point elsewhere there.
    paths = os.environ.get("PYTHONPATH", "").split(os.pathsep)
    os.environ["PYTHONPATH"] = os.pathsep.join(os.path.abspath(path) for path in paths if path)
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    for cell in notebook.cells:
        if cell.cell_type == "code":
            cell.outputs = []
            cell.execution_count = None
    nbclient.NotebookClient(notebook, timeout=600, kernel_name="python3",
                            record_timing=False,
                            resources={"metadata": {"path": str(NOTEBOOK.parent)}}).execute()
    nbformat.write(notebook, NOTEBOOK)
    print(f"{NOTEBOOK}: {NOTEBOOK.stat().st_size} bytes")


if __name__ == "__main__":
    main()
