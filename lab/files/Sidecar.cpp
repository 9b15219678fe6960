/*
 * Makes the JSON text that stands beside an output, and checks files read back against it. For
 * writing, SidecarText joins the recorded command line, the option, the runs and the facts, with a
 * Digest of the finished file where there is one. For reading, a CheckedInput loads the sidecar
 * when constructed; its first reading to the end compares the digest with the recorded facts, and
 * later ones compare only the file's stamp. An input that is not a regular file is first copied to
 * a temporary, so that it can be read again.
 */
#include "Sidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "CsvOutputs.h"
#include "InputError.h"
#include "SidecarKeys.h"

namespace {

// Shared by the whole process and empty until RecordCommandLine is called, so that call must come
// before any sidecar is made.
std::vector<std::string> commandLine;

// A sidecar's `file` facts of bytes given a piece at a time.
class Digest {
 public:
  void Add(std::string_view bytes) {
    hash_.addData(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    bytes_ += static_cast<qint64>(bytes.size());
    // Counts line feeds, so a last line without one is left out: "a,b\n1,2\n3,4" counts 2 lines
    // and gives 1 row.
    lines_ += std::count(bytes.begin(), bytes.end(), '\n');
  }
  // With `rows`, the lines below the header.
  QJsonObject Facts(bool rows) const {
    QJsonObject facts;
    // A double holds whole numbers exactly up to 2^53, so the comparison in CheckedInput::Read is
    // not upset by rounding below that.
    facts[FileKey::Bytes] = static_cast<double>(bytes_);
    facts[FileKey::Sha256] = QString::fromLatin1(hash_.result().toHex());
    if (rows) {
      // An empty file has no header to take off, and gives 0 rows rather than -1.
      facts[FileKey::Rows] =
          static_cast<double>(std::max<qint64>(lines_ - 1, 0));
    }
    return facts;
  }

 private:
  QCryptographicHash hash_{QCryptographicHash::Sha256};
  qint64 bytes_ = 0;
  qint64 lines_ = 0;
};

// A descriptor, closed as it goes out of scope; -1 for none.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  // A copy would close the same number twice, the second time perhaps after another open had been
  // given it.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

constexpr std::size_t ChunkBytes = std::size_t{1} << 16;

// A file of our own that no name leads to, in the temporary folder: it is
// gone once closed, however the program ends. -1 where none can be made.
int UnnamedTemporary() {
  const char* given = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  const std::string folder =
      given != nullptr && *given != '\0' ? given : "/tmp";
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EISDIR is what a kernel that does not know O_TMPFILE answers. Any other error, such as a
  // missing folder, goes back to the caller with errno set, without trying a named file.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
    return fd;
  }
  // A file system without unnamed files: a named one, unlinked at once.
  std::string pattern = folder + "/.tolvane-lab-input.XXXXXX";
  // mkostemp writes the chosen name over the X's, so the pattern must be a string that can be
  // changed, and unlink then gets the real name.
  const int named = mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) {
    unlink(pattern.c_str());
  }
  return named;
}

// Writes all of `bytes` to `fd` at `at`; false with errno set where it
// cannot.
bool WriteAll(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    // pwrite leaves the descriptor's own offset alone, which matters as several inputs share one
    // descriptor. It may write less than asked; the rest goes out on the next turn.
    const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), at);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of nothing sets no errno, so one is supplied for the caller's message.
      errno = written == 0 ? ENOSPC : errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
  return true;
}

std::string SidecarText(const std::string& option, const QJsonObject& runs,
                        const QJsonObject& facts, const QJsonObject& file) {
  QJsonArray words;
  for (const std::string& word : commandLine) {
    words.append(QString::fromLocal8Bit(word.c_str()));
  }
  QJsonObject sidecar;
  sidecar[SidecarKey::Tool] = LabTool;
  sidecar[SidecarKey::Version] = TOLVANE_VERSION;
  sidecar[SidecarKey::CommandLine] = words;
  sidecar[SidecarKey::Date] =
      QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
  sidecar[SidecarKey::Output] = QString::fromStdString(option);
  sidecar[SidecarKey::Runs] = runs;
  // Added after the fixed keys, so a fact with the same key replaces one of them; the partial mark
  // comes in this way too.
  for (auto fact = facts.begin(); fact != facts.end(); ++fact) {
    sidecar[fact.key()] = fact.value();
  }
  // Left out for a partial file and in WriteSidecarAt. CheckedInput refuses a sidecar without
  // these facts.
  if (!file.isEmpty()) {
    sidecar[SidecarKey::File] = file;
  }
  return QJsonDocument(sidecar).toJson().toStdString();
}

}  // namespace

void RecordCommandLine(int argc, char** argv) {
  commandLine.assign(argv, argv + argc);
}

