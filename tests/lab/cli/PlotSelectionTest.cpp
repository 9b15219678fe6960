// plot draws a chosen part of a table: the design points whose values are
// among those given (and so as few as a chart tells apart out of a sweep of
// many), one group's lines, some endings; --y draws any column of the step
// rows the same as the same sweep's --stats draws it, mean or median; and
// each choice a file cannot have is refused in one line naming its option.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LabProgram.h"
#include "SvgTexts.h"

namespace {

QByteArray BytesOf(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// A mix sweep of 22 design points (11 slider positions by two mixes), twice
// as many as a chart tells apart, with measures, and all its tables; a
// sweep over sizes and a threshold; and a run's rows.
class PlotSelection : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const Result made = Shell(
        "$LAB sweep --quiet --setup mix --slider 0..10 --a 30,50 --b 20 "
        "--seeds 1..4 --size 24 --generations 60 --every 10 --measures "
        "interface,order --csv f.csv --summary m.csv --survival v.csv "
        "--stats t.csv --steps s.csv && "
        "$LAB sweep --quiet --slider 3,4 --size 20,24x20 --b-dies-with 3,4 "
        "--seeds 1..2 --generations 20 --every 10 --csv /dev/null --stats "
        "u.csv && "
        "$LAB run --setup random --seed 7 --generations 50 --csv r.csv",
        folder_->path());
    ASSERT_EQ(made.ExitCode, 0) << made.Out;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // plot's SVG of `table` with `options` at `out`.
  static QString Drawn(const std::string& table, const std::string& options,
                       const std::string& out = "chart.svg") {
    const Result drawn = RunLab(
        "plot " + table + ".csv --out " + out + " " + options, folder_->path());
    EXPECT_EQ(drawn.ExitCode, 0)
        << table << " " << options << ": " << drawn.Out;
    return folder_->filePath(QString::fromStdString(out));
  }

  static QTemporaryDir* folder_;
};

QTemporaryDir* PlotSelection::folder_ = nullptr;

std::string Point(int slider, int a) {
  return "Slider " + std::to_string(slider) + ", " + std::to_string(a) +
         " % A, 20 % B, 24 x 24";
}

// The legend names (coloured charts) or categories (the others) are
// exactly the chosen design points'.
TEST_F(PlotSelection, DrawsExactlyTheChosenPoints) {
  const struct {
    const char* Table;
    const char* Options;
    std::set<std::string> Named;
  } cases[] = {
      {"t", "--slider 2,5 --a 30", {Point(2, 30), Point(5, 30)}},
      {"s", "--slider 0..2 --a 50", {Point(0, 50), Point(1, 50), Point(2, 50)}},
      {"v", "--slider 9 --b 20 --group a", {Point(9, 30), Point(9, 50)}},
      {"t",
       "--y interface --summary-of median --slider 1,3 --a 50",
       {Point(1, 50), Point(3, 50)}},
      {"s", "--y order --slider 10 --a 30", {Point(10, 30)}},
      {"f", "--slider 4..5 --a 50", {"4", "5"}},
      {"f", "--slider 9", {"9", "30 % A / 20 % B", "50 % A / 20 % B"}},
      {"m",
       "--slider 7 --ending none,cycled",
       {"7", "30 % A / 20 % B", "50 % A / 20 % B"}},
      {"u",
       "--land-size 24x20 --b-dies-with 4 --slider 4",
       {"Slider 4, 24 x 20, B dies with 4"}},
      {"u",
       "--land-size 20",
       {"Slider 3, 20 x 20", "Slider 3, 20 x 20, B dies with 4",
        "Slider 4, 20 x 20", "Slider 4, 20 x 20, B dies with 4"}},
  };
  // The finals' and the endings' categories are the slider positions, their
  // series the mixes; no tick of their people or shares is 1..10.
  const QRegularExpression named(
      QStringLiteral("^(Slider \\d+, .*|\\d+ % A / \\d+ % B)$"));
  const QRegularExpression category(QStringLiteral("^([1-9]|10)$"));
  for (const auto& [table, options, expected] : cases) {
    const bool categorical =
        std::string_view(table) == "f" || std::string_view(table) == "m";
    std::set<std::string> seen;
    for (const std::string& text : TextsOf(Drawn(table, options))) {
      const QString shown = QString::fromStdString(text);
      if (named.match(shown).hasMatch() ||
          (categorical && category.match(shown).hasMatch())) {
        seen.insert(text);
      }
    }
    EXPECT_EQ(seen, expected) << table << " " << options;
  }
}

// One group's lines: the others' legend entries, dashes (group B's) or
// title are not there.
TEST_F(PlotSelection, DrawsOneGroupsLines) {
  const struct {
    const char* Table;
    const char* Group;
    const char* Shown;   // a text of the chart
    const char* Hidden;  // and one it has with both groups
  } cases[] = {
      {"r", "a", "Group A", "Group B"},
      {"r", "b", "Group B", "Group A"},
      {"f", "b", "Group B median", "Group A median"},
      {"s", "a",
       "People of group A over the generations: median and "
       "quartiles over the seeds",
       ""},
      {"t", "b",
       "People of group B over the generations: median and "
       "quartiles over the seeds",
       ""},
      {"v", "b", "Survival of group B (Kaplan-Meier, 95 % bands)", ""},
  };
  for (const auto& [table, group, shown, hidden] : cases) {
    const std::string options =
        std::string("--group ") + group +
        (std::string(table) == "r" ? "" : " --slider 3 --a 30");
    const QString path = Drawn(table, options);
    const std::vector<std::string> texts = TextsOf(path);
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end())
        << table << " " << group;
    if (*hidden != '\0') {
      EXPECT_EQ(std::find(texts.begin(), texts.end(), hidden), texts.end())
          << table << " " << group;
    }
    // Group B's lines are the dashed ones where a colour is a point's.
    if (std::string("stv").find(table) != std::string::npos) {
      EXPECT_EQ(BytesOf(path).contains("stroke-dasharray"),
                std::string(group) == "b")
          << table << " " << group;
    }
  }
}

