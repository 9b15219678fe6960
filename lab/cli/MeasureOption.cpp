#include "MeasureOption.h"

#include <QJsonArray>
#include <vector>

#include "CsvColumns.h"
#include "HelpText.h"
#include "InputError.h"

namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const MeasureName& name : MeasureNames) {
    names.emplace_back(name.Name);
  }
  return names;
}

}  // namespace

void AddMeasuresOption(CLI::App& command, std::string& text,
                       const std::string& rows) {
  std::string columns;
  for (std::size_t i = 0; i < MeasureNames.size(); ++i) {
    std::vector<std::string> names;
    for (const auto& column : MeasureTables[i].Columns) {
      names.emplace_back(column.Name);
    }
    columns += std::string(i == 0 ? "" : "; ") + MeasureNames[i].Name + ": " +
               Listed(names, "and");
  }
  command
      .add_option("--measures", text,
                  "Measure " + rows +
                      " besides the people: " + Listed(Names(), "and") +
                      ", comma-separated; their columns follow the others (" +
                      columns + ")")
      ->type_name("NAME[,NAME...]");
}

std::string MeasureColumnsHelp() {
  std::string text;
  for (const MeasureColumns& table : MeasureTables) {
    text += (text.empty() ? "" : ", ") + CsvHelp(table.Columns);
  }
  return text;
}

MeasureSet ParseMeasures(const std::string& text) {
  MeasureSet measures;
  if (text.empty()) {
    return measures;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string name = text.substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    bool known = false;
    for (const MeasureName& measure : MeasureNames) {
      if (name == measure.Name) {
        measures.Add(measure.Kind);
        known = true;
      }
    }
    if (!known) {
      throw InputError("--measures: '" + Echoed(name) + "' is not one of " +
                       Listed(Names(), "or"));
    }
    if (comma == std::string::npos) {
      return measures;
    }
    start = comma + 1;
  }
}

void AddMeasureFacts(QJsonObject& runs, MeasureSet measures) {
  if (!measures.Any()) {
    return;
  }
  QJsonArray names;
  for (const MeasureName& measure : MeasureNames) {
    if (measures.Has(measure.Kind)) {
      names.append(QString::fromUtf8(measure.Name));
    }
  }
  runs["measures"] = names;
}
