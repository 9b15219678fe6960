/*
 * Joins the shards of one sweep into a single file. Everything is checked first: each part against
 * its own sidecar, then against the first part named, then the shard numbers for repeats and gaps.
 * Only then is the output opened and the parts copied in shard order, whatever order they were
 * named in. Failures are thrown, so Commit is reached only after all parts have been copied.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <fstream>
#include <set>

#include "CommandOutputs.h"
#include "Commands.h"
#include "Numbers.h"
#include "Sidecar.h"

namespace {

struct Part {
  std::string Path;
  std::int64_t Index = 0;
};

}  // namespace

int Merge(const MergeOptions& options) {
  if (options.Parts.empty()) {
    throw LabError("merge: name the parts to join");
  }
  // Every part's sidecar must say the same sweep, version and output, and
  // the parts must be its shards 0..N-1, each once.
  QJsonObject sweep;
  QJsonObject first;
  std::int64_t parts = 0;
  std::vector<Part> found;
  std::set<std::int64_t> seen;
  for (const std::string& path : options.Parts) {
    const QJsonObject sidecar = ReadSidecar(path + ".json");
    QJsonObject runs = sidecar["runs"].toObject();
    const QJsonObject shard = runs["shard"].toObject();
    if (shard.isEmpty()) {
      throw LabError("merge: '" + Shown(path) + "' is not a shard of a sweep");
    }
    // With the shard entry gone, the rest of runs is the same in all parts of one sweep and can be
    // compared whole.
    runs.remove("shard");
    const auto index = static_cast<std::int64_t>(shard["part"].toDouble());
    const auto count = static_cast<std::int64_t>(shard["parts"].toDouble());
    // A missing key reads as 0, so a shard entry without a count of parts stops here too.
    if (count < 1 || index < 0 || index >= count) {
      throw LabError("merge: '" + Shown(path) + "' says it is shard " +
                     std::to_string(index) + "/" + std::to_string(count) +
                     ", which no sweep has");
    }
    const QJsonObject file = sidecar["file"].toObject();
    if (file.isEmpty()) {
      throw LabError("merge: '" + Shown(path) +
                     "' has no sidecar facts to check it by");
    }
    if (FileFacts(path, true) != file) {
      throw LabError("merge: '" + Shown(path) +
                     "' is not the file its sidecar describes (changed or cut "
                     "since it was written)");
    }
    // The first part named, which need not be shard 0, sets what the others must match.
    if (found.empty()) {
      first = sidecar;
      sweep = runs;
      parts = count;
    } else if (sidecar["version"] != first["version"]) {
      throw LabError("merge: '" + Shown(path) +
                     "' was made by another version of tolvane-lab");
    } else if (sidecar["output"] != first["output"]) {
      throw LabError("merge: '" + Shown(path) + "' is another kind of output");
    } else if (runs != sweep || count != parts) {
      throw LabError("merge: '" + Shown(path) + "' is a part of another sweep");
    }
    if (!seen.insert(index).second) {
      throw LabError("merge: shard " + std::to_string(index) + "/" +
                     std::to_string(parts) + " is given twice");
    }
    found.push_back({path, index});
  }
  // The indexes are distinct and below parts, so finding each one proves the set complete. Shards
  // 0 and 2 of 3 stop at index 1.
  for (std::int64_t index = 0; index < parts; ++index) {
    if (seen.count(index) == 0) {
      throw LabError("merge: shard " + std::to_string(index) + "/" +
                     std::to_string(parts) + " is missing");
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Part& a, const Part& b) { return a.Index < b.Index; });
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"--out", options.Out}};
  for (const Part& part : found) {
    outputs.emplace_back("shard " + std::to_string(part.Index), part.Path);
  }
  // Must come before the output is opened, since the parts are still to be read.
  RequireDistinct(outputs);

  // The header once, then every part's rows in shard order: the bytes the
  // sweep writes on one machine.
  Output out(options.Out, "--out");
  std::string header;
  for (const Part& part : found) {
    std::ifstream file(part.Path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
      throw LabError("merge: cannot read '" + Shown(part.Path) + "'");
    }
    if (header.empty()) {
      header = line;
      out.Write(header + "\n");
    } else if (line != header) {
      throw LabError("merge: '" + Shown(part.Path) +
                     "' has other columns than the first part");
    }
    std::string chunk(1 << 16, '\0');
    // The last read comes up short and fails, yet gcount still counts its bytes: 70000 bytes go
    // out as 65536 and 4464, then a count of 0 ends the loop.
    while (
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
        file.gcount() > 0) {
      out.Write(std::string_view(chunk.data(),
                                 static_cast<std::size_t>(file.gcount())));
    }
    // Reaching the end sets only eof and fail; bad is a real read error, which must not pass for
    // the end.
    if (file.bad()) {
      throw LabError("merge: cannot read '" + Shown(part.Path) + "'");
    }
  }
  QJsonArray joined;
  for (const Part& part : found) {
    joined.append(QString::fromLocal8Bit(part.Path.c_str()));
  }
  // The shard entry was taken out above, so the sidecar describes the whole sweep.
  QJsonObject runs = sweep;
  runs["merged_from"] = joined;
  out.SetSidecar(Sidecar(first["output"].toString().toStdString(), runs));
  out.Commit();
  return 0;
}
