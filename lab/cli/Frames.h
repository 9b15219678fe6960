#pragma once

#include <QJsonObject>
#include <cstdint>
#include <string>

#include "Land.h"
#include "OutputSet.h"

// Numbered pictures of every `every`th generation from `start` in `folder`
// (made if missing), frame-000000.png on, for a video tool to play; one
// sidecar, frames.json, says how they were made. Without a folder there
// are none and every call does nothing.
class Frames {
 public:
  Frames(const std::string& folder, std::int64_t start, std::int64_t every,
         bool wholeLand)
      : folder_(folder), start_(start), every_(every), whole_(wholeLand) {}

  // Refuses an output, or its sidecar, that would be one of the frames or
  // frames.json, and a folder that holds frames already: a new set of frames
  // is never mixed with an old one.
  void RequireApart(const OutputSet& outputs) const;
  // Makes the folder; throws OutputError when it cannot.
  void Open() const;
  // The frame of `generation`, if one is due.
  void Add(const Land& land, std::int64_t generation) const;
  void WriteSidecar(QJsonObject runs) const;

 private:
  std::string folder_;
  std::int64_t start_;
  std::int64_t every_;
  bool whole_;
};
