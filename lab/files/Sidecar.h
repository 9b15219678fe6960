#pragma once

#include <sys/types.h>

#include <QJsonObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Facts.h"
#include "Output.h"

// Where an output came from, beside it: for a file FILE the lab writes
// FILE.json with the tool's version, the exact command line, the date, the
// option the file answers and what the runs were (`runs`, the command's
// own), so that any output can be traced and made again. Standard output,
// devices and FIFOs get none.

// The command line, as the process was started: RunLab records it first.
void RecordCommandLine(int argc, char** argv);

// The sidecar of the output for `option`, for Output::SetSidecar. Besides
// the above it says what the file holds: `file` has its `bytes`, its SHA-256
// `sha256` and, for the CSV outputs, its `rows` below the header.
// `facts` are the output's own, each a key of the sidecar (a picture's
// "generation").
Output::SidecarMaker Sidecar(const std::string& option, const QJsonObject& runs,
                             const QJsonObject& facts = {});

// The sidecar of a partial file, for Output::KeepWhenInterrupted: the same
// but for `file`, with "partial": true.
std::string PartialSidecar(const std::string& option, const QJsonObject& runs,
                           const QJsonObject& facts = {});

// `fact` as Qt's JSON, its numbers doubles as every sidecar has them.
QJsonValue JsonOf(const Fact& fact);

// What `file` holds, as a sidecar's `file` says it; throws InputError when it
// cannot be read. `csv` counts its rows.
QJsonObject FileFacts(const std::string& path, bool csv);

// What `bytes` read into memory are, as a sidecar's `file` says it (without
// rows).
QJsonObject FactsOf(std::string_view bytes);

// A sidecar at `sidecarPath` itself, for outputs that are many files.
void WriteSidecarAt(const std::string& sidecarPath, const std::string& option,
                    const QJsonObject& runs);

// A sidecar as it was written; throws InputError when it cannot be read.
QJsonObject ReadSidecar(const std::string& path);

// A file the lab wrote, read back beside its sidecar (at SidecarPath), each
// reading checked against what the sidecar says the file holds. A regular
// file is opened again by its name for every reading and closed after it,
// so that holding many costs no descriptors (merge joins thousands of
// shards); anything else (a FIFO, a pipe, a descriptor) cannot be read
// twice, and is read whole as it is opened, into an unnamed temporary that
// every reading then reads: one that all such inputs alive share, each
// after the last. Messages begin with `command` ("merge: ...").
class CheckedInput {
 public:
  // Throws InputError for a sidecar that is missing, unreadable or without
  // the file's facts, and for a file that cannot be read.
  CheckedInput(std::string command, std::string path);
  CheckedInput(const CheckedInput&) = delete;
  CheckedInput& operator=(const CheckedInput&) = delete;

  const std::string& Path() const { return path_; }
  const QJsonObject& Sidecar() const { return sidecar_; }

  // Hands `each` the file's bytes from its start, in order, until it returns
  // false or the file ends. A reading that has seen them all throws
  // InputError "COMMAND: 'PATH' is not the file its sidecar describes ..."
  // where they are not the bytes the sidecar describes, before it returns.
  // Once a reading has found them right, later readings do not hash them
  // again: they refuse the file, as above, where it is another one (device,
  // inode) or its size or times have changed since.
  void Read(const std::function<bool(std::string_view)>& each) const;
  // Reads it whole, only to check it.
  void Check() const;

 private:
  [[noreturn]] void Unreadable(int error) const;
  [[noreturn]] void NotDescribed() const;
  [[noreturn]] void Unkept(int error) const;
  // The regular file at the path, for one reading.
  int OpenRegular() const;
  // Which file `fd` is, and its size and times, which any write changes.
  std::string Stamp(int fd) const;

  std::string command_;
  std::string path_;
  QJsonObject sidecar_;
  struct Spool;
  // For what is not a regular file: the spool, and where in it its bytes
  // are.
  std::shared_ptr<Spool> spool_;
  off_t from_ = 0;
  off_t size_ = 0;
  // The stamp the bytes were found right at.
  mutable std::optional<std::string> checked_;
};