QJsonObject FileFacts(const std::string& path, bool csv) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw InputError("cannot read '" + Echoed(path) + "'");
  }
  Digest digest;
  std::string chunk(ChunkBytes, '\0');
  // The last short read leaves the stream false though it brought bytes, so gcount decides. A file
  // of 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
  while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
         file.gcount() > 0) {
    digest.Add(std::string_view(chunk.data(),
                                static_cast<std::size_t>(file.gcount())));
  }
  // The end of the file sets the fail and eof bits as well; only the bad bit tells of a read
  // error.
  if (file.bad()) {
    throw InputError("cannot read '" + Echoed(path) + "'");
  }
  return digest.Facts(csv);
}

QJsonObject FactsOf(std::string_view bytes) {
  Digest digest;
  digest.Add(bytes);
  return digest.Facts(false);
}

// Lists and members call this again for each value inside them, so nesting is kept; no value
// becomes JSON null.
QJsonValue JsonOf(const Fact& fact) {
  struct Json {
    QJsonValue operator()(std::monostate /*none*/) const { return {}; }
    QJsonValue operator()(bool value) const { return value; }
    QJsonValue operator()(std::int64_t value) const {
      return static_cast<double>(value);
    }
    QJsonValue operator()(const std::string& value) const {
      return QString::fromUtf8(value.data(),
                               static_cast<qsizetype>(value.size()));
    }
    QJsonValue operator()(const Fact::List& values) const {
      QJsonArray array;
      for (const Fact& value : values) {
        array.append(JsonOf(value));
      }
      return array;
    }
    QJsonValue operator()(const Fact::Members& members) const {
      QJsonObject object;
      for (const auto& [key, value] : members) {
        object[QString::fromStdString(key)] = JsonOf(value);
      }
      return object;
    }
  };
  return std::visit(Json{}, fact.Value());
}

Output::SidecarMaker Sidecar(const std::string& option, const QJsonObject& runs,
                             const QJsonObject& facts) {
  const bool csv = IsCsvOption(option);
  // Runs when the output is committed, long after this function has returned, so everything is
  // captured by value. The digest is taken from `written`, the finished file before it has its
  // final name.
  return [option, runs, facts, csv](const std::string& written) {
    return SidecarText(option, runs, facts, FileFacts(written, csv));
  };
}

std::string PartialSidecar(const std::string& option, const QJsonObject& runs,
                           const QJsonObject& facts) {
  QJsonObject partial = facts;
  // Set on a copy, and no digest is given, since the file is still growing.
  partial[SidecarKey::Partial] = true;
  return SidecarText(option, runs, partial, {});
}

void WriteSidecarAt(const std::string& sidecarPath, const std::string& option,
                    const QJsonObject& runs) {
  // Going through an Output means that the sidecar is replaced whole. SetSidecar is not called, so
  // it gets no sidecar of its own.
  Output file(sidecarPath, option + " sidecar");
  file.Write(SidecarText(option, runs, {}, {}));
  file.Commit();
}

QJsonObject ReadSidecar(const std::string& path) {
  QFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.exists()) {
    throw InputError("'" + Echoed(path) +
                     "' is missing: the sidecar beside each output says how "
                     "it was made, and is needed to read it back");
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw InputError("cannot read '" + Echoed(path) +
                     "': " + file.errorString().toStdString());
  }
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(file.readAll(), &error);
  // Valid JSON that is not an object, such as an array, is refused as well as text that does not
  // parse.
  if (document.isNull() || !document.isObject()) {
    throw InputError("'" + Echoed(path) + "' is not a sidecar: " +
                     error.errorString().toStdString());
  }
  return document.object();
}

// The unnamed temporary that the inputs which cannot be read twice are
// kept in, one after another: one descriptor however many such inputs a
// merge has. The inputs share it, and it is closed with the last.
struct CheckedInput::Spool {
  explicit Spool(int fd) : Fd(fd) {}
  ~Spool() { close(Fd); }
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // The one the inputs alive share, or a new one; null where none can be
  // made, with errno set.
  static std::shared_ptr<Spool> Shared() {
    // Weak, so that this variable does not itself keep the file open: once the last input has
    // gone, the next call makes a new one.
    static std::weak_ptr<Spool> shared;
    std::shared_ptr<Spool> spool = shared.lock();
    if (spool == nullptr) {
      const int fd = UnnamedTemporary();
      if (fd < 0) {
        return nullptr;
      }
      spool = std::make_shared<Spool>(fd);
      shared = spool;
    }
    return spool;
  }

  int Fd;
  off_t End = 0;  // where the next input's bytes go
};