// --y of the step rows is tallied by the engine as --stats is: the same
// chart, byte for byte, of the mean and of the median, of a measure and of
// the people.
TEST_F(PlotSelection, StepRowsDrawWhatTheStatsDraw) {
  const struct {
    const char* Steps;
    const char* Stats;
  } columns[] = {{"interface", "interface"},
                 {"order", "order"},
                 {"group_a", "a"},
                 {"group_b", "b"}};
  for (const auto& [steps, stats] : columns) {
    for (const char* summary : {"mean", "median"}) {
      const std::string chosen =
          std::string(" --summary-of ") + summary + " --slider 0,4,8";
      const QByteArray ofSteps = BytesOf(
          Drawn("s", std::string("--y ") + steps + chosen, "steps.svg"));
      const QByteArray ofStats = BytesOf(
          Drawn("t", std::string("--y ") + stats + chosen, "stats.svg"));
      EXPECT_FALSE(ofSteps.isEmpty());
      EXPECT_EQ(ofSteps, ofStats) << steps << " " << summary;
    }
  }
  const std::vector<std::string> texts =
      TextsOf(Drawn("s", "--y interface --summary-of median --slider 1"));
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Median interface over the seeds, with its quartiles"),
            texts.end());
}

struct Refusal {
  const char* Name;
  const char* Plot;  // plot's arguments, drawing out.png
  const char* Message;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.Name; }

class PlotSelectionRefuses : public PlotSelection,
                             public testing::WithParamInterface<Refusal> {};

TEST_P(PlotSelectionRefuses, WithOneLineAndNoPicture) {
  const Result result =
      Shell(std::string("rm -f out.png; $LAB plot ") + GetParam().Plot +
                " --out out.png 2>&1 >/dev/null; echo \"status $?\"",
            folder_->path());
  EXPECT_EQ(result.Out, std::string("tolvane-lab: error: ") +
                            GetParam().Message + "\nstatus 2\n");
  EXPECT_FALSE(QImage(folder_->filePath("out.png")).width() > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotSelectionRefuses,
    testing::Values(
        Refusal{"AValueNoRowHas", "t.csv --slider 3 --a 40",
                "--a: no row has 40; the file has 30 and 50"},
        Refusal{"AnAxisNotSwept", "t.csv --a-survives-with 3",
                "--a-survives-with: the file has no a_survives_with column: "
                "its sweep had one threshold of group A's survival"},
        Refusal{"SizesNotSwept", "f.csv --land-size 24",
                "--land-size: the file has no width and height columns: its "
                "sweep had one land size"},
        Refusal{"AnAxisOfARun", "r.csv --slider 1",
                "--slider: a run's rows have no design columns"},
        Refusal{"MorePointsThanColours", "s.csv --slider 0..10",
                "--out: a chart tells at most 11 design points apart by "
                "their colours, and the rows chosen have 22: choose fewer "
                "(--slider, --a, --b, --land-size, --a-survives-with, "
                "--b-dies-with)"},
        Refusal{"AGroupOfTheSummary", "m.csv --group a",
                "--group goes with a run's --csv, a sweep's --csv, --steps, "
                "--stats or --survival, without --y"},
        Refusal{"AGroupOfAColumn", "t.csv --slider 1 --y a --group a",
                "--group goes with a run's --csv, a sweep's --csv, --steps, "
                "--stats or --survival, without --y"},
        Refusal{"NoSuchGroup", "f.csv --group c",
                "--group: expected a or b, got 'c'"},
        Refusal{"AnEndingOfTheStats", "t.csv --slider 1 --ending cycled",
                "--ending goes with a --summary file"},
        Refusal{"NoSuchEnding", "m.csv --ending cycled,won",
                "--ending: 'won' is not one of died_out_a, died_out_b, "
                "stood_still, cycled or none"},
        Refusal{"ASummaryWithoutAColumn", "s.csv --summary-of median",
                "--summary-of goes with --y"},
        Refusal{"NoSuchSummary", "t.csv --y order --summary-of mode",
                "--summary-of: expected mean or median, got 'mode'"},
        Refusal{"TheMedianOfBinder",
                "t.csv --slider 1 --y binder --summary-of median",
                "--summary-of: binder is one value of the seeds as a whole, "
                "with no median"},
        Refusal{"AColumnTheStepsHaveNot", "s.csv --slider 1 --y a",
                "--y: 'a' is no column this file can draw the mean of: "
                "group_a, group_b, interface or order"},
        Refusal{"AColumnOfTheFinals", "f.csv --y group_a",
                "--y goes with a --stats file or --steps rows"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
