#pragma once

#include <QJsonObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where an interrupted sweep left its files of rows, for --resume: each
// file's TARGET.partial holds its header and then, run by run, a fixed
// number of lines per run, or for a long table any number (none too), each
// beginning with its run's design point and seed; the last lines may be
// cut short, and one file may be runs ahead of another. The sweep goes on
// after the runs that every file holds whole: of a long table, those before
// the last run it has lines of, as nothing says that run's lines are all
// there.
//
// A sweep interrupted as it ended may have put some files in place already
// (the sweep holds every run in each before it puts the first in place):
// such a file's partial file is gone, and the file stands whole with its
// own sidecar, which says it is of this sweep and what its bytes are. It
// is left as it is, and the others are put in place beside it; the partial
// sidecar the interruption may have left beside it is removed.

// What is wrong with a complete line of a file of rows, `line` counted
// from 0 below the header, for a message ("its seed should be 7"); empty
// where it may be the line the sweep writes there.
using LineFault =
    std::function<std::string(std::uint64_t line, std::string_view text)>;

struct RowsFile {
  std::string Option;             // for messages: "--csv"
  std::string Path;               // as given
  std::string Header;             // its first line, without the line's end
  std::uint64_t LinesPerRun = 1;  // >= 1
  LineFault Fault;
  // For a long table, what each line of run `run` (from 0) begins with;
  // LinesPerRun is then unused.
  std::function<std::string(std::uint64_t run)> RunStart;
};

struct ResumePoint {
  std::uint64_t Runs = 0;  // done in every file
  // Of each file, in the order given: the bytes of its header and those
  // runs' lines, the rest to be cut off; 0 where not even the header is
  // complete, which is then to be written again; nothing for one already
  // in place whole.
  std::vector<std::optional<std::uint64_t>> Bytes;
};

// Each file's bytes of run `run` (from 0), made again, in the order of the
// files.
using RunRemaker = std::function<std::vector<std::string>(std::uint64_t run)>;

// `runs` are the sweep's facts, as its sidecars give them, and `allRuns`
// how many runs it has. The last run that every file keeps is made again
// with `remade` and must be the bytes kept: it is the one a crash is
// likeliest to have left wrong, and an edited count passes any check of
// a line's form.
// Throws InputError when a file goes nowhere to continue (standard output,
// a device), has neither a partial file with its partial sidecar nor stands
// whole as this sweep's, or was written by another build or for other runs,
// when its header is not `Header`, when a complete line is past the last
// run or has a Fault, or the last run kept is not the one made again
// (naming the first such line), and when a file stands whole beside
// another that holds fewer runs. Locks each partial file before reading it
// (LockPartial), and throws OutputError when another process writes one.
// Once nothing is refused, removes the partial sidecar left beside each
// file that stands whole (RemoveLeftPartialSidecar), throwing OutputError
// where it cannot.
ResumePoint FindResumePoint(const std::vector<RowsFile>& files,
                            const QJsonObject& runs, std::uint64_t allRuns,
                            const RunRemaker& remade);
