#include "Resume.h"

#include <QJsonDocument>
#include <algorithm>
#include <fstream>

#include "InputError.h"
#include "Output.h"
#include "Sidecar.h"

namespace {

std::string Named(const std::string& path) {
  std::string name = "'";
  name += Echoed(path);
  name += '\'';
  return name;
}

// The first fact of `runs` that `saved` has otherwise, for saying what
// differs: "generations".
std::string FirstDifference(const QJsonObject& saved, const QJsonObject& runs) {
  for (auto fact = runs.begin(); fact != runs.end(); ++fact) {
    if (saved.value(fact.key()) != fact.value()) {
      return fact.key().toStdString();
    }
  }
  return "the facts";
}

void RequireSameSweep(const RowsFile& file, const std::string& partial,
                      const QJsonObject& runs) {
  const QJsonObject sidecar = ReadSidecar(partial + ".json");
  const std::string start = file.Option + ": " + Named(partial);
  if (!sidecar.value("partial").toBool()) {
    throw InputError(start + ".json is not the sidecar of a partial file");
  }
  if (sidecar.value("version").toString() != TOLVANE_VERSION) {
    throw InputError(start + " was written by build " +
                     sidecar.value("version").toString().toStdString() +
                     ", this is " + TOLVANE_VERSION +
                     ": only the same build continues it");
  }
  const QJsonObject saved = sidecar.value("runs").toObject();
  if (saved != runs) {
    throw InputError(start + " is of another sweep (its " +
                     FirstDifference(saved, runs) +
                     " differ): continue it with the arguments it was "
                     "started with");
  }
}

// The byte offsets at which each run's lines end, the header's first.
std::vector<std::uint64_t> RunEnds(const RowsFile& file,
                                   const std::string& partial) {
  std::ifstream in(partial, std::ios::binary);
  if (!in) {
    throw InputError(file.Option + ": cannot read " + Named(partial));
  }
  std::string header;
  // Ended before even the header was written out: nothing is done.
  if (!std::getline(in, header) || in.eof()) {
    return {0};
  }
  if (header != file.Header) {
    throw InputError(file.Option + ": " + Named(partial) +
                     " does not begin with this sweep's header");
  }
  std::vector<std::uint64_t> ends{header.size() + 1};
  std::uint64_t offset = ends.front();
  std::uint64_t lines = 0;
  std::string chunk(std::size_t{1} << 16, '\0');
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
         in.gcount() > 0) {
    const auto size = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < size; ++i) {
      if (chunk[i] == '\n' && ++lines % file.LinesPerRun == 0) {
        ends.push_back(offset + i + 1);
      }
    }
    offset += size;
  }
  if (in.bad()) {
    throw InputError(file.Option + ": cannot read " + Named(partial));
  }
  return ends;
}

}  // namespace

ResumePoint FindResumePoint(const std::vector<RowsFile>& files,
                            const QJsonObject& runs) {
  std::vector<std::vector<std::uint64_t>> ends;
  for (const RowsFile& file : files) {
    if (WrittenDirectly(file.Path)) {
      throw InputError(
          "--resume continues the files an interrupted sweep "
          "left: " +
          file.Option + " " + OutputName(file.Path) +
          " is written directly, and kept nothing");
    }
    const std::string partial = PartialPath(file.Path);
    if (!std::ifstream(partial)) {
      throw InputError(file.Option + ": " + Named(partial) +
                       " is missing: --resume continues the partial file "
                       "an interrupted sweep leaves");
    }
    RequireSameSweep(file, partial, runs);
    ends.push_back(RunEnds(file, partial));
  }
  ResumePoint point;
  point.Runs = ends.empty() ? 0 : ends.front().size() - 1;
  for (const std::vector<std::uint64_t>& file : ends) {
    point.Runs = std::min<std::uint64_t>(point.Runs, file.size() - 1);
  }
  for (const std::vector<std::uint64_t>& file : ends) {
    point.Bytes.push_back(file[point.Runs]);
  }
  return point;
}
