#include <optional>

#include "Arrays.h"
#include "Bindings.h"
#include "Interruption.h"
#include "PlanText.h"
#include "Replay.h"
#include "RunBounds.h"
#include "Table.h"

namespace py = pybind11;

namespace {

// The run from `start` as the lab's run makes it from a saved land: its
// rows, the lands every `landsEvery` generations from the first (none for
// empty text) and the state at its end. The run computes without the GIL.
py::tuple Run(const RunState& start, const std::string& slider,
              const std::string& generations, const std::string& measures,
              const std::string& landsEvery) {
  RunText text;
  text.Start.Given = start;
  text.Slider = slider;
  text.Generations = generations;
  const RunPlan plan = ParseRun(text);
  const MeasureSet asked = ParseMeasures(measures);
  const std::int64_t every = landsEvery.empty() ? 0 : ParseEvery(landsEvery);
  const std::int64_t first = FirstGeneration(plan);
  const std::int64_t last = first + plan.Generations;

  auto rows = std::make_shared<std::vector<GenerationRow>>();
  std::vector<std::uint8_t> lands;
  std::optional<RunState> end;
  {
    Interruption interruption;
    ReplayRun(
        plan,
        [&](const RunState& run, const GenerationRow& row) {
          rows->push_back(row);
          if (every > 0 && (row.Generation - first) % every == 0) {
            lands.insert(lands.end(), run.TheLand.Current.begin(),
                         run.TheLand.Current.end());
          }
          if (row.Generation == last) {
            end = run;
          }
          interruption.Check();
        },
        asked);
  }
  Table table;
  table.Add<GenerationRow>(RowColumns(asked), rows);
  return py::make_tuple(
      std::move(table),
      every > 0 ? py::object(LandsArray(std::move(lands))) : py::none(),
      std::move(*end));
}

}  // namespace

void BindRun(py::module_& module) { module.def("run", &Run); }
