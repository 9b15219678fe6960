#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where one of the lab's outputs goes, named by a path taken as bytes ("-"
// for standard output).
//
// A regular file, or a path where nothing is yet, is written whole or not at
// all: into a temporary beside it, which replaces the target only after
// every write, the flush and the close have succeeded. The new file keeps
// the old one's mode (or the umask's, for a new file), and a symbolic link
// is followed: its target is the file replaced, and its sidecar stands
// beside that target (SidecarPath). A temporary that is not committed is
// removed, also when SIGINT, SIGTERM or SIGHUP ends the program.
//
// A file and its sidecar are put in place together under an exclusive
// flock on their folder, taken by every lab process for that moment only
// (a lock file would be left behind by a program killed): two processes
// writing one output leave the file of one of them beside its own sidecar.
// Where the file system locks no folders (NFS), they go unlocked.
//
// A file that grows by rows over a long time is written instead as
// Growth::Partial: into TARGET.partial beside the target, which holds the
// complete lines written so far (at most a quarter of a second behind) and
// has a sidecar of its own, TARGET.partial.json, that says it is partial.
// The partial file is under an exclusive flock from the moment it has its
// name until it is put in place or the program ends, so that no other
// process (a new sweep, a --resume) takes it over while it is written;
// such a one is refused, with the pid of the writer. Where the file system
// has no flock (Lustre mounted without it, NFS without its lock daemon),
// partial files go unlocked, as folders do. A partial file is given its
// name, and put in place with its sidecar removed, under the folder's lock,
// so that a sweep starting on the same target never has its own partial
// sidecar removed by one that ends. Until its sidecar is
// written, a signal removes it as it does a temporary. Committing puts it
// in place as above; once KeepWhenInterrupted has been called, a program
// ended before that (by a signal, a time limit or an error) leaves both,
// for the command to continue from, and a partial file continued is left
// whatever ends the program.
//
// Anything else is written directly and never replaced, and gets no
// sidecar: standard output, a device such as /dev/null, a FIFO, and a path
// that names an open descriptor (/dev/stdout, /dev/fd/N, a process
// substitution), whatever that descriptor is open on. Every write is checked
// there too.
//
// A failed write throws OutputError, whose message names the path and the
// reason; a reader that went away (a broken pipe) throws BrokenPipe.
enum class Growth { Whole, Partial };

class Output {
 public:
  // Opens `path` for `option` (for messages). Throws OutputError when it
  // cannot be written (a missing folder, a folder, no permission), and, as
  // Growth::Partial, when TARGET.partial is there already (left from an
  // interrupted sweep, or being written by another process). With
  // `resumeAt`, a partial output continues TARGET.partial after its first
  // that many bytes instead, taking over this process's LockPartial; it is
  // refused when another process writes it.
  Output(const std::string& path, const std::string& option,
         Growth growth = Growth::Whole,
         std::optional<std::uint64_t> resumeAt = std::nullopt);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Buffered; where the output is written directly (read as it comes),
  // what is buffered goes out once it has waited a quarter of a second.
  void Write(std::string_view bytes);
  // Writes out, where the output is written directly, whatever is waiting:
  // for a writer that has nothing to write for a while.
  void FlushWaiting();
  // Whether it goes to a file that is replaced whole (not written directly).
  bool IsFile() const { return !direct_; }
  // Makes the text of this file's sidecar, PATH.json, from the file as
  // written (its path, before it is put in place).
  using SidecarMaker = std::function<std::string(const std::string& written)>;
  // The sidecar is written as the file is committed, at SidecarPath(path):
  // once the file's bytes are safe and before it is put in place, with any
  // older sidecar removed first and under the folder's lock, so that no
  // file stands beside a sidecar that is not its own. Nothing where the
  // output is written directly. Throws OutputError where the sidecar's
  // name would be longer than its folder allows.
  void SetSidecar(SidecarMaker maker);
  // A partial output is left when the program ends uncommitted from now
  // on, with `sidecar` as the text of TARGET.partial.json, written now.
  // Nothing where the output is written directly.
  void KeepWhenInterrupted(const std::string& sidecar);
  // Writes out everything buffered and, for a regular file, makes it safe
  // on disk: what may fail for want of space fails here, so that outputs
  // settled together are committed together or not at all.
  void Settle();
  // Settles, closes and, for a regular file, writes its sidecar and puts it
  // in place (and removes a partial one's own sidecar).
  void Commit();

 private:
  void OpenTemporary(Growth growth, std::optional<std::uint64_t> resumeAt);
  void Flush();
  // Writes what is buffered up to its last line's end.
  void FlushLines();
  void WriteAll(const char* data, std::size_t size);
  [[noreturn]] void Fail(int error, const std::string& doing);

  std::string option_;
  std::string path_;    // as given
  std::string target_;  // the file replaced, links followed
  std::string temporary_;
  int fd_ = -1;
  bool direct_ = false;
  bool partial_ = false;
  bool keep_ = false;
  bool committed_ = false;
  std::string buffer_;
  std::chrono::steady_clock::time_point flushed_ =
      std::chrono::steady_clock::now();
  SidecarMaker sidecar_;
};

// A path as messages name it: "standard output" for "-", else quoted.
std::string OutputName(const std::string& path);

// One line of text, ended.
void WriteLine(Output& output, const std::string& line);

struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct BrokenPipe : std::runtime_error {
  BrokenPipe() : std::runtime_error("broken pipe") {}
};

// Removes uncommitted temporaries on SIGINT, SIGTERM and SIGHUP before the
// signal ends the program as it would have; and ignores SIGXFSZ and SIGPIPE,
// so that a file-size limit or a reader that went away fails a write instead
// of killing the program with its temporaries left. A standard descriptor
// that is closed is held by one that cannot be written. Call it first.
void GuardOutputs();

// The file a partial output at `path` is written in: TARGET.partial.
std::string PartialPath(const std::string& path);
// Where the sidecar of the file at `path` stands: beside the file itself,
// TARGET.json, links followed, so that a link and its target share one.
std::string SidecarPath(const std::string& path);
// Where the sidecar of the partial file of `path` stands:
// TARGET.partial.json.
std::string PartialSidecarPath(const std::string& path);

// Locks the partial file of `path` (PartialPath) for this process, as the
// sweep that writes it holds it, so that it can be read and then continued
// with no other process between: --resume calls it for each file before it
// reads it. Throws OutputError, for `option`, when another process holds it
// ("'a.csv.partial' is being written by another process (pid N)"), and
// when the partial file is there but cannot be opened for reading and
// writing ("cannot lock 'a.csv.partial': Permission denied"); nothing when
// there is no partial file. The lock is held until an Output with
// `resumeAt` continues that file, or the program ends.
void LockPartial(const std::string& path, const std::string& option);

// Removes the partial sidecar that an interruption as the file of `path`
// was put in place may leave beside it, where no partial file stands:
// under the folder's lock, so that a sweep that starts on the file
// meanwhile keeps its own. Throws OutputError, for `option`, when it
// cannot.
void RemoveLeftPartialSidecar(const std::string& path,
                              const std::string& option);

// Whether `path` is written directly, not replaced whole (see Output).
bool WrittenDirectly(const std::string& path);
// Whether `path` names a character device itself, as /dev/null does, rather
// than a descriptor (standard output, /dev/fd/N) that may be open on one.
bool NamesADevice(const std::string& path);

// The file a path names once links are followed: device and inode for one
// that exists, else the resolved path. Two outputs with the same identity
// would overwrite each other.
std::string OutputIdentity(const std::string& path);
