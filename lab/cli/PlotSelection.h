#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DesignPoint.h"
#include "SweepDesign.h"
#include "SweepRow.h"

// Which rows of a sweep's table plot draws: the design points whose values
// are among those given for each axis (in the sweep's own syntax: --slider
// A..B or A,B,C, --a, --b, --a-survives-with, --b-dies-with, and
// --land-size W,WxH,... for its --size, which is the picture's here), one
// group's lines (--group a|b) and, of the summary, some
// endings (--ending).

// The options as given; empty where not.
struct PlotSelectionText {
  std::string Sliders;
  std::string APercents;
  std::string BPercents;
  std::string Sizes;
  std::string ASurvivesWith;
  std::string BDiesWith;
  std::string Group;
  std::string Endings;
};

void AddPlotSelectionOptions(CLI::App& command, PlotSelectionText& text);

// What a kind of file may be chosen by.
struct SelectionFits {
  bool Design = false;     // a sweep's rows, with its design columns
  bool Group = false;      // charts with a line for each group
  bool Ending = false;     // the endings' chart
  const char* Kinds = "";  // where --group goes, for its refusal
};

class PlotSelection {
 public:
  // The options read and checked against the file's `design`, each refused
  // in one line naming it (an InputError): an axis the file has no column
  // of, a value none of its points has (naming those it has), an option its
  // kind of file does not take.
  PlotSelection(const PlotSelectionText& text, const SweepDesign& design,
                const SelectionFits& fits);

  bool Selected(const DesignPoint& point) const;
  bool Selected(EndedBecause ending) const;
  // The design's points that are selected, in its order.
  std::vector<DesignPoint> PointsOf(const SweepDesign& design) const;

  std::optional<int> Group() const { return group_; }

  // What is chosen, for the chart's caption ("slider 2 and 5, A 30 %,
  // group B"); empty where all is drawn.
  std::string Described() const;

 private:
  std::optional<std::set<int>> sliders_;
  std::optional<std::set<int>> aPercents_;
  std::optional<std::set<int>> bPercents_;
  std::optional<std::set<std::pair<int, int>>> sizes_;
  std::optional<std::set<int>> aSurvivesWith_;
  std::optional<std::set<int>> bDiesWith_;
  std::optional<int> group_;
  std::optional<std::set<EndedBecause>> endings_;
};
