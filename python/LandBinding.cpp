#include <pybind11/numpy.h>

#include <optional>
#include <string>

#include "Bindings.h"
#include "Land.h"
#include "LandFile.h"
#include "LandLook.h"
#include "LandReading.h"
#include "Parameters.h"
#include "PlanSpec.h"
#include "RunBounds.h"
#include "RunPlan.h"

namespace py = pybind11;

namespace {

// The cells as a (width, height) array indexed [x, y]: the scan order, in
// which the land writes its cells straight into the array.
py::array_t<std::uint8_t> Cells(const RunState& state) {
  const Land& land = state.TheLand;
  py::array_t<std::uint8_t> cells({land.Width(), land.Height()});
  StoreCurrentCells(land, cells.mutable_data());
  return cells;
}

// A set-up as the lab's run makes it before its first generation: seed,
// pressed (the calendar second at which "Random People" was pressed), a and
// b ints, size a (width, height) pair, a_survives_with and b_dies_with
// ints, or None where not given.
RunState SetUp(const std::string& name, const py::object& seed,
               const py::object& pressed, const py::object& a,
               const py::object& b, const py::object& size,
               const py::object& aSurvivesWith, const py::object& bDiesWith) {
  Parameters parameters("name");
  return StartRun(parameters.Checked([&] {
    RunSpec wanted;
    wanted.Start.Setup = parameters.Setup(name);
    wanted.APercent = parameters.Maybe(a, PlanField::APercents);
    wanted.BPercent = parameters.Maybe(b, PlanField::BPercents);
    wanted.Seed = parameters.Maybe(seed, PlanField::Seed);
    wanted.Pressed = parameters.Maybe(pressed, PlanField::Pressed);
    if (!size.is_none()) {
      wanted.Size = parameters.Size(size, PlanField::Size);
    }
    wanted.ASurvivesWith =
        parameters.Maybe(aSurvivesWith, PlanField::ASurvivesWith);
    wanted.BDiesWith = parameters.Maybe(bDiesWith, PlanField::BDiesWith);
    wanted.Generations = 0;
    return RunPlanOf(wanted);
  }));
}

// A click on (x, y), as in the window: the cell's next state, empty, then
// group A, then group B, then empty again. ValueError, naming x or y, for
// a coordinate off the land.
void Click(RunState& state, const py::int_& x, const py::int_& y) {
  Land& land = state.TheLand;
  CycleCell(
      land, static_cast<int>(Parameters::InRange(x, "x", 0, land.Width() - 1)),
      static_cast<int>(Parameters::InRange(y, "y", 0, land.Height() - 1)));
}

// A land of the cells given, a (width, height) array (the package has
// checked its shape against the bounds), [x, y] each 0, 1 or 2, with the
// random source as the program starts, as a file without Tolvane's facts
// has it, and the window's rule.
RunState FromCells(const py::array_t<std::uint8_t, py::array::c_style>& cells,
                   const py::int_& generation, const py::int_& slider) {
  const auto side = [&](int axis) {
    return cells.ndim() == 2 && cells.shape(axis) <= MostSide
               ? static_cast<int>(cells.shape(axis))
               : 0;
  };
  const LandShape shape{.Width = side(0), .Height = side(1)};
  if (!WithinLandBounds(shape)) {
    throw InputError(
        "cells: expected an array of shape (width, height), each 3..4096");
  }
  RunState state{.TheLand = Land(shape)};
  const std::uint8_t* values = cells.data();
  for (int x = 0; x < shape.Width; ++x) {
    for (int y = 0; y < shape.Height; ++y) {
      const std::uint8_t value = values[(x * shape.Height) + y];
      if (value > static_cast<std::uint8_t>(CellState::GroupB)) {
        throw InputError("cells: [" + std::to_string(x) + ", " +
                         std::to_string(y) + "] is " + std::to_string(value) +
                         ": a cell is 0 (empty), 1 (group A) or 2 (group B)");
      }
      SetCell(state, x, y, static_cast<CellState>(value));
    }
  }
  state.Generation =
      Parameters::InRange(generation, "generation", 0, MostGenerations);
  SeedRandom(state.Random, 1);
  SetBirthThreshold(state.TheLand,
                    BirthThresholdAt(static_cast<int>(
                        Parameters::InRange(slider, "slider", 0, MostSlider))));
  return state;
}

}  // namespace

void BindLand(py::module_& module) {
  py::class_<RunState>(module, "State",
                       "A land with its random source and generation.")
      .def("copy", [](const RunState& state) { return state; })
      .def("array", &Cells)
      .def_property_readonly(
          "group_a",
          [](const RunState& state) { return state.TheLand.PopulationA; })
      .def_property_readonly(
          "group_b",
          [](const RunState& state) { return state.TheLand.PopulationB; })
      .def_property_readonly(
          "generation", [](const RunState& state) { return state.Generation; })
      .def_property_readonly("slider",
                             [](const RunState& state) {
                               return BirthChances -
                                      state.TheLand.BirthThreshold;
                             })
      .def_property_readonly("size",
                             [](const RunState& state) {
                               return py::make_tuple(state.TheLand.Width(),
                                                     state.TheLand.Height());
                             })
      .def_property_readonly("a_survives_with",
                             [](const RunState& state) {
                               return state.TheLand.Rule.ASurvivesWith;
                             })
      .def_property_readonly("b_dies_with", [](const RunState& state) {
        return state.TheLand.Rule.BDiesWith;
      });
  module.def("setup", &SetUp);
  module.def("click", &Click);
  module.def("from_cells", &FromCells);
  module.def("load", [](const std::string& path) {
    return LoadLandFile(path, "path");
  });
  // The file's bytes, in the format its ending names.
  module.def("land_bytes", [](const RunState& state, const std::string& path) {
    return py::bytes(LandFormatOf(path, "path").Write(state));
  });
  module.attr("land_size") = LandSize;
  module.attr("least_side") = LeastSide;
  module.attr("most_side") = MostSide;
  module.attr("most_seed") = MostSeed;
  module.def("picture_cell_pixels", [](int width, int height) {
    return PictureCellPixels(LandShape{width, height});
  });
  module.attr("cell_colours") =
      py::make_tuple(CellColours[0], CellColours[1], CellColours[2]);
}
