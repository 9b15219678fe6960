/*
 * Narrows a sweep's chart to the rows, group and endings asked for on the command line. The
 * command-line parser fills a struct of plain text; the constructor then parses each option,
 * checks it against the design found in the file and keeps the chosen values as sets. An option
 * not given leaves its optional empty, which lets everything through. Since all refusals happen in
 * the constructor, the tests of points and endings, the caption and the list of selected points
 * only consult those sets. A design point must pass every axis to be selected.
 */
#include "PlotSelection.h"

#include <algorithm>

#include "Endings.h"
#include "Groups.h"
#include "InputError.h"
#include "Numbers.h"
#include "OptionText.h"
#include "RunBounds.h"
#include "SentenceList.h"

namespace {

// Whether `values` (none: not chosen) holds `value`.
template <typename Value>
bool In(const std::optional<std::set<Value>>& values, const Value& value) {
  // An absent set passes every value, while a set that is present but empty would pass none; an
  // option not given must therefore stay nullopt.
  return !values || values->contains(value);
}

// The one spelling of a size, such as "64x48", used both to compare the sizes asked for with the
// file's and to name them in a refusal.
std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// One axis's values as given, each checked to be one the design has.
// `has`: whether the file has the axis's column; `why`: what it lacks
// otherwise.
std::optional<std::set<int>> AxisValues(const std::string& text,
                                        const char* option, std::int64_t most,
                                        const std::vector<int>& design,
                                        bool has, const std::string& why) {
  if (text.empty()) {
    return std::nullopt;
  }
  // Parsing comes before the check for the column, so the text's form is judged first even where
  // the file lacks the axis.
  const std::vector<std::int64_t> values = ParseValues(text, option, 0, most);
  if (!has) {
    throw InputError(std::string(option) + ": " + why);
  }
  // The set sorts the design's values and drops repeats, so a refusal lists each value once, in
  // ascending order.
  std::set<int> known(design.begin(), design.end());
  std::set<int> chosen;
  // One value that the design lacks refuses the whole option instead of being dropped. With a
  // design of 10, 20 and 30, "10,25" accepts 10 and then fails at 25, naming the three values
  // there are.
  for (const std::int64_t value : values) {
    if (!known.contains(static_cast<int>(value))) {
      std::vector<std::string> names;
      for (const int one : known) {
        names.push_back(std::to_string(one));
      }
      throw InputError(std::string(option) + ": no row has " +
                       std::to_string(value) + "; the file has " +
                       SentenceList(names, "and"));
    }
    chosen.insert(static_cast<int>(value));
  }
  return chosen;
}

}  // namespace

// The options are bound to the fields of `text` by reference, so it must outlive the parsing of
// the command. They stay plain text here because the values can be checked only once the file's
// design is known.
void AddPlotSelectionOptions(CLI::App& command, PlotSelectionText& text) {
  const std::string only = "Of a sweep's table: draw only the rows ";
  command
      .add_option("--slider", text.Sliders,
                  only + "of these slider positions, A..B or A,B,C")
      ->type_name("SLIDERS");
  command
      .add_option("--a", text.APercents,
                  only +
                      "of these group A percentages of the mix, A..B or "
                      "A,B,C")
      ->type_name("PERCENTS");
  command
      .add_option("--b", text.BPercents,
                  only + "of these group B percentages of the mix")
      ->type_name("PERCENTS");
  command
      .add_option("--land-size", text.Sizes,
                  only +
                      "of these land sizes, W,WxH,... (the sweep's "
                      "--size)")
      ->type_name("SIZES");
  command
      .add_option("--a-survives-with", text.ASurvivesWith,
                  only + "of these thresholds of group A's survival")
      ->type_name("KS");
  command
      .add_option("--b-dies-with", text.BDiesWith,
                  only + "of these thresholds of group B's death")
      ->type_name("KS");
  command
      .add_option("--group", text.Group,
                  "Draw one group's lines only: of a run, a sweep's --csv, "
                  "--steps, --stats (its people) or --survival")
      ->type_name("a|b");
  command
      .add_option(
          "--ending", text.Endings,
          "Of --summary: draw only these endings, E,E,... (" +
              [] {
                // The list is built from EndingNames when the option is added, so the help names
                // the same endings that the constructor accepts.
                std::string names;
                for (const EndingName& ending : EndingNames) {
                  names += names.empty() ? "" : ", ";
                  names += ending.Name;
                }
                return names;
              }() +
              ")")
      ->type_name("ENDINGS");
}

