"""The example notebook: stored with its figures, so that a reader sees them
without running it, and run from top to bottom its figures show every slider
position of its sweeps once, every ending and whole survival curves."""

import json
import os
import pathlib

import nbclient
import nbformat
import pytest

NOTEBOOK = pathlib.Path(os.environ["TOLVANE_SOURCE"]) / "docs" / "tolvane.ipynb"

# Run after the notebook's own cells, with its figures kept open: what each
# figure draws, and the positions, endings and follow-up of the sweeps drawn.
INSPECT = """
import json as _json

def _legend(fig):
    legends = list(fig.legends) + [ax.get_legend() for ax in fig.axes if ax.get_legend()]
    return [text.get_text() for legend in legends for text in legend.get_texts()]

def _lines(ax):
    return [[float(line.get_xdata()[0]), float(line.get_ydata()[0]),
             float(line.get_xdata()[-1])]
            for line in ax.get_lines() if line.get_linestyle() not in ("None", "none", "")]

def _bars(ax):
    return [len(container.lines[0].get_xdata()) for container in ax.containers]

_survival = block.survival.to_pandas()
print(_json.dumps({
    "block": sorted(int(s) for s in _survival.slider.unique()),
    "spread": sorted(int(s) for s in spread.stats.to_pandas().slider.unique()),
    "endings": int(block.summary.to_pandas().ending.nunique()),
    "end": int(_survival.generation.max()),
    "figures": [{"legend": _legend(fig),
                 "axes": [{"ylabel": ax.get_ylabel(), "lines": _lines(ax), "bars": _bars(ax)}
                          for ax in fig.axes]}
                for fig in map(plt.figure, plt.get_fignums())],
}))
"""


def test_the_stored_notebook_shows_every_figure_without_running():
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    drawing = [cell for cell in notebook.cells if cell.cell_type == "code"
               and ("plt.subplots" in cell.source or cell.source.split()[-1] == "land")]
    assert len(drawing) >= 6
    for cell in drawing:
        assert any("image/png" in output.get("data", {}) for output in cell.outputs), cell.source
    for cell in notebook.cells:
        if cell.cell_type == "code":
            assert cell.execution_count is not None
            assert not [output for output in cell.outputs if output.output_type == "error"]
            assert "execution" not in cell.metadata, "no run's timings stored"


@pytest.fixture(scope="module")
def drawn(tmp_path_factory):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    notebook.cells.insert(0, nbformat.v4.new_code_cell(
        "%config InlineBackend.close_figures = False"))
    notebook.cells.append(nbformat.v4.new_code_cell(INSPECT))
    nbclient.NotebookClient(notebook, timeout=600, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path_factory.mktemp("run"))}}
                            ).execute()
    return json.loads(notebook.cells[-1].outputs[0].text)


def named_positions(figure):
    return [int(text.split()[1]) for text in figure["legend"] if text.startswith("slider ")]


def figures_by_ylabel(drawn, start):
    return [figure for figure in drawn["figures"]
            if any(ax["ylabel"].startswith(start) for ax in figure["axes"])]


@pytest.mark.parametrize("ylabel, sweep", [("survival", "block"), ("people (median", "spread"),
                                           ("interface", "spread")])
def test_each_figure_names_every_position_of_its_sweep_once(drawn, ylabel, sweep):
    (figure,) = figures_by_ylabel(drawn, ylabel)
    assert named_positions(figure) == drawn[sweep]


def test_every_survival_curve_runs_from_one_at_the_start_to_the_end(drawn):
    (figure,) = figures_by_ylabel(drawn, "survival")
    assert {"group A", "group B", "censored at the end"} <= set(figure["legend"])
    assert len(figure["axes"]) == 2
    for ax in figure["axes"]:
        assert len(ax["lines"]) == len(drawn["block"]), "a curve a position, deaths or none"
        for first_x, first_y, last_x in ax["lines"]:
            assert (first_x, first_y, last_x) == (0, 1, drawn["end"])


def test_the_endings_figure_has_every_ending_at_every_position(drawn):
    (figure,) = figures_by_ylabel(drawn, "share of the")
    assert len(figure["legend"]) == drawn["endings"]
    assert figure["axes"][0]["bars"] == [len(drawn["block"])] * drawn["endings"]
