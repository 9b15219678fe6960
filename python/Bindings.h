#pragma once

#include <pybind11/pybind11.h>

// The module's parts, each declared on it by its own file.
void BindTable(pybind11::module_& module);
void BindLand(pybind11::module_& module);
void BindRun(pybind11::module_& module);
void BindSweep(pybind11::module_& module);
