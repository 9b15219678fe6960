#include "Sidecar.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <fstream>
#include <vector>

#include "CsvOutputs.h"
#include "InputError.h"

namespace {

std::vector<std::string> commandLine;

std::string SidecarText(const std::string& option, const QJsonObject& runs,
                        const QJsonObject& facts, const QJsonObject& file) {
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
  for (auto fact = facts.begin(); fact != facts.end(); ++fact) {
    sidecar[fact.key()] = fact.value();
  }
  if (!file.isEmpty()) {
    sidecar["file"] = file;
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
  QCryptographicHash hash(QCryptographicHash::Sha256);
  qint64 bytes = 0;
  qint64 lines = 0;
  std::string chunk(1 << 16, '\0');
  while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
         file.gcount() > 0) {
    const auto size = static_cast<std::size_t>(file.gcount());
    hash.addData(QByteArrayView(chunk.data(), static_cast<qsizetype>(size)));
    bytes += static_cast<qint64>(size);
    lines += std::count(
        chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size), '\n');
  }
  if (file.bad()) {
    throw InputError("cannot read '" + Echoed(path) + "'");
  }
  QJsonObject facts;
  facts["bytes"] = static_cast<double>(bytes);
  facts["sha256"] = QString::fromLatin1(hash.result().toHex());
  if (csv) {
    facts["rows"] = static_cast<double>(std::max<qint64>(lines - 1, 0));
  }
  return facts;
}

Output::SidecarMaker Sidecar(const std::string& option, const QJsonObject& runs,
                             const QJsonObject& facts) {
  const bool csv = IsCsvOption(option);
  return [option, runs, facts, csv](const std::string& written) {
    return SidecarText(option, runs, facts, FileFacts(written, csv));
  };
}

std::string PartialSidecar(const std::string& option, const QJsonObject& runs,
                           const QJsonObject& facts) {
  QJsonObject partial = facts;
  partial["partial"] = true;
  return SidecarText(option, runs, partial, {});
}

void WriteSidecarAt(const std::string& sidecarPath, const std::string& option,
                    const QJsonObject& runs) {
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
  if (document.isNull() || !document.isObject()) {
    throw InputError("'" + Echoed(path) + "' is not a sidecar: " +
                     error.errorString().toStdString());
  }
  return document.object();
}
