#include "Resume.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>

#include "InputError.h"
#include "Output.h"
#include "Sidecar.h"
#include "SidecarKeys.h"

namespace {

std::string Named(const std::string& path) {
  std::string name = "'";
  name += Echoed(path);
  name += '\'';
  return name;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The first fact of `runs` that `saved` has otherwise, or else the first
// that `saved` has and `runs` not (a fact said only where it is not the
// window's, as the size), for saying what differs: "generations".
std::string FirstDifference(const QJsonObject& saved, const QJsonObject& runs) {
  for (auto fact = runs.begin(); fact != runs.end(); ++fact) {
    if (saved.value(fact.key()) != fact.value()) {
      return fact.key().toStdString();
    }
  }
  for (auto fact = saved.begin(); fact != saved.end(); ++fact) {
    if (!runs.contains(fact.key())) {
      return fact.key().toStdString();
    }
  }
  return "the facts";
}

void RequireSameSweep(const RowsFile& file, const std::string& partial,
                      const QJsonObject& runs) {
  const std::string sidecarPath = PartialSidecarPath(file.Path);
  const QJsonObject sidecar = ReadSidecar(sidecarPath);
  const std::string start = file.Option + ": " + Named(partial);
  if (!sidecar.value(SidecarKey::Partial).toBool()) {
    throw InputError(file.Option + ": " + Named(sidecarPath) +
                     " is not the sidecar of a partial file");
  }
  if (sidecar.value(SidecarKey::Version).toString() != TOLVANE_VERSION) {
    throw InputError(
        start + " was written by build " +
        sidecar.value(SidecarKey::Version).toString().toStdString() +
        ", this is " + TOLVANE_VERSION + ": only the same build continues it");
  }
  const QJsonObject saved = sidecar.value(SidecarKey::Runs).toObject();
  if (saved != runs) {
    throw InputError(start + " is of another sweep (its " +
                     FirstDifference(saved, runs) +
                     " differ): continue it with the arguments it was "
                     "started with");
  }
}

// A file whose partial file is gone has been put in place, if its sidecar
// says it is this sweep's whole output and its bytes are those the sidecar
// gives; anything else is no interrupted sweep's.
void RequireWhole(const RowsFile& file, const std::string& partial,
                  const QJsonObject& runs, std::uint64_t allRuns) {
  const std::string missing =
      file.Option + ": " + Named(partial) + " is missing";
  if (!Exists(file.Path)) {
    throw InputError(missing +
                     ": --resume continues the partial file an interrupted "
                     "sweep leaves");
  }
  const std::string sidecarPath = SidecarPath(file.Path);
  const std::string start = missing + ", and " + Named(file.Path) +
                            " is not this sweep's whole output: ";
  if (!Exists(sidecarPath)) {
    throw InputError(start + "its sidecar " + Named(sidecarPath) +
                     " is missing");
  }
  const CheckedInput input(file.Option, file.Path);
  const QJsonObject& sidecar = input.Sidecar();
  if (sidecar.value(SidecarKey::Partial).toBool() ||
      sidecar.value(SidecarKey::Output).toString().toStdString() !=
          file.Option) {
    throw InputError(start + "its sidecar is not that of a " + file.Option +
                     " output");
  }
  if (sidecar.value(SidecarKey::Version).toString() != TOLVANE_VERSION) {
    throw InputError(
        start + "it was written by build " +
        sidecar.value(SidecarKey::Version).toString().toStdString() +
        ", this is " + TOLVANE_VERSION);
  }
  const QJsonObject saved = sidecar.value(SidecarKey::Runs).toObject();
  if (saved != runs) {
    throw InputError(start + "it is of another sweep (its " +
                     FirstDifference(saved, runs) + " differ)");
  }
  input.Check();
  // A long table's lines are not counted by its runs.
  if (!file.RunStart &&
      sidecar.value(SidecarKey::File)
              .toObject()
              .value(FileKey::Rows)
              .toDouble() != static_cast<double>(allRuns * file.LinesPerRun)) {
    throw InputError(start + "it does not hold every run");
  }
}

// Far longer than any row a sweep writes: a longer line is no row, and is
// not kept in memory whole.
constexpr std::size_t MostLineBytes = 4096;

// Why complete line `line` (from 0, below the header) is not one this
// sweep writes there; empty where it may be.
std::string LineFaultOf(const RowsFile& file, std::uint64_t line,
                        const std::string& text, bool tooLong,
                        std::uint64_t allRuns) {
  if (!file.RunStart && line / file.LinesPerRun >= allRuns) {
    return "it is past the sweep's last run";
  }
  if (tooLong) {
    return "it is longer than any row";
  }
  if (text.find('\0') != std::string::npos) {
    return "it holds NUL bytes";
  }
  return file.Fault ? file.Fault(line, text) : std::string();
}

// The byte offsets at which each run's lines end, the header's first, and
// into `complete` where the complete lines end. Every complete line is
// checked; a last line cut short is not counted.
std::vector<std::uint64_t> RunEnds(const RowsFile& file,
                                   const std::string& partial,
                                   std::uint64_t allRuns,
                                   std::uint64_t& complete) {
  std::ifstream in(partial, std::ios::binary);
  if (!in) {
    throw InputError(file.Option + ": cannot read " + Named(partial));
  }
  std::string header;
  // Ended before even the header was written out: nothing is done.
  if (!std::getline(in, header) || in.eof()) {
    complete = 0;
    return {0};
  }
  if (header != file.Header) {
    throw InputError(file.Option + ": " + Named(partial) +
                     " does not begin with this sweep's header");
  }
  std::vector<std::uint64_t> ends{header.size() + 1};
  std::uint64_t offset = ends.front();  // of the chunk
  std::uint64_t lineStart = offset;
  std::uint64_t lines = 0;
  // Of a long table: the run of the lines read last, and what its lines
  // begin with.
  std::uint64_t run = 0;
  std::string runStart = file.RunStart ? file.RunStart(0) : std::string();
  std::string line;
  bool tooLong = false;
  std::string chunk(std::size_t{1} << 16, '\0');
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
         in.gcount() > 0) {
    const auto size = static_cast<std::size_t>(in.gcount());
    std::size_t begin = 0;
    while (begin < size) {
      const void* found = std::memchr(chunk.data() + begin, '\n', size - begin);
      const std::size_t end =
          found == nullptr
              ? size
              : static_cast<std::size_t>(static_cast<const char*>(found) -
                                         chunk.data());
      if (line.size() + (end - begin) > MostLineBytes) {
        tooLong = true;
      } else {
        line.append(chunk, begin, end - begin);
      }
      if (found == nullptr) {
        break;
      }
      const std::string fault =
          LineFaultOf(file, lines, line, tooLong, allRuns);
      if (!fault.empty()) {
        throw InputError(file.Option + ": " + Named(partial) + " line " +
                         std::to_string(lines + 2) +
                         " is not this sweep's: " + fault);
      }
      if (file.RunStart) {
        // The runs before this line's are whole, those without lines too.
        while (!std::string_view(line).starts_with(runStart)) {
          if (++run == allRuns) {
            throw InputError(file.Option + ": " + Named(partial) + " line " +
                             std::to_string(lines + 2) +
                             " is not this sweep's: it is of no run after "
                             "those before it");
          }
          ends.push_back(lineStart);
          runStart = file.RunStart(run);
        }
        ++lines;
      } else if (++lines % file.LinesPerRun == 0) {
        ends.push_back(offset + end + 1);
      }
      lineStart = offset + end + 1;
      line.clear();
      tooLong = false;
      begin = end + 1;
    }
    offset += size;
  }
  if (in.bad()) {
    throw InputError(file.Option + ": cannot read " + Named(partial));
  }
  complete = lineStart;
  return ends;
}

// Throws InputError, naming its first line that differs, when the bytes
// from `from` to `to` of `partial`, the lines of run `run`, are not
// `remade`.
void RequireRemade(const RowsFile& file, const std::string& partial,
                   std::uint64_t run, std::uint64_t from, std::uint64_t to,
                   const std::string& remade) {
  std::ifstream in(partial, std::ios::binary);
  std::string kept(to - from, '\0');
  if (!in.seekg(static_cast<std::streamoff>(from)) ||
      !in.read(kept.data(), static_cast<std::streamsize>(kept.size()))) {
    throw InputError(file.Option + ": cannot read " + Named(partial));
  }
  if (kept == remade) {
    return;
  }
  const auto differs =
      std::mismatch(kept.begin(), kept.end(), remade.begin(), remade.end())
          .first;
  const auto line =
      static_cast<std::uint64_t>(std::count(kept.begin(), differs, '\n'));
  throw InputError(file.Option + ": " + Named(partial) + " line " +
                   std::to_string(run * file.LinesPerRun + line + 2) +
                   " is not this sweep's: its run, made again, has another "
                   "line there");
}

}  // namespace

