"""The build behind pyproject.toml: CMake makes the extension tolvane._tolvane.

CMake is configured with the programs off (TOLVANE_PROGRAMS=OFF), so only
the engine and the binding compile and Qt is not looked for; the package's
Python files are setuptools' own. The version is the build id a configure
of these sources takes, the one tolvane-lab --version says.

Taken from the environment: CMAKE_BUILD_PARALLEL_LEVEL (default: every
core), CMAKE_CXX_COMPILER_LAUNCHER (default: ccache where it is installed).
"""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCES = pathlib.Path(__file__).resolve().parent


def build_identity():
    script = SOURCES / "cmake" / "PrintBuildIdentity.cmake"
    return subprocess.run(["cmake", "-P", str(script)], check=True,
                          capture_output=True, text=True).stdout.strip()


def pybind11_options():
    # With build isolation pybind11 is a Python package, whose CMake files
    # CMake does not search; Debian's pybind11-dev puts them where it does.
    try:
        import pybind11
    except ImportError:
        return []
    return [f"-Dpybind11_DIR={pybind11.get_cmake_dir()}"]


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCES), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DTOLVANE_PROGRAMS=OFF", "-DTOLVANE_PYTHON=ON",
            "-DTOLVANE_TESTS=OFF", "-DTOLVANE_BENCHMARKS=OFF", "-DTOLVANE_WERROR=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
        ] + pybind11_options()
        if "CMAKE_CXX_COMPILER_LAUNCHER" not in os.environ and shutil.which("ccache"):
            configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "tolvane_python",
                        "--parallel", jobs], check=True)
        made = next((build / "python" / "tolvane").glob("_tolvane*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(made, target)


setup(
    version=build_identity(),
    ext_modules=[Extension("tolvane._tolvane", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
