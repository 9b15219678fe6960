#pragma once

#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Output.h"

// A command's outputs, from declaration to sidecars. Each is declared with
// the option it answers and its path, and paths the command reads while it
// writes are reserved; Open then refuses two that name one file (a file's
// sidecar, SidecarPath(PATH), counting as an output of its own, and a
// device such as /dev/null taking any number, and a file of rows claiming
// its partial file and that one's sidecar too), opens each in the order
// declared, so that every one is checked before anything is written, and gives
// each the sidecar that `runs` describes. Each is committed where it is
// written.
class OutputSet {
 public:
  using Id = std::size_t;

  struct Declared {
    std::string Option;
    std::string Path;
  };

  // `sidecarOption` is the option its sidecar names, when not its own (a
  // merged file is what its parts were); `facts` are its own, for its
  // sidecar (a picture's generation).
  Id Declare(const std::string& option, const std::string& path,
             const std::string& sidecarOption = {},
             const QJsonObject& facts = {});
  // An output of rows that a long command writes over time, as
  // Growth::Partial: what is done is left when it is interrupted.
  Id DeclareRows(const std::string& option, const std::string& path);
  // Declared rows continue the partial file left after its first `bytes`.
  void Resume(Id id, std::uint64_t bytes);

  // A path no output may be, named `what` in messages.
  void Reserve(const std::string& what, const std::string& path);

  // Every output declared and path reserved, in order.
  const std::vector<Declared>& All() const { return declared_; }

  // Throws InputError for two that name one file, OutputError for one that
  // cannot be opened.
  void Open(const QJsonObject& runs);

  Output& operator[](Id id) { return *outputs_.at(id); }

  // Output::FlushWaiting of each open output.
  void FlushWaiting();

 private:
  void RequireDistinct() const;

  std::vector<Declared> declared_;
  std::vector<std::string> sidecarOptions_;  // by Id; empty for reserved
  std::vector<QJsonObject> facts_;           // by Id
  std::vector<Growth> growth_;               // by Id
  std::vector<std::optional<std::uint64_t>> resumeAt_;  // by Id
  std::vector<std::size_t> outputAt_;  // the Declared of each Id
  std::vector<std::unique_ptr<Output>> outputs_;
};