PlotSelection::PlotSelection(const PlotSelectionText& text,
                             const SweepDesign& design,
                             const SelectionFits& fits) {
  const SweptAxes axes = AxesOf(design);
  const std::string noDesign = "a run's rows have no design columns";
  // `columns`: "the X column" or "the X and Y columns".
  const auto why = [&](const char* columns, const char* sweep) {
    return fits.Design ? std::string("the file has no ") + columns +
                             ": its sweep " + sweep
                       : noDesign;
  };
  // The slider's column is expected in any file with a design, so the only reason to lack it is
  // having no design.
  sliders_ = AxisValues(text.Sliders, "--slider", MostSlider, design.Sliders,
                        fits.Design, noDesign);
  // Both percentages hang on the same condition: only a sweep of the mix set-up has their columns.
  aPercents_ = AxisValues(text.APercents, "--a", MostPercent, design.APercents,
                          fits.Design && axes.Mix,
                          why("a_percent column", "was not of the mix set-up"));
  bPercents_ = AxisValues(text.BPercents, "--b", MostPercent, design.BPercents,
                          fits.Design && axes.Mix,
                          why("b_percent column", "was not of the mix set-up"));
  aSurvivesWith_ = AxisValues(
      text.ASurvivesWith, "--a-survives-with", MostThreshold,
      design.ASurvivesWith, fits.Design && axes.ASurvivesWith,
      why("a_survives_with column", "had one threshold of group A's survival"));
  bDiesWith_ = AxisValues(
      text.BDiesWith, "--b-dies-with", MostThreshold, design.BDiesWith,
      fits.Design && axes.BDiesWith,
      why("b_dies_with column", "had one threshold of group B's death"));
  // Sizes are pairs and not single numbers, so they cannot go through AxisValues; the steps and
  // their order are the same.
  if (!text.Sizes.empty()) {
    const std::vector<SizeSpec> sizes = ParseSizeList(text.Sizes);
    if (!fits.Design || !axes.Sizes) {
      throw InputError("--land-size: " +
                       why("width and height columns", "had one land size"));
    }
    std::vector<std::string> known;
    for (const LandShape& size : design.Sizes) {
      known.push_back(SizeText(size.Width, size.Height));
    }
    // The optional is made to hold a set before the loop, since the loop inserts through it.
    sizes_.emplace();
    for (const SizeSpec& size : sizes) {
      const std::string name =
          SizeText(static_cast<int>(size.Width), static_cast<int>(size.Height));
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        throw InputError("--land-size: no row has " + name + "; the file has " +
                         SentenceList(known, "and"));
      }
      sizes_->emplace(size.Width, size.Height);
    }
  }
  if (!text.Group.empty()) {
    // The name is checked before the kind of file, so a misspelt group is reported as such even
    // where --group does not apply.
    const auto name =
        std::find(GroupNames.begin(), GroupNames.end(), text.Group);
    if (name == GroupNames.end()) {
      throw InputError("--group: expected a or b, got '" + Echoed(text.Group) +
                       "'");
    }
    if (!fits.Group) {
      throw InputError(std::string("--group goes with ") + fits.Kinds);
    }
    // The position in GroupNames is kept, not the name: 0 for group A and 1 for group B, as the
    // caption reads it.
    group_ = static_cast<int>(name - GroupNames.begin());
  }
  if (!text.Endings.empty()) {
    std::vector<std::string> names;
    for (const EndingName& ending : EndingNames) {
      names.emplace_back(ending.Name);
    }
    endings_.emplace();
    std::size_t start = 0;
    // Splits at commas: each pass takes the text up to the next comma, and the pass that finds
    // none takes the rest. A trailing comma leaves an empty last name, which is looked up like the
    // others.
    for (std::size_t comma = 0; comma != std::string::npos; start = comma + 1) {
      comma = text.Endings.find(',', start);
      const std::string name = text.Endings.substr(
          start, comma == std::string::npos ? comma : comma - start);
      const auto at = std::find_if(
          EndingNames.begin(), EndingNames.end(),
          [&](const EndingName& ending) { return name == ending.Name; });
      if (at == EndingNames.end()) {
        throw InputError("--ending: '" + Echoed(name) + "' is not one of " +
                         SentenceList(names, "or"));
      }
      // The reason is stored, not the name, so that rows can be tested by their ending directly; a
      // name given twice counts once.
      endings_->insert(at->Reason);
    }
    // Whether the file takes this option is asked last, after its names have been checked.
    if (!fits.Ending) {
      throw InputError("--ending goes with a --summary file");
    }
  }
}

