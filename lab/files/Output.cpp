#include "Output.h"

#include "InputError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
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
  return next.front() == '/' ? next : Folder(path) + "/" + next;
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
    const std::string name = target_.substr(target_.rfind('/') + 1);
    std::string pattern = Folder(target_) + "/." + name + ".XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
      Fail(errno, "cannot write");
    }
    temporary_ = pattern;
    Remember(temporary_);
    return;
  }
  // A partial file is not remembered: a signal leaves it to continue from.
  partial_ = true;
  const std::string partial = target_ + ".partial";
  if (resumeAt) {
    fd_ = open(partial.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(*resumeAt)) != 0 ||
        lseek(fd_, 0, SEEK_END) < 0) {
      Fail(errno, "cannot continue");
    }
    temporary_ = partial;
    return;
  }
  fd_ = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0 && errno == EEXIST) {
    throw OutputError(option_ + ": " + OutputName(partial) +
                      " is left from an interrupted sweep: continue it with "
                      "--resume, or remove it");
  }
  if (fd_ < 0) {
    Fail(errno, "cannot write");
  }
  temporary_ = partial;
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
  if (!committed_ && fd_ >= 0 && fd_ != STDOUT_FILENO) {
    close(fd_);
  }
  if (!temporary_.empty() && !committed_ && !keep_) {
    unlink(temporary_.c_str());
    Forget(temporary_);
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

void Output::KeepWhenInterrupted(const std::string& sidecar) {
  if (!partial_) {
    return;
  }
  Output file(temporary_ + ".json", option_ + " sidecar");
  file.Write(sidecar);
  file.Commit();
  keep_ = true;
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
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    Fail(errno, "cannot write");
  }
  if (sidecar_) {
    const std::string sidecarPath = path_ + ".json";
    if (unlink(sidecarPath.c_str()) != 0 && errno != ENOENT) {
      Fail(errno, "cannot replace the sidecar of");
    }
    Output sidecar(sidecarPath, option_ + " sidecar");
    sidecar.Write(sidecar_(temporary_));
    sidecar.Commit();
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(errno, "cannot write");
  }
  committed_ = true;
  Forget(temporary_);
  if (partial_ && unlink((temporary_ + ".json").c_str()) != 0 &&
      errno != ENOENT) {
    Fail(errno, "cannot remove the partial sidecar of");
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
