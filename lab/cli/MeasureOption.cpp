/*
 * Builds the help for measures from the same tables that describe their columns, so the two cannot
 * drift apart.
 */
#include "MeasureOption.h"

#include <vector>

#include "CsvColumns.h"
#include "HelpText.h"
#include "OptionText.h"

// CLI11 keeps a reference to `text` and fills it while parsing, so the string must outlive the
// parse.
void AddMeasuresOption(CLI::App& command, std::string& text,
                       const std::string& rows) {
  std::string columns;
  // One index reads both arrays, so they must hold the measures in the same order.
  for (std::size_t i = 0; i < MeasureNames.size(); ++i) {
    std::vector<std::string> names;
    for (const auto& column : MeasureTables[i].Columns) {
      names.emplace_back(column.Name);
    }
    columns += std::string(i == 0 ? "" : "; ") + MeasureNames[i].Name + ": " +
               SentenceList(names, "and");
  }
  command
      .add_option("--measures", text,
                  "Measure " + rows + " besides the people: " +
                      SentenceList(MeasureNameList(), "and") +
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
