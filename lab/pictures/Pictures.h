#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "Land.h"
#include "LandLook.h"
#include "Output.h"

// The whole land, as LandLook.h says a land looks (PictureCellPixels a
// cell, in its state's colour). On the window's land, LandSize x LandSize,
// the part the window shows (ShownWidth x ShownHeight pixels from the top
// left) is outlined in the window's navy; other lands have no such part.
QImage LandPicture(const Land& land);
// The whole land as that, without the outline; and the part the window
// shows alone, of the window's land (of any other, the whole land).
QImage CellsPicture(const Land& land);
QImage ShownPicture(const Land& land);

// A PNG picture into `output`, which is then committed.
void SavePng(const QImage& picture, Output& output);
