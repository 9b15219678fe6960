#pragma once

#include <pybind11/pybind11.h>

#include <string>

// A set-up's name as given: no name is no set-up, where the lab's
// reading takes it for the default.
std::string SetupNamed(const std::string& name);

// The module's parts, each declared on it by its own file.
void BindTable(pybind11::module_& module);
void BindLand(pybind11::module_& module);
void BindRun(pybind11::module_& module);
void BindSweep(pybind11::module_& module);
