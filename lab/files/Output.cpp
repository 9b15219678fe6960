#include "Output.h"

#include "InputError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Temporaries in use, for the signal handler; each slot holds a path or is
// empty. A handler may only read them and call unlink.
constexpr std::size_t MostTemporaries = 1024;
constexpr std::size_t TemporaryPathBytes = PATH_MAX + 1;
std::array<std::array<char, TemporaryPathBytes>, MostTemporaries> temporaries;
std::array<std::atomic<bool>, MostTemporaries> inUse;

// A path too long, or more temporaries than slots, goes unremembered: such
// a temporary is still removed on every failure, only not on a signal.
void Remember(const std::string& path) {
  if (path.size() >= TemporaryPathBytes) {
    return;
  }
  for (std::size_t slot = 0; slot < MostTemporaries; ++slot) {
    bool expected = false;
    if (inUse[slot].compare_exchange_strong(expected, true)) {
      std::memcpy(temporaries[slot].data(), path.c_str(), path.size() + 1);
      return;
    }
  }
}

void Forget(const std::string& path) {
  for (std::size_t slot = 0; slot < MostTemporaries; ++slot) {
    if (inUse[slot].load() && path == temporaries[slot].data()) {
      inUse[slot].store(false);
    }
  }
}

// The signals that remove the temporaries wait while one is made and its
// name remembered, or put in place: between the two, one would leave it.
// They reach the thread that opens outputs, which does so before any other
// thread starts.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      sigaddset(&signals, signal);
    }
    pthread_sigmask(SIG_BLOCK, &signals, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_{};
};

extern "C" void RemoveTemporaries(int signal) {
  for (std::size_t slot = 0; slot < MostTemporaries; ++slot) {
    if (inUse[slot].load()) {
      unlink(temporaries[slot].data());
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What the symbolic link at `path` points to, as a path; nothing where
// `path` is no link.
std::optional<std::string> LinkTarget(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return std::nullopt;
  }
  std::array<char, PATH_MAX> link{};
  const ssize_t length = readlink(path.c_str(), link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
    return std::nullopt;
  }
  const std::string next(link.data(), static_cast<std::size_t>(length));
  // Relative to the link's folder; written as given where that is this one.
  return next.front() == '/' || path.find('/') == std::string::npos
             ? next
             : Folder(path) + "/" + next;
}

constexpr int MostLinks = 40;

// Follows symbolic links to the path of the file they end at, which need
// not exist; the path itself when it is no link.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < MostLinks; ++hop) {
    std::optional<std::string> next = LinkTarget(path);
    if (!next) {
      break;
    }
    path = std::move(*next);
  }
  return path;
}

// The descriptor a path ends at through /dev/fd, /dev/stdout or the like
// (links into /proc/self/fd), or -1. Such a path is the descriptor itself,
// whatever it is open on: a pipe, a socket, or a file the shell opened.
int DescriptorOf(std::string path) {
  for (int hop = 0; hop < MostLinks; ++hop) {
    for (const std::string prefix : {"/proc/self/fd/", "/dev/fd/"}) {
      if (path.rfind(prefix, 0) == 0 && path.size() > prefix.size() &&
          path.find_first_not_of("0123456789", prefix.size()) ==
              std::string::npos) {
        return std::atoi(path.c_str() + prefix.size());
      }
    }
    std::optional<std::string> next = LinkTarget(path);
    if (!next) {
      break;
    }
    path = std::move(*next);
  }
  return -1;
}

// Partial files this process has locked (LockPartial) before an Output
// continues them: the path and the descriptor that holds the lock.
std::map<std::string, int>& HeldPartials() {
  static std::map<std::string, int> held;
  return held;
}

// The process that holds a flock on the file open at `fd`, as /proc/locks
// lists it ("1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234 0 EOF", the device
// in hex); nothing where it is not listed. A file system whose files stat
// on another device than their locks name (btrfs subvolumes) is matched by
// the inode alone.
std::optional<long> LockHolder(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    return std::nullopt;
  }
  std::ifstream locks("/proc/locks");
  std::optional<long> sameInode;
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number;
    std::string kind;
    std::string mode;
    std::string access;
    long pid = 0;
    std::string file;
    words >> number >> kind >> mode >> access >> pid >> file;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long long inode = 0;
    if (kind != "FLOCK" ||
        std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3 ||
        inode != status.st_ino) {
      continue;
    }
    if (major == major(status.st_dev) && minor == minor(status.st_dev)) {
      return pid;
    }
    sameInode = pid;
  }
  return sameInode;
}

