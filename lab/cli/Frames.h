#pragma once

#include <QJsonObject>
#include <cstdint>
#include <string>

#include "Land.h"
#include "OutputSet.h"
#include "PictureLibrary.h"

// Numbered pictures of every `every`th generation from `start` in `folder`
// (made if missing), frame-000000.png on, for a video tool to play; one
// sidecar, frames.json, says how they were made. It is written just before
// the first frame is committed (and removed again if that one fails), so
// that frames left by a run that failed or was interrupted part-way have it
// as every committed output has its sidecar. Without a folder there are
// none and every call does nothing.
class Frames {
 public:
  Frames(const std::string& folder, std::int64_t start, std::int64_t every,
         bool wholeLand)
      : folder_(folder), start_(start), every_(every), whole_(wholeLand) {}

  // Refuses an output, or its sidecar, that would be one of the frames or
  // frames.json, and a folder that holds frames already: a new set of frames
  // is never mixed with an old one.
  void RequireApart(const OutputSet& outputs) const;
  // Makes the folder and loads the picture library; throws OutputError
  // when it cannot make the folder, InputError when the library is missing.
  // `runs` are what frames.json says the runs were.
  void Open(const QJsonObject& runs);
  // The frame of `generation`, if one is due.
  void Add(const Land& land, std::int64_t generation);

 private:
  std::string folder_;
  std::int64_t start_;
  std::int64_t every_;
  bool whole_;
  QJsonObject runs_;
  PictureLibrary* drawer_ = nullptr;  // where there is a folder
  bool described_ = false;            // frames.json is written
};
