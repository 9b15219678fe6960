/*
 * Writes a JSON record beside an output file and reads such records back. RecordCommandLine has to
 * run before the first write: it fills a variable that WriteSidecarAt copies into each record, and
 * without it the command_line array comes out empty. ReadSidecar checks only that the file holds a
 * JSON object, so its callers must test for the keys they need.
 */
#include "Sidecar.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

#include "Numbers.h"

namespace {

std::vector<std::string> commandLine;

}  // namespace

void RecordCommandLine(int argc, char** argv) {
  commandLine.assign(argv, argv + argc);
}

void WriteSidecar(const Output& output, const std::string& path,
                  const std::string& option, const QJsonObject& runs) {
  // An output that is not a file has no path to put a sidecar beside, so nothing is written; for a
  // file, "runs.csv" gives "runs.csv.json".
  if (output.IsFile()) {
    WriteSidecarAt(path + ".json", option, runs);
  }
}

void WriteSidecarAt(const std::string& sidecarPath, const std::string& option,
                    const QJsonObject& runs) {
  QJsonArray words;
  for (const std::string& word : commandLine) {
    words.append(QString::fromLocal8Bit(word.c_str()));
  }
  QJsonObject sidecar;
  sidecar["tool"] = "tolvane-lab";
  sidecar["version"] = TOLVANE_VERSION;
  sidecar["command_line"] = words;
  sidecar["date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
  sidecar["output"] = QString::fromStdString(option);
  sidecar["runs"] = runs;
  Output file(sidecarPath, option + " sidecar");
  file.Write(QJsonDocument(sidecar).toJson().toStdString());
  file.Commit();
}

QJsonObject ReadSidecar(const std::string& path) {
  QFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::ReadOnly)) {
    throw LabError("cannot read '" + Shown(path) +
                   "': " + file.errorString().toStdString());
  }
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(file.readAll(), &error);
  if (document.isNull() || !document.isObject()) {
    throw LabError("'" + Shown(path) +
                   "' is not a sidecar: " + error.errorString().toStdString());
  }
  return document.object();
}