CheckedInput::CheckedInput(std::string command, std::string path)
    : command_(std::move(command)), path_(std::move(path)) {
  // Read, and its facts required, before the input is opened, since opening a FIFO waits for a
  // writer.
  sidecar_ = ReadSidecar(SidecarPath(path_));
  if (sidecar_[SidecarKey::File].toObject().isEmpty()) {
    throw InputError(command_ + ": '" + Echoed(path_) +
                     "' has no sidecar facts to check it by");
  }
  const Descriptor opened(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (opened.Get() < 0) {
    Unreadable(errno);
  }
  struct stat status {};
  // spool_ stays null here, which is how Read knows to open the file by its name.
  if (fstat(opened.Get(), &status) == 0 && S_ISREG(status.st_mode)) {
    // Opened again by its name for each reading.
    return;
  }
  // Read once, as it comes: a FIFO's writer is gone once it has written.
  spool_ = Spool::Shared();
  if (spool_ == nullptr) {
    Unkept(errno);
  }
  // End moves only once the whole input is kept, so a copy that fails leaves its space to the next
  // input. After an input of 1000 bytes, one of 500 starts at 1000 and End becomes 1500. Two
  // inputs must therefore not be copied at the same time.
  from_ = spool_->End;
  std::array<char, ChunkBytes> chunk{};
  ssize_t got = 0;
  while ((got = read(opened.Get(), chunk.data(), chunk.size())) != 0) {
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      Unreadable(errno);
    }
    if (!WriteAll(spool_->Fd,
                  std::string_view(chunk.data(), static_cast<std::size_t>(got)),
                  from_ + size_)) {
      Unkept(errno);
    }
    size_ += got;
  }
  spool_->End += size_;
}

// On a first reading the bytes reach `each` before the digest is known, so what it gathers is
// confirmed only when Read returns after the end of the input. When `each` returns false, reading
// stops there and nothing is confirmed.
void CheckedInput::Read(
    const std::function<bool(std::string_view)>& each) const {
  // Holds only a descriptor opened for this reading. The spool's must not be put in it, as closing
  // that would take it from the other inputs.
  const Descriptor reopened(spool_ != nullptr ? -1 : OpenRegular());
  const int fd = spool_ != nullptr ? spool_->Fd : reopened.Get();
  const QJsonObject described = sidecar_[SidecarKey::File].toObject();
  // What is in the spool is this input's alone, and stays as it was kept.
  const std::string before = spool_ != nullptr ? std::string() : Stamp(fd);
  // An earlier reading ran to the end and matched. The digest is then skipped, and a file whose
  // stamp has changed is refused before any byte is handed on.
  const bool known = checked_.has_value();
  if (known && before != *checked_) {
    NotDescribed();
  }
  Digest digest;
  std::array<char, ChunkBytes> chunk{};
  off_t at = 0;
  // A regular file is read until pread gives 0, but the spool may go on with the next input's
  // bytes, so size_ bounds it: 70000 bytes are read as 65536 and then at most 4464.
  while (spool_ == nullptr || at < size_) {
    const std::size_t most =
        spool_ == nullptr
            ? chunk.size()
            : std::min(chunk.size(), static_cast<std::size_t>(size_ - at));
    const ssize_t got = pread(fd, chunk.data(), most, from_ + at);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      Unreadable(errno);
    }
    if (got == 0) {
      break;
    }
    const std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
    if (!known) {
      digest.Add(bytes);
    }
    at += got;
    if (!each(bytes)) {
      // Leaves checked_ as it was, so an input not yet confirmed is digested from its start next
      // time.
      return;
    }
  }
  // Taken again to notice a regular file that changed while it was being read.
  const bool same = spool_ != nullptr || Stamp(fd) == before;
  if (known && same) {
    return;
  }
  // The objects are equal only if they have the same members, so rows are counted just when the
  // sidecar records them.
  if (!same || digest.Facts(described.contains(FileKey::Rows)) != described) {
    NotDescribed();
  }
  checked_ = before;
}

int CheckedInput::OpenRegular() const {
  // Without waiting, should a FIFO have taken the file's name since.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Unreadable(errno);
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // Closed by hand, because no Descriptor owns it yet and NotDescribed throws. On success the
    // caller must close it.
    close(fd);
    NotDescribed();
  }
  return fd;
}

// The inode tells of a file replaced by another, and the change time of one rewritten with its
// modification time set back. Even a replacement with the same bytes has a new stamp, and is
// refused once the input has been checked. Nanoseconds are not padded, so 12 s and 5 ns give
// "12.5"; stamps are only compared for equality.
std::string CheckedInput::Stamp(int fd) const {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    Unreadable(errno);
  }
  std::string stamp = std::to_string(status.st_dev) + ' ' +
                      std::to_string(status.st_ino) + ' ' +
                      std::to_string(status.st_size);
  for (const timespec& time : {status.st_mtim, status.st_ctim}) {
    stamp += ' ';
    stamp += std::to_string(time.tv_sec);
    stamp += '.';
    stamp += std::to_string(time.tv_nsec);
  }
  return stamp;
}

void CheckedInput::Check() const {
  // Taking every piece lets Read get to the end, where the comparison is made; a later Read then
  // needs only the stamp.
  Read([](std::string_view) { return true; });
}

// The error is passed in, since building the message could change errno.
void CheckedInput::Unkept(int error) const {
  throw InputError(command_ + ": cannot keep what '" + Echoed(path_) +
                   "' holds in a temporary file: " + std::strerror(error));
}

void CheckedInput::NotDescribed() const {
  throw InputError(command_ + ": '" + Echoed(path_) +
                   "' is not the file its sidecar describes (changed or "
                   "cut since it was written)");
}

void CheckedInput::Unreadable(int error) const {
  throw InputError(command_ + ": cannot read '" + Echoed(path_) +
                   "': " + std::strerror(error));
}
