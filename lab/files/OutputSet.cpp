#include "OutputSet.h"

#include <map>

#include "InputError.h"
#include "Sidecar.h"

OutputSet::Id OutputSet::Declare(const std::string& option,
                                 const std::string& path,
                                 const std::string& sidecarOption,
                                 const QJsonObject& facts) {
  outputAt_.push_back(declared_.size());
  facts_.push_back(facts);
  sidecarOptions_.push_back(sidecarOption.empty() ? option : sidecarOption);
  declared_.push_back({option, path});
  return outputAt_.size() - 1;
}

void OutputSet::Reserve(const std::string& what, const std::string& path) {
  declared_.push_back({what, path});
}

void OutputSet::RequireDistinct() const {
  std::map<std::string, std::string> seen;
  const auto claim = [&](const std::string& option, const std::string& path) {
    // A device is never replaced: /dev/null takes any number.
    if (NamesADevice(path)) {
      return;
    }
    const auto [at, added] = seen.emplace(OutputIdentity(path), option);
    if (!added) {
      throw InputError(
          option + ": " + OutputName(path) + " is also the " + at->second +
          " output" +
          (path == "-" ? " (which writes there unless given a file)" : ""));
    }
  };
  for (const auto& [option, path] : declared_) {
    claim(option, path);
    if (!WrittenDirectly(path)) {
      claim(option + " sidecar", path + ".json");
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
    outputs_.push_back(
        std::make_unique<Output>(declared.Path, declared.Option));
  }
  for (Id id = 0; id < outputs_.size(); ++id) {
    outputs_[id]->SetSidecar(Sidecar(sidecarOptions_[id], runs, facts_[id]));
  }
}
