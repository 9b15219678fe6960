#pragma once

// A land's size, fixed when the land is made: Width columns (x) by Height
// rows (y), a torus either way.

// The window's land, LandSize x LandSize, and every land's unless it is
// made with another shape.
inline constexpr int LandSize = 100;

// The bounds of either side. Three cells is the least at which a cell's
// eight neighbours are eight other cells, none counted twice.
inline constexpr int LeastLandSide = 3;
inline constexpr int MostLandSide = 4096;

struct LandShape {
  int Width = LandSize;
  int Height = LandSize;

  friend bool operator==(const LandShape&, const LandShape&) = default;
};

// Whether both sides are within LeastLandSide..MostLandSide.
constexpr bool WithinLandBounds(LandShape shape) {
  const auto within = [](int side) {
    return side >= LeastLandSide && side <= MostLandSide;
  };
  return within(shape.Width) && within(shape.Height);
}

// The cells of a land of `shape`: at most 4096 * 4096, which an int holds.
constexpr int CellsOf(LandShape shape) { return shape.Width * shape.Height; }
