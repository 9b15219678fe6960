/*
 * Checks a command's outputs against one another, then opens them and hands them their sidecars.
 * Every declared or reserved path has a place in declared_, while an Id counts outputs alone and
 * indexes the parallel vectors; outputAt_ leads from Id to place. Declaring, resuming and
 * reserving come before Open, which reads those vectors once, and operator[] finds an output only
 * after it.
 */
#include "OutputSet.h"

#include <algorithm>
#include <map>

#include "InputError.h"
#include "Sidecar.h"

OutputSet::Id OutputSet::Declare(const std::string& option,
                                 const std::string& path,
                                 const std::string& sidecarOption,
                                 const QJsonObject& facts) {
  // Taken before declared_ grows, so it is the place the new entry will get: after one output and
  // one reserved path, the next output has Id 1 and place 2.
  outputAt_.push_back(declared_.size());
  facts_.push_back(facts);
  growth_.push_back(Growth::Whole);
  resumeAt_.emplace_back();
  sidecarOptions_.push_back(sidecarOption.empty() ? option : sidecarOption);
  declared_.push_back({option, path});
  return outputAt_.size() - 1;
}

OutputSet::Id OutputSet::DeclareRows(const std::string& option,
                                     const std::string& path) {
  const Id id = Declare(option, path);
  growth_[id] = Growth::Partial;
  return id;
}

void OutputSet::Resume(Id id, std::uint64_t bytes) { resumeAt_.at(id) = bytes; }

void OutputSet::Reserve(const std::string& what, const std::string& path) {
  // Adds nothing to outputAt_, so the path and its sidecar are checked for clashes but get no Id
  // and are not opened.
  declared_.push_back({what, path});
}

void OutputSet::RequireDistinct() const {
  std::map<std::string, std::string> seen;
  const auto claim = [&](const std::string& option, const std::string& path) {
    // A device is never replaced: /dev/null takes any number.
    if (NamesADevice(path)) {
      return;
    }
    // emplace leaves an earlier entry as it was, so at->second names the first claimant in the
    // message.
    const auto [at, added] = seen.emplace(OutputIdentity(path), option);
    if (!added) {
      throw InputError(
          option + ": " + OutputName(path) + " is also the " + at->second +
          " output" +
          (path == "-" ? " (which writes there unless given a file)" : ""));
    }
  };
  for (std::size_t at = 0; at < declared_.size(); ++at) {
    const auto& [option, path] = declared_[at];
    claim(option, path);
    if (!WrittenDirectly(path)) {
      claim(option + " sidecar", SidecarPath(path));
    }
    // The position found is the Id. A reserved path is not found, and growth_ must not be indexed
    // for it.
    const auto id = std::find(outputAt_.begin(), outputAt_.end(), at);
    if (id != outputAt_.end() &&
        growth_[static_cast<std::size_t>(id - outputAt_.begin())] ==
            Growth::Partial &&
        !WrittenDirectly(path)) {
      claim(option + " partial file", PartialPath(path));
      claim(option + " partial sidecar", PartialSidecarPath(path));
    }
  }
}

void OutputSet::FlushWaiting() {
  for (const std::unique_ptr<Output>& output : outputs_) {
    output->FlushWaiting();
  }
}

void OutputSet::Open(const QJsonObject& runs) {
  RequireDistinct();
  for (Id id = 0; id < outputAt_.size(); ++id) {
    const Declared& declared = declared_[outputAt_[id]];
    // Pushed in the order of Ids, so that an Id indexes outputs_ as well.
    outputs_.push_back(std::make_unique<Output>(declared.Path, declared.Option,
                                                growth_[id], resumeAt_[id]));
  }
  for (Id id = 0; id < outputs_.size(); ++id) {
    outputs_[id]->SetSidecar(Sidecar(sidecarOptions_[id], runs, facts_[id]));
  }
  // Only once every output is open is a partial file worth leaving.
  for (Id id = 0; id < outputs_.size(); ++id) {
    if (growth_[id] == Growth::Partial) {
      outputs_[id]->KeepWhenInterrupted(
          PartialSidecar(sidecarOptions_[id], runs, facts_[id]));
    }
  }
}
