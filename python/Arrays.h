#pragma once

#include <pybind11/numpy.h>

#include <cstdint>
#include <vector>

#include "LandShape.h"

// Lands of `shape` kept while a run or sweep goes, handed to Python as a
// (k, width, height) array without a copy: the array owns the bytes.
inline pybind11::array_t<std::uint8_t> LandsArray(
    std::vector<std::uint8_t>&& lands, LandShape shape) {
  auto* owned = new std::vector<std::uint8_t>(std::move(lands));
  const pybind11::capsule owner(owned, [](void* bytes) {
    delete static_cast<std::vector<std::uint8_t>*>(bytes);
  });
  const auto count =
      static_cast<pybind11::ssize_t>(owned->size() / CellsOf(shape));
  return pybind11::array_t<std::uint8_t>(
      {count, pybind11::ssize_t{shape.Width}, pybind11::ssize_t{shape.Height}},
      owned->data(), owner);
}