// Whether a failed flock says that the file system has none: Lustre
// mounted without it (ENOSYS), NFS without its lock daemon (ENOLCK), and
// others that refuse the call. Files there go unlocked, as folders do.
bool LocksNothing(int error) {
  return error == ENOSYS || error == EOPNOTSUPP || error == ENOLCK ||
         error == EINVAL;
}

// Locks the partial file at `partial` for writing it, on a new descriptor
// open for reading and writing: -1 where nothing has that name. Throws, for
// `option`, when another process holds it, and when it cannot be opened or
// locked (a folder, no permission, a link that leads nowhere). A file
// replaced between the open and the lock (committed by the process that
// wrote it) is not the partial file: the lock is taken again on what the
// path names then. Where the file system has no flock, the file is
// returned unlocked.
int LockExisting(const std::string& partial, const std::string& option) {
  const auto cannot = [&](int error) {
    return OutputError(option + ": cannot lock " + OutputName(partial) + ": " +
                       std::strerror(error));
  };
  for (;;) {
    const int fd = open(partial.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      struct stat named {};
      if (error == ENOENT && lstat(partial.c_str(), &named) != 0) {
        return -1;
      }
      throw cannot(error);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (LocksNothing(error)) {
        return fd;
      }
      const std::optional<long> pid =
          error == EWOULDBLOCK ? LockHolder(fd) : std::nullopt;
      close(fd);
      if (error != EWOULDBLOCK) {
        throw cannot(error);
      }
      throw OutputError(
          option + ": " + OutputName(partial) +
          " is being written by another process" +
          (pid ? " (pid " + std::to_string(*pid) + ")" : std::string()));
    }
    struct stat locked {};
    struct stat named {};
    if (fstat(fd, &locked) == 0 && stat(partial.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);
  }
}

// Gives the file at `from` the name `to` where nothing has it, atomically:
// by a hard link (`from` is then to be removed), or where the file system
// has none, by a rename that replaces nothing. Returns 0, or the error
// (EEXIST where `to` is taken).
int PlaceNew(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    return 0;
  }
  const int linkError = errno;
  if (linkError == EEXIST) {
    return EEXIST;
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  return errno == EEXIST ? EEXIST : linkError;
}

// An exclusive flock on a folder while a file and its sidecar are put in
// place there, so that two processes committing one output cannot leave
// one's file beside the other's sidecar. Every lab process takes it there,
// for as long as two renames and a sidecar's write; where the file system
// locks no folders (NFS), the pair is put in place unlocked, as before.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The longest name a file in `folder` may have.
std::size_t NameMax(const std::string& folder) {
  const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

// A pattern for mkostemp of a hidden temporary beside `path`, its name cut
// where it would be longer than the folder allows: any name that fits does.
std::string TemporaryPattern(const std::string& path) {
  constexpr std::string_view Suffix = ".XXXXXX";
  const std::string folder = Folder(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::size_t room = NameMax(folder) - 1 - Suffix.size();
  return folder + "/." + name.substr(0, room) + std::string(Suffix);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void GuardOutputs() {
  // A standard descriptor the program was started without is taken by a
  // file that cannot be written, so that no output opened later (a device
  // such as /dev/null) becomes "standard output" by taking its number, and
  // writing there fails as it would have.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      const int held =
          open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (held >= 0 && held != descriptor) {
        dup2(held, descriptor);
        close(held);
      }
    }
  }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaries;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader that goes away fails the write (BrokenPipe), so that the
  // outputs are cleaned up before the program ends as the signal would.
  std::signal(SIGPIPE, SIG_IGN);
}

std::string PartialPath(const std::string& path) {
  return FollowLinks(path) + ".partial";
}

std::string SidecarPath(const std::string& path) {
  return FollowLinks(path) + ".json";
}

std::string PartialSidecarPath(const std::string& path) {
  return SidecarPath(PartialPath(path));
}

void LockPartial(const std::string& path, const std::string& option) {
  const std::string partial = PartialPath(path);
  if (HeldPartials().count(partial) != 0) {
    return;
  }
  const int fd = LockExisting(partial, option);
  if (fd >= 0) {
    HeldPartials()[partial] = fd;
  }
}

void RemoveLeftPartialSidecar(const std::string& path,
                              const std::string& option) {
  const std::string partial = PartialPath(path);
  const FolderLock lock(Folder(partial));
  struct stat status {};
  if (lstat(partial.c_str(), &status) == 0) {
    return;
  }
  const std::string sidecar = PartialSidecarPath(path);
  if (unlink(sidecar.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    throw OutputError(option + ": cannot remove " + OutputName(sidecar) + ": " +
                      std::strerror(error));
  }
}

bool NamesADevice(const std::string& path) {
  struct stat status {};
  return path != "-" && DescriptorOf(path) < 0 &&
         stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

bool WrittenDirectly(const std::string& path) {
  if (path == "-" || DescriptorOf(path) >= 0) {
    return true;
  }
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

std::string OutputIdentity(const std::string& path) {
  if (path == "-") {
    return OutputIdentity("/dev/stdout");
  }
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  }
  const std::string target = FollowLinks(path);
  std::array<char, PATH_MAX> folder{};
  if (realpath(Folder(target).c_str(), folder.data()) == nullptr) {
    return target;
  }
  const std::size_t slash = target.rfind('/');
  return std::string(folder.data()) + "/" +
         (slash == std::string::npos ? target : target.substr(slash + 1));
}

Output::Output(const std::string& path, const std::string& option,
               Growth growth, std::optional<std::uint64_t> resumeAt)
    : option_(option), path_(path) {
  if (path.empty()) {
    throw OutputError(option_ + ": the path is empty");
  }
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    direct_ = true;
    return;
  }
  if (const int descriptor = DescriptorOf(path); descriptor >= 0) {
    fd_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) {
      Fail(errno, "cannot write");
    }
    direct_ = true;
    return;
  }
  target_ = FollowLinks(path);
  struct stat status {};
  const bool exists = stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    throw OutputError(option_ + ": cannot write " + OutputName(path_) +
                      ": it is a folder");
  }
  if (exists && !S_ISREG(status.st_mode)) {
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
      Fail(errno, "cannot write");
    }
    direct_ = true;
    return;
  }
  if (exists && access(target_.c_str(), W_OK) != 0) {
    Fail(errno, "cannot write");
  }
  OpenTemporary(growth, resumeAt);
  if (resumeAt) {
    return;
  }
  if (fchmod(fd_, exists ? (status.st_mode & 07777) : NewFileMode()) != 0) {
    Fail(errno, "cannot write");
  }
  // Only root may give a file away; anyone else's new file stays their own.
  if (exists && fchown(fd_, status.st_uid, status.st_gid) != 0 &&
      errno != EPERM) {
    Fail(errno, "cannot write");
  }
}