bool PlotSelection::Selected(const DesignPoint& point) const {
  return In(sliders_, point.Slider) &&
         (!aPercents_ || (point.APercent && In(aPercents_, *point.APercent))) &&
         (!bPercents_ || (point.BPercent && In(bPercents_, *point.BPercent))) &&
         In(sizes_, std::pair{point.Width, point.Height}) &&
         In(aSurvivesWith_, point.ASurvivesWith) &&
         In(bDiesWith_, point.BDiesWith);
}

bool PlotSelection::Selected(EndedBecause ending) const {
  return In(endings_, ending);
}

std::string PlotSelection::Described() const {
  std::vector<std::string> parts;
  const auto axis = [&](const std::optional<std::set<int>>& values,
                        const std::string& before, const std::string& after) {
    if (values) {
      std::vector<std::string> names;
      // A set is walked in ascending order, so the caption does not depend on how the option was
      // typed: "5,2" reads as 2 and 5.
      for (const int value : *values) {
        names.push_back(std::to_string(value));
      }
      parts.push_back(before + SentenceList(names, "and") + after);
    }
  };
  axis(sliders_, "slider ", "");
  axis(aPercents_, "A ", " %");
  axis(bPercents_, "B ", " %");
  if (sizes_) {
    std::vector<std::string> names;
    for (const auto& [width, height] : *sizes_) {
      names.push_back(std::to_string(width) + " x " + std::to_string(height));
    }
    parts.push_back("size " + SentenceList(names, "and"));
  }
  axis(aSurvivesWith_, "A survives with ", "");
  axis(bDiesWith_, "B dies with ", "");
  // This asks whether a group was chosen, not which one: group A is stored as 0 and must still be
  // named.
  if (group_) {
    parts.emplace_back(*group_ == 0 ? "group A" : "group B");
  }
  if (endings_) {
    std::vector<std::string> names;
    // Walking the table of names instead of the set gives the endings in the table's order, and
    // turns each stored reason back into its name.
    for (const EndingName& ending : EndingNames) {
      if (endings_->contains(ending.Reason)) {
        names.emplace_back(ending.Name);
      }
    }
    parts.push_back("ending " + SentenceList(names, "or"));
  }
  std::string text;
  // The separator goes before each part but the first. With nothing chosen there are no parts, and
  // the caption text stays empty.
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

std::vector<DesignPoint> PlotSelection::PointsOf(
    const SweepDesign& design) const {
  std::vector<DesignPoint> points = DesignPoints(design);
  // Uses the same test as single rows do, so this list and the rows drawn agree on what is
  // selected. The erasing works on a list of its own and leaves `design` as it was.
  std::erase_if(points,
                [this](const DesignPoint& point) { return !Selected(point); });
  return points;
}
