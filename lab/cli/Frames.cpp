/*
 * Saves pictures of a land as numbered files in one folder, with a single sidecar beside them.
 * RequireApart belongs before the first frame, since it refuses a folder that already holds any.
 * Open must come before Add where there is a folder, because it sets the drawer and the facts that
 * Add uses. Add is then offered generations and picks those that are due.
 */
#include "Frames.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstdio>

#include "InputError.h"
#include "PictureLibrary.h"
#include "Sidecar.h"
#include "SidecarKeys.h"

namespace {

// Whether `name` is a frame's (frame-000000.png on) or frames.json.
bool IsFramesFile(const std::string& name) {
  const std::string prefix = "frame-";
  const std::string suffix = ".png";
  if (name == "frames.json") {
    return true;
  }
  // Needs at least one digit and nothing else between prefix and suffix: in "frame-12.png" the
  // first character that is no digit is at 8, just where ".png" starts.
  return name.size() > prefix.size() + suffix.size() &&
         name.rfind(prefix, 0) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) ==
             0 &&
         name.find_first_not_of("0123456789", prefix.size()) ==
             name.size() - suffix.size();
}

}  // namespace

void Frames::RequireApart(const OutputSet& outputs) const {
  if (folder_.empty()) {
    return;
  }
  const std::string folder = OutputIdentity(folder_);
  for (const auto& [option, path] : outputs.All()) {
    // The sidecar's path is tested too, since an output with a harmless name can still have a
    // sidecar that collides.
    for (const std::string& file : {path, SidecarPath(path)}) {
      const std::size_t slash = file.rfind('/');
      const std::string name =
          slash == std::string::npos ? file : file.substr(slash + 1);
      // The folder part of the path: "." for "a.png", "/" for "/a.png" and "out" for "out/a.png".
      const std::string in = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : file.substr(0, slash);
      if (IsFramesFile(name) && OutputIdentity(in) == folder) {
        throw InputError(option + ": '" + Echoed(file) +
                         "' is also one of the --frames outputs");
      }
    }
  }
  const QDir existing(QString::fromLocal8Bit(folder_.c_str()));
  // This pattern is wider than IsFramesFile: any text may follow "frame-", so "frame-old.png" also
  // makes the folder count as used.
  if (existing.exists() &&
      !existing.entryList({"frame-*.png", "frames.json"}, QDir::Files)
           .isEmpty()) {
    throw InputError("--frames: '" + Echoed(folder_) +
                     "' holds frames already; name a new or an empty folder");
  }
}

void Frames::Open(const QJsonObject& runs) {
  // Before the folder is made: a run that cannot draw its frames leaves none.
  if (!folder_.empty()) {
    drawer_ = &Pictures("--frames");
  }
  const QString folder = QString::fromLocal8Bit(folder_.c_str());
  // mkpath also succeeds for a folder that exists, so an empty one made beforehand can be used.
  if (!folder_.empty() &&
      (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())) {
    throw OutputError("--frames: cannot make the folder '" + Echoed(folder_) +
                      "'");
  }
  runs_ = runs;
  runs_[RunsKey::Every] = static_cast<double>(every_);
  runs_[RunsKey::WholeLand] = whole_;
}

void Frames::Add(const Land& land, std::int64_t generation) {
  // Counted from the start, not from 0: with start 100 and every 50, generation 100 is frame 0,
  // 120 is skipped and 150 is frame 1. The interval must not be 0.
  if (folder_.empty() || (generation - start_) % every_ != 0) {
    return;
  }
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "/frame-%06lld.png",
                static_cast<long long>((generation - start_) / every_));
  Output frame(folder_ + name.data(), "--frames");
  const auto part = whole_ ? PictureLibrary::LandPart::Cells
                           : PictureLibrary::LandPart::Shown;
  if (described_) {
    drawer_->SaveLandPng(land, part, frame);
    return;
  }
  const std::string sidecar = folder_ + "/frames.json";
  WriteSidecarAt(sidecar, "--frames", runs_);
  try {
    drawer_->SaveLandPng(land, part, frame);
  } catch (...) {
    // No frame stands beside it: the folder is as a new one.
    std::remove(sidecar.c_str());
    throw;
  }
  // Set only once the first frame is saved; after a failure the next call would write the sidecar
  // again.
  described_ = true;
}
