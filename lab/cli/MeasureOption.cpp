#include "MeasureOption.h"

#include <QJsonArray>
#include <vector>

#include "CsvColumns.h"
#include "HelpText.h"
#include "OptionText.h"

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
                  "Measure " + rows + " besides the people: " +
                      Listed(MeasureNameList(), "and") +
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
