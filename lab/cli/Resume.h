#pragma once

#include <QJsonObject>
#include <cstdint>
#include <string>
#include <vector>

// Where an interrupted sweep left its files of rows, for --resume: each
// file's TARGET.partial holds its header and then, run by run, a fixed
// number of lines per run; the last lines may be cut short, and one file
// may be runs ahead of another. The sweep goes on after the runs that
// every file holds whole.

struct RowsFile {
  std::string Option;             // for messages: "--csv"
  std::string Path;               // as given
  std::string Header;             // its first line, without the line's end
  std::uint64_t LinesPerRun = 1;  // >= 1
};

struct ResumePoint {
  std::uint64_t Runs = 0;  // done in every file
  // Of each file, in the order given: the bytes of its header and those
  // runs' lines, the rest to be cut off; 0 where not even the header is
  // complete, which is then to be written again.
  std::vector<std::uint64_t> Bytes;
};

// Throws InputError when a file goes nowhere to continue (standard output,
// a device), has no partial file or partial sidecar, or was written by
// another build or for other runs than `runs` (the sweep's, as its
// sidecars give them), or when its header is not `Header`.
ResumePoint FindResumePoint(const std::vector<RowsFile>& files,
                            const QJsonObject& runs);
