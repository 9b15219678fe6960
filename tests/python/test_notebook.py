"""The example notebook runs from top to bottom, its pictures shown."""

import os
import pathlib

import nbclient
import nbformat

NOTEBOOK = pathlib.Path(os.environ["TOLVANE_SOURCE"]) / "docs" / "tolvane.ipynb"


def test_the_example_notebook_runs_and_shows_its_land_and_charts(tmp_path):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    nbclient.NotebookClient(notebook, timeout=600, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [output for cell in notebook.cells if cell.cell_type == "code"
               for output in cell.outputs]
    assert not [output for output in outputs if output.output_type == "error"]
    pictures = [output for output in outputs if "image/png" in output.get("data", {})]
    assert len(pictures) >= 5, "the land, the run, the curves, the spread and the lands"
