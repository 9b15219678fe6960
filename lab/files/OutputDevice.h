#pragma once

#include <QIODevice>

#include "Output.h"

// An Output seen as a write-only QIODevice, for Qt's image and SVG writers.
// A failed write is kept and thrown again by Check(), since those writers
// do not all report one.
class OutputDevice final : public QIODevice {
 public:
  explicit OutputDevice(Output& output);

  // Throws what a write failed with, if one did.
  void Check() const;

 protected:
  qint64 readData(char* data, qint64 size) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  Output& output_;
  std::exception_ptr failure_;
};
