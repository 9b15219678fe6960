#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "Land.h"
#include "Sweep.h"

struct GenerationRow;

// The whole land, 10 pixels a cell, in the window's colours (empty grey,
// group A red, group B yellow), with the part the window shows (465 x 401
// pixels from the top left) outlined in the window's navy.
QImage LandPicture(const Land& land);

// Charts, rendered without a display; PNG, or SVG when the path ends in
// ".svg". False when the file could not be written (nothing is left).
// Needs a QApplication.
bool SavePopulationPlot(const std::vector<GenerationRow>& rows,
                        const QString& path);
bool SaveSweepPlot(const std::vector<SweepRow>& rows, const QString& path);

// A PNG file, whole or not at all.
bool SavePng(const QImage& picture, const QString& path);
