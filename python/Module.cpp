#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "InputError.h"
#include "Interruption.h"
#include "LandFile.h"
#include "Parameters.h"

namespace py = pybind11;

// The engine under the tolvane package, which gives it its Python face:
// arguments' types checked, docstrings, tables.
PYBIND11_MODULE(_tolvane, module) {
  // Bad input is a ValueError (a plan the engine refuses said in Python's
  // words); a land file that cannot be read is the system's error.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): pybind11's type
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) {
        std::rethrow_exception(thrown);
      }
    } catch (const LandUnreadable& error) {
      // The path as Python names files, whatever its bytes; the message
      // may end inside a character, where it was shortened.
      const std::string message = error.what();
      const py::object raised =
          py::reinterpret_steal<py::object>(PyObject_CallFunction(
              PyExc_OSError, "iNN", error.Error,
              PyUnicode_DecodeUTF8(message.data(),
                                   static_cast<Py_ssize_t>(message.size()),
                                   "replace"),
              PyUnicode_DecodeFSDefault(error.Path.c_str())));
      if (!raised) {
        return;  // the error of making it is set
      }
      PyErr_SetObject(PyExc_OSError, raised.ptr());
    } catch (const PlanError& error) {
      PyErr_SetString(PyExc_ValueError, SaidOfSweep(error).c_str());
    } catch (const InputError& error) {
      PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const InterpreterExit& error) {
      PyErr_SetString(PyExc_SystemExit, error.what());
    }
  });
  py::module_::import("atexit").attr("register")(
      py::cpp_function(&Interruption::StopAll));
  module.attr("version") = TOLVANE_VERSION;
  BindTable(module);
  BindLand(module);
  BindRun(module);
  BindSweep(module);
}
