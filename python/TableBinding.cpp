#include "Bindings.h"
#include "PlanFacts.h"
#include "SidecarKeys.h"
#include "Table.h"

namespace py = pybind11;

namespace {

// The sidecar's keys (SidecarKeys.h) by the names the package writes its
// sidecars with.
py::dict SidecarKeys() {
  py::dict keys;
  keys["tool"] = SidecarKey::Tool;
  keys["version"] = SidecarKey::Version;
  keys["call"] = SidecarKey::Call;
  keys["date"] = SidecarKey::Date;
  keys["output"] = SidecarKey::Output;
  keys["runs"] = SidecarKey::Runs;
  keys["file"] = SidecarKey::File;
  keys["generation"] = SidecarKey::Generation;
  keys["merged_from"] = RunsKey::MergedFrom;
  keys["bytes"] = FileKey::Bytes;
  keys["sha256"] = FileKey::Sha256;
  keys["rows"] = FileKey::Rows;
  keys["module_tool"] = ModuleTool;
  return keys;
}

// A land's facts as JSON text, for the sidecar of its file: those of a run
// of no generations from it, as the lab's run --land writes beside a land
// it saves at its start.
std::string LandRuns(const RunState& state) {
  RunPlan plan;
  plan.Start = state;
  plan.Slider = BirthChances - state.TheLand.BirthThreshold;
  return JsonText(RunFacts(plan, {}));
}

}  // namespace

void BindTable(py::module_& module) {
  py::class_<Table>(module, "Table", "Rows as the lab writes them.")
      .def("rows", &Table::Rows)
      .def("names", &Table::Names)
      .def("arrays", &Table::Arrays)
      .def("csv", [](const Table& table) { return py::bytes(table.Csv()); });
  module.attr("sidecar_keys") = SidecarKeys();
  module.def("land_runs", &LandRuns);
}
