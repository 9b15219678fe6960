#include "Bindings.h"
#include "Table.h"

namespace py = pybind11;

void BindTable(py::module_& module) {
  py::class_<Table>(module, "Table", "Rows as the lab writes them.")
      .def("rows", &Table::Rows)
      .def("names", &Table::Names)
      .def("arrays", &Table::Arrays)
      .def("csv", [](const Table& table) { return py::bytes(table.Csv()); });
}