ResumePoint FindResumePoint(const std::vector<RowsFile>& files,
                            const QJsonObject& runs, std::uint64_t allRuns,
                            const RunRemaker& remade) {
  // Of each file, nothing where it stands whole.
  std::vector<std::optional<std::vector<std::uint64_t>>> ends;
  std::vector<std::uint64_t> completes(files.size(), 0);
  for (const RowsFile& file : files) {
    if (WrittenDirectly(file.Path)) {
      throw InputError(
          "--resume continues the files an interrupted sweep "
          "left: " +
          file.Option + " " + OutputName(file.Path) +
          " is written directly, and kept nothing");
    }
    // Before it is read: a sweep or resume that still writes it is refused
    // here, not after its rows have been read half-written.
    LockPartial(file.Path, file.Option);
    const std::string partial = PartialPath(file.Path);
    if (!Exists(partial)) {
      RequireWhole(file, partial, runs, allRuns);
      ends.emplace_back();
      continue;
    }
    RequireSameSweep(file, partial, runs);
    std::uint64_t& complete = completes[ends.size()];
    ends.emplace_back(RunEnds(file, partial, allRuns, complete));
  }
  // A file stands whole only once every file held every run (the sweep
  // settles them all before it puts one in place): a long table's last run
  // is then whole too, and the runs after it have no lines.
  if (std::any_of(ends.begin(), ends.end(),
                  [](const auto& file) { return !file.has_value(); })) {
    for (std::size_t at = 0; at < files.size(); ++at) {
      if (files[at].RunStart && ends[at]) {
        ends[at]->resize(allRuns + 1, completes[at]);
      }
    }
  }
  ResumePoint point{.Runs = allRuns};
  for (const auto& file : ends) {
    if (file) {
      point.Runs = std::min<std::uint64_t>(point.Runs, file->size() - 1);
    }
  }
  const bool partly =
      std::any_of(ends.begin(), ends.end(),
                  [](const auto& file) { return file.has_value(); });
  if (partly && point.Runs > 0) {
    const std::uint64_t last = point.Runs - 1;
    const std::vector<std::string> lines = remade(last);
    for (std::size_t at = 0; at < files.size(); ++at) {
      if (ends[at]) {
        RequireRemade(files[at], PartialPath(files[at].Path), last,
                      (*ends[at])[last], (*ends[at])[point.Runs], lines[at]);
      }
    }
  }
  for (std::size_t at = 0; at < files.size(); ++at) {
    if (ends[at]) {
      point.Bytes.emplace_back((*ends[at])[point.Runs]);
      continue;
    }
    // The sweep puts a file in place only once every file holds every run.
    if (point.Runs < allRuns) {
      throw InputError(files[at].Option + ": " + Named(files[at].Path) +
                       " is in place whole, but the other files hold " +
                       std::to_string(point.Runs) + " of the sweep's " +
                       std::to_string(allRuns) +
                       " runs: a sweep puts its files in place once each "
                       "holds every run");
    }
    point.Bytes.emplace_back();
  }
  // Only once the resume is sure to go on: one refused changes nothing.
  for (std::size_t at = 0; at < files.size(); ++at) {
    if (!ends[at]) {
      RemoveLeftPartialSidecar(files[at].Path, files[at].Option);
    }
  }
  return point;
}
