/*
 * Joins the files written by the shards of one sweep into the file of the whole sweep. Merge first
 * checks every part through its sidecar and orders the parts by shard, and only then opens the
 * output. After that the kind of output decides the path: tables go to MergeTable, and other CSV
 * files are appended row by row under one header. Each refusal is a thrown InputError, which
 * leaves Merge before the output is committed. DeclareMerge ties the options to the action that
 * runs all this after parsing.
 */
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

#include "Command.h"
#include "CsvOutputs.h"
#include "Design.h"
#include "HelpText.h"
#include "InputError.h"
#include "MergeTables.h"
#include "OutputSet.h"
#include "Sidecar.h"
#include "SidecarKeys.h"

namespace {

// CLI11 fills this in while it parses; Merge only reads it afterwards.
struct MergeOptions {
  std::string Out;
  std::vector<std::string> Parts;
};

struct Part {
  // Held by pointer, so the input stays at one address while the parts are sorted, and the plain
  // pointers given to MergeTable stay good as long as `found` lives.
  std::unique_ptr<CheckedInput> Input;
  std::int64_t Index = 0;
  QJsonObject Runs;  // its sidecar's, the shard included
};

int Merge(const MergeOptions& options) {
  if (options.Parts.empty()) {
    throw InputError("merge: name the parts to join");
  }
  // Every part's sidecar must say the same sweep, version and output, and
  // the parts must be its shards 0..N-1, each once.
  QJsonObject sweep;
  // The first part's whole sidecar, against which the version and output of the others are
  // compared; `sweep` holds its runs without the shard.
  QJsonObject first;
  std::int64_t parts = 0;
  std::vector<Part> found;
  std::set<std::int64_t> seen;
  // A FIFO given twice would wait for a second writer, for ever.
  std::set<std::string> fifos;
  for (const std::string& path : options.Parts) {
    struct stat status {};
    // A path that stat cannot read is passed over here and left to the next loop. An ordinary file
    // given twice is not caught here either, but below, as a shard given twice.
    if (stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode) &&
        !fifos.insert(OutputIdentity(path)).second) {
      throw InputError("merge: '" + Echoed(path) +
                       "' is given twice, and a FIFO can be read only once");
    }
  }
  for (const std::string& path : options.Parts) {
    auto input = std::make_unique<CheckedInput>("merge", path);
    const QJsonObject sidecar = input->Sidecar();
    const QJsonObject partRuns = sidecar[SidecarKey::Runs].toObject();
    // Compared with the seeds said one way; the part keeps its own words.
    QJsonObject runs = SeedsAsSpan(partRuns);
    const QJsonObject shard = runs[RunsKey::Shard].toObject();
    // Qt gives an empty object for a key that is absent, so the sidecar of an unsharded run ends
    // here.
    if (shard.isEmpty()) {
      throw InputError("merge: '" + Echoed(path) +
                       "' is not a shard of a sweep");
    }
    // The shard is what rightly differs between parts: 0/8 and 1/8 of one sweep compare equal only
    // without it.
    runs.remove(RunsKey::Shard);
    const auto index =
        static_cast<std::int64_t>(shard[RunsKey::ShardPart].toDouble());
    const auto count =
        static_cast<std::int64_t>(shard[RunsKey::ShardParts].toDouble());
    // A missing count reads as 0 and is refused here, as is 8/8. With every index in 0..count-1,
    // the tests for repeats and gaps below are enough to prove the set whole.
    if (count < 1 || index < 0 || index >= count) {
      throw InputError("merge: '" + Echoed(path) + "' says it is shard " +
                       std::to_string(index) + "/" + std::to_string(count) +
                       ", which no sweep has");
    }
    const std::string kind =
        sidecar[SidecarKey::Output].toString().toStdString();
    if (!IsCsvOption(kind)) {
      throw InputError("merge: '" + Echoed(path) + "' is the " + Echoed(kind) +
                       " output, which merge does not join");
    }
    input->Check();
    // The first part named sets what the others must match. Version is compared first, so a part
    // that differs in several ways is reported as another version's.
    if (found.empty()) {
      first = sidecar;
      sweep = runs;
      parts = count;
    } else if (sidecar[SidecarKey::Version] != first[SidecarKey::Version]) {
      throw InputError("merge: '" + Echoed(path) +
                       "' was made by another version of tolvane-lab");
    } else if (sidecar[SidecarKey::Output] != first[SidecarKey::Output]) {
      throw InputError("merge: '" + Echoed(path) +
                       "' is another kind of output");
    } else if (runs != sweep || count != parts) {
      throw InputError("merge: '" + Echoed(path) +
                       "' is a part of another sweep");
    }
    if (!seen.insert(index).second) {
      throw InputError("merge: shard " + std::to_string(index) + "/" +
                       std::to_string(parts) + " is given twice");
    }
    // The part keeps its runs with the shard in them, since the survival tables are merged using
    // the number of runs each shard had.
    found.push_back({std::move(input), index, partRuns});
  }
  // Counting up from 0 reports the lowest gap: with shards 0 and 2 of 3 given, shard 1 is named.
  for (std::int64_t index = 0; index < parts; ++index) {
    if (seen.count(index) == 0) {
      throw InputError("merge: shard " + std::to_string(index) + "/" +
                       std::to_string(parts) + " is missing");
    }
  }
  // The indexes are distinct by now, so the order does not depend on how the parts were named on
  // the command line.
  std::sort(found.begin(), found.end(),
            [](const Part& a, const Part& b) { return a.Index < b.Index; });
  QJsonArray joined;
  for (const Part& part : found) {
    joined.append(QString::fromLocal8Bit(part.Input->Path().c_str()));
  }
  // The result's runs facts carry no shard, so they describe the whole sweep, with the parts
  // listed in shard order.
  QJsonObject runs = sweep;
  runs[RunsKey::MergedFrom] = joined;
  OutputSet outputs;
  const OutputSet::Id outId = outputs.Declare(
      "--out", options.Out, first[SidecarKey::Output].toString().toStdString());
  // The set is told of each input's path before Open, while nothing has been written yet.
  for (const Part& part : found) {
    outputs.Reserve("shard " + std::to_string(part.Index), part.Input->Path());
  }
  const std::string kind = first[SidecarKey::Output].toString().toStdString();
  outputs.Open(runs);
  // Rows of a table cannot just be appended, as several shards may count runs of the same design
  // point. MergeTable commits the output itself, so there is no Commit on this path.
  if (IsTable(kind)) {
    std::vector<TablePart> tables;
    for (const Part& part : found) {
      tables.push_back({part.Input.get(), part.Runs});
    }
    MergeTable(kind, tables, outputs[outId]);
    return 0;
  }

