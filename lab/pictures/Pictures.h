#pragma once

#include <QImage>
#include <string>

#include "Land.h"
#include "LandLook.h"
#include "Output.h"

// The pixels of a cell's side in a picture of a land of `shape`: CellPixels,
// as in the window, while neither side is longer than LandSize; beyond, as
// many as keep the longer side within MostPictureSide pixels, and at least
// one (a land 200 wide has 5, one 1000 or more wide has 1).
inline constexpr int MostPictureSide = LandSize * CellPixels;
constexpr int PictureCellPixels(LandShape shape) {
  const int side = shape.Width > shape.Height ? shape.Width : shape.Height;
  if (side <= LandSize) {
    return CellPixels;
  }
  return MostPictureSide / side > 1 ? MostPictureSide / side : 1;
}

// The whole land, as LandLook.h says a land looks (PictureCellPixels a
// cell, in its state's colour). On the window's land, LandSize x LandSize,
// the part the window shows (ShownWidth x ShownHeight pixels from the top
// left) is outlined in the window's navy; other lands have no such part.
QImage LandPicture(const Land& land);
// The whole land as that, without the outline; and the part the window
// shows alone, of the window's land (of any other, the whole land).
QImage CellsPicture(const Land& land);
QImage ShownPicture(const Land& land);

// The format a picture's path asks for by its ending: "png", or "svg" where
// `svgToo`. Throws InputError naming the endings allowed.
std::string PictureFormat(const std::string& path, const std::string& option,
                          bool svgToo);

// A PNG picture into `output`, which is then committed.
void SavePng(const QImage& picture, Output& output);
