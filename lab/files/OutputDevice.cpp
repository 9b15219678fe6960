/*
 * Passes each block Qt writes on to the Output and turns an exception into -1, so that none
 * crosses Qt's code; after the first failure nothing more reaches the Output.
 */
#include "OutputDevice.h"

#include <string_view>

OutputDevice::OutputDevice(Output& output) : output_(output) {
  open(QIODevice::WriteOnly);
}

void OutputDevice::Check() const {
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

qint64 OutputDevice::readData(char* /*data*/, qint64 /*size*/) { return -1; }

qint64 OutputDevice::writeData(const char* data, qint64 size) {
  if (failure_) {
    return -1;
  }
  try {
    output_.Write(std::string_view(data, static_cast<std::size_t>(size)));
  } catch (...) {
    failure_ = std::current_exception();
    return -1;
  }
  return size;
}