  // The header once, then every part's rows in shard order: the bytes the
  // sweep writes on one machine.
  Output& out = outputs[outId];
  std::string header;
  for (const Part& part : found) {
    const std::string& path = part.Input->Path();
    std::string line;
    bool headed = false;
    // The bytes come in pieces that may end anywhere, so the header is gathered in `line` until
    // its newline. For "slider,se" then "ed\n0,1\n", the first piece only adds to `line`; the
    // second completes "slider,seed" and leaves "0,1\n" to be written as rows.
    part.Input->Read([&](std::string_view bytes) {
      if (!headed) {
        const std::size_t end = bytes.find('\n');
        line.append(bytes.substr(0, end));
        if (end == std::string_view::npos) {
          return true;
        }
        headed = true;
        bytes.remove_prefix(end + 1);
        // The first part's header is written and the later ones are only compared with it, column
        // order included, because the rows are copied without being parsed.
        if (header.empty()) {
          header = line;
          out.Write(header + "\n");
        } else if (line != header) {
          throw InputError("merge: '" + Echoed(path) +
                           "' has other columns than the first part");
        }
      }
      out.Write(bytes);
      return true;
    });
    // An empty part, or one without a newline, ends up here.
    if (!headed) {
      throw InputError("merge: '" + Echoed(path) + "' has no header line");
    }
  }
  // Reached only when every part has been read to its end and had the same header.
  out.Commit();
  return 0;
}

}  // namespace

CommandAction DeclareMerge(CLI::App& command) {
  // CLI11 keeps references to Out and Parts and writes to them when it parses, after this function
  // has returned. The returned action shares ownership, so it must be kept at least until parsing
  // is done.
  auto options = std::make_shared<MergeOptions>();
  command.add_option("--out", options->Out, "Write the joined file here")
      ->type_name("FILE")
      ->required();
  command
      .add_option("parts", options->Parts,
                  "The parts' --csv, --steps, --summary, --survival, "
                  "--survival-summary, --stats, --correlation or "
                  "--cluster-sizes files, each beside its "
                  "sidecar")
      ->type_name("PART")
      ->required();
  command.footer(Wrapped(
      "The parts may come in any order: their sidecars say which shard of "
      "which sweep each is, and merge checks each against its sidecar. CSV "
      "rows are joined in shard order, the header once; the summary, "
      "survival and statistics tables are made anew from the parts' counts. "
      "The result is the file the sweep writes on one machine, byte for "
      "byte."));
  return [options] { return Merge(*options); };
}