void Output::OpenTemporary(Growth growth,
                           std::optional<std::uint64_t> resumeAt) {
  if (growth == Growth::Whole) {
    std::string pattern = TemporaryPattern(target_);
    int error = 0;
    {
      const SignalsHeld held;
      fd_ = mkostemp(pattern.data(), O_CLOEXEC);
      error = errno;
      if (fd_ >= 0) {
        Remember(pattern);
      }
    }
    if (fd_ < 0) {
      Fail(error, "cannot write");
    }
    temporary_ = pattern;
    return;
  }
  partial_ = true;
  const std::string partial = target_ + ".partial";
  if (resumeAt) {
    // A partial file continued is kept whatever happens: it holds rows.
    keep_ = true;
    const auto held = HeldPartials().find(partial);
    if (held != HeldPartials().end()) {
      fd_ = held->second;
      HeldPartials().erase(held);
    } else {
      fd_ = LockExisting(partial, option_);
    }
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(*resumeAt)) != 0 ||
        lseek(fd_, 0, SEEK_END) < 0) {
      Fail(errno, "cannot continue");
    }
    temporary_ = partial;
    return;
  }
  // Made locked under another name and then given its own, so that no
  // other process finds it unlocked; until its sidecar is written it is
  // removed on a signal, as a temporary is. One that another process put
  // in place or removed between this one's try and its look at it is made
  // again.
  for (;;) {
    std::string made = TemporaryPattern(partial);
    {
      const SignalsHeld held;
      fd_ = mkostemp(made.data(), O_CLOEXEC);
      if (fd_ >= 0) {
        Remember(made);
      }
    }
    if (fd_ < 0) {
      Fail(errno, "cannot write");
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && !LocksNothing(errno)) {
      const int error = errno;
      unlink(made.c_str());
      Forget(made);
      close(fd_);
      fd_ = -1;
      Fail(error, "cannot lock");
    }
    int error = 0;
    {
      const FolderLock lock(Folder(partial));
      const SignalsHeld held;
      error = PlaceNew(made, partial);
      if (error == 0) {
        Remember(partial);
      }
    }
    unlink(made.c_str());
    Forget(made);
    if (error == 0) {
      temporary_ = partial;
      return;
    }
    close(fd_);
    fd_ = -1;
    if (error != EEXIST) {
      Fail(error, "cannot write");
    }
    const int other = LockExisting(partial, option_);
    if (other >= 0) {
      close(other);
      throw OutputError(option_ + ": " + OutputName(partial) +
                        " is left from an interrupted sweep: continue it "
                        "with --resume, or remove it");
    }
  }
}

Output::~Output() {
  if (keep_ && !committed_ && fd_ >= 0) {
    // The complete rows waiting are worth keeping too; a failure here
    // leaves fewer.
    try {
      FlushLines();
    } catch (const std::exception&) {
    }
  }
  // Removed before it is closed: a partial file closed first is unlocked
  // while it still has its name, for a rival to find as left.
  if (!temporary_.empty() && !committed_ && !keep_) {
    unlink(temporary_.c_str());
    Forget(temporary_);
  }
  if (!committed_ && fd_ >= 0 && fd_ != STDOUT_FILENO) {
    close(fd_);
  }
}

void Output::Write(std::string_view bytes) {
  constexpr std::size_t BufferBytes = 64 * 1024;
  constexpr auto Waited = std::chrono::milliseconds(250);
  buffer_.append(bytes);
  const bool waited = (direct_ || partial_) &&
                      std::chrono::steady_clock::now() - flushed_ >= Waited;
  if (partial_ && (waited || buffer_.size() >= BufferBytes)) {
    FlushLines();
  } else if (buffer_.size() >= BufferBytes || waited) {
    Flush();
  }
}

void Output::FlushWaiting() {
  if (partial_) {
    FlushLines();
  } else if (direct_ && !buffer_.empty()) {
    Flush();
  }
}

void Output::FlushLines() {
  const std::size_t end = buffer_.rfind('\n');
  if (end != std::string::npos) {
    WriteAll(buffer_.data(), end + 1);
    buffer_.erase(0, end + 1);
  }
  flushed_ = std::chrono::steady_clock::now();
}

void Output::SetSidecar(SidecarMaker maker) {
  // A name with no room for its sidecar beside it is refused now, before
  // anything is made, not when the file is put in place.
  if (!direct_) {
    const std::string sidecar = SidecarPath(path_);
    if (sidecar.substr(sidecar.rfind('/') + 1).size() >
        NameMax(Folder(sidecar))) {
      Fail(ENAMETOOLONG, "cannot write the sidecar of");
    }
  }
  sidecar_ = std::move(maker);
}

void Output::KeepWhenInterrupted(const std::string& sidecar) {
  if (!partial_) {
    return;
  }
  Output file(PartialSidecarPath(path_), option_ + " sidecar");
  file.Write(sidecar);
  file.Commit();
  keep_ = true;
  Forget(temporary_);
}

void Output::Flush() {
  WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  flushed_ = std::chrono::steady_clock::now();
}

void Output::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EPIPE) {
        throw BrokenPipe();
      }
      Fail(errno, "cannot write");
    }
    if (written == 0) {
      Fail(ENOSPC, "cannot write");
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void Output::Settle() {
  Flush();
  if (!direct_ && fsync(fd_) != 0) {
    Fail(errno, "cannot write");
  }
}

void Output::Commit() {
  Settle();
  if (direct_) {
    committed_ = true;
    if (fd_ != STDOUT_FILENO && close(fd_) != 0) {
      Fail(errno, "cannot write");
    }
    return;
  }
  // A whole file's errors are seen before it replaces anything; a partial
  // file stays open, and so locked, until it is in place.
  if (!partial_) {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
      Fail(errno, "cannot write");
    }
  }
  const std::string text = sidecar_ ? sidecar_(temporary_) : std::string();
  // A partial file's sidecar is removed under the lock too: a sweep that
  // starts on this target once the partial file is gone makes its own.
  std::optional<FolderLock> lock;
  if (sidecar_ || partial_) {
    lock.emplace(Folder(target_));
  }
  if (sidecar_) {
    const std::string sidecarPath = SidecarPath(path_);
    if (unlink(sidecarPath.c_str()) != 0 && errno != ENOENT) {
      Fail(errno, "cannot replace the sidecar of");
    }
    Output sidecar(sidecarPath, option_ + " sidecar");
    sidecar.Write(text);
    sidecar.Commit();
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(errno, "cannot write");
  }
  committed_ = true;
  Forget(temporary_);
  if (partial_) {
    const int fd = fd_;
    fd_ = -1;
    const bool removed =
        unlink(PartialSidecarPath(path_).c_str()) == 0 || errno == ENOENT;
    const int error = errno;
    lock.reset();
    if (close(fd) != 0) {
      Fail(errno, "cannot write");
    }
    if (!removed) {
      Fail(error, "cannot remove the partial sidecar of");
    }
  }
}

void Output::Fail(int error, const std::string& doing) {
  throw OutputError(option_ + ": " + doing + " " + OutputName(path_) + ": " +
                    std::strerror(error));
}

std::string OutputName(const std::string& path) {
  if (path == "-") {
    return "standard output";
  }
  std::string name = "'";
  name += Echoed(path);
  name += '\'';
  return name;
}

void WriteLine(Output& output, const std::string& line) {
  output.Write(line);
  output.Write("\n");
}
