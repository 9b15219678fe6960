/*
 * Turns the rows of a run or a sweep into CSV text, and the columns' meanings into help text, from
 * constant tables that pair a column's name with a function reading its value off a row. For a
 * run, RowColumns joins the fixed columns with those of the measures asked for; for a sweep,
 * AfterDesign puts the design point's columns first and Chosen drops those of axes not swept. The
 * resulting sequence goes to CsvHeader once and to CsvLine for the rows. Only position ties a
 * value to its name, so header and lines have to be made from the same sequence in the same order.
 */
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "Advance.h"
#include "DerivedMeasures.h"
#include "Endings.h"
#include "Measures.h"
#include "SweepRow.h"
#include "TableValue.h"

// The CSV columns of each output, each written once: its name, what it
// holds, and its value in a row. The header, every row and the --help
// wording all come from these tables, so a new column is one field of the
// row and one entry here.
// The axis of a sweep's design whose column a column is, if any.
enum class ColumnAxis { None, Mix, Sizes, ASurvivesWith, BDiesWith };

// One column for rows of type Row. Value is a plain function pointer, so a lambda fits only if it
// captures nothing; that is what lets the tables be constants. The defaults let AfterDesign create
// an array first and fill it afterwards, but CsvLine calls Value without testing it, so a column
// in use must have one.
template <typename Row>
struct CsvColumn {
  // Both texts are kept as pointers and copied as such into vectors, so they have to outlive the
  // columns, as string literals do. CsvHeader writes Name without quoting, so it must hold no
  // comma, quote or line break.
  const char* Name = "";
  const char* Meaning = "";
  TableValue (*Value)(const Row&) = nullptr;
  // Written only where the runs sweep this axis (see Chosen).
  ColumnAxis Axis = ColumnAxis::None;
};

// Whether `axes` sweeps `axis` (None: always).
constexpr bool Swept(const SweptAxes& axes, ColumnAxis axis) {
  // The switch has no default, so a compiler that warns of unhandled enumerators can point here
  // when an axis is added.
  switch (axis) {
    case ColumnAxis::None:
      return true;
    case ColumnAxis::Mix:
      return axes.Mix;
    case ColumnAxis::Sizes:
      return axes.Sizes;
    case ColumnAxis::ASurvivesWith:
      return axes.ASurvivesWith;
    case ColumnAxis::BDiesWith:
      return axes.BDiesWith;
  }
  // Reached only by a value that is none of the enumerators; its column is kept rather than
  // silently dropped.
  return true;
}

// The columns of `columns` that the runs have: those of an axis only where
// the runs sweep it, so that a sweep of one size and one rule has the
// columns it always had.
template <typename Columns>
auto Chosen(const Columns& columns, const SweptAxes& axes) {
  // The element type is read from columns[0] without evaluating it, so arrays, spans and vectors
  // work alike, even empty ones. Stripping the const reference leaves a type that a vector can
  // hold.
  std::vector<std::remove_cvref_t<decltype(columns[0])>> chosen;
  for (const auto& column : columns) {
    if (Swept(axes, column.Axis)) {
      chosen.push_back(column);
    }
  }
  // The order is that of `columns`. With only Sizes swept, the seven design columns come down to
  // slider, width and height.
  return chosen;
}

// The design point's columns, first in every table of a sweep.
namespace design_columns {

// This and the functions after it are templates so that they serve any row type with a DesignPoint
// in its Point member.
template <typename Row>
TableValue Slider(const Row& row) {
  return WholeValue(row.Point.Slider);
}
// The percentages are optionals, and WholeValue is handed the optional itself: a point without a
// mix must not be dereferenced here.
template <typename Row>
TableValue APercent(const Row& row) {
  return WholeValue(row.Point.APercent);
}
template <typename Row>
TableValue BPercent(const Row& row) {
  return WholeValue(row.Point.BPercent);
}
template <typename Row>
TableValue Width(const Row& row) {
  return WholeValue(row.Point.Width);
}
template <typename Row>
TableValue Height(const Row& row) {
  return WholeValue(row.Point.Height);
}
template <typename Row>
TableValue ASurvivesWith(const Row& row) {
  return WholeValue(row.Point.ASurvivesWith);
}
template <typename Row>
TableValue BDiesWith(const Row& row) {
  return WholeValue(row.Point.BDiesWith);
}

}  // namespace design_columns

// No axis is given, so it stays None and Chosen keeps the slider column in every sweep's table.
template <typename Row>
inline constexpr CsvColumn<Row> SliderColumn{"slider", "the slider position",
                                             design_columns::Slider<Row>};
// Both percentages hang on the one Mix axis, so they appear or vanish together.
template <typename Row>
inline constexpr CsvColumn<Row> APercentColumn{
    "a_percent", "with the mix set-up: each cell's chance of group A, in %",
    design_columns::APercent<Row>, ColumnAxis::Mix};
template <typename Row>
inline constexpr CsvColumn<Row> BPercentColumn{"b_percent", "and of group B",
                                               design_columns::BPercent<Row>,
                                               ColumnAxis::Mix};
// Width and height share the Sizes axis: a sweep over 50 x 40 and 50 x 60 writes both columns,
// though the width is the same throughout.
template <typename Row>
inline constexpr CsvColumn<Row> WidthColumn{
    "width", "over more than one size: the land's width",
    design_columns::Width<Row>, ColumnAxis::Sizes};
template <typename Row>
inline constexpr CsvColumn<Row> HeightColumn{
    "height", "and its height", design_columns::Height<Row>, ColumnAxis::Sizes};
// The two thresholds have an axis each, unlike the sizes, so one column can be written without the
// other.
template <typename Row>
inline constexpr CsvColumn<Row> ASurvivesWithColumn{
    "a_survives_with",
    "over more than one: the B neighbours with which an A person lives on",
    design_columns::ASurvivesWith<Row>, ColumnAxis::ASurvivesWith};
template <typename Row>
inline constexpr CsvColumn<Row> BDiesWithColumn{
    "b_dies_with",
    "over more than one: the A neighbours with which a B person dies",
    design_columns::BDiesWith<Row>, ColumnAxis::BDiesWith};

// The design point's columns, in this order, first in every table of a
// sweep.
template <typename Row>
inline constexpr std::array<CsvColumn<Row>, 7> DesignPointColumns = {{
    SliderColumn<Row>,
    APercentColumn<Row>,
    BPercentColumn<Row>,
    WidthColumn<Row>,
    HeightColumn<Row>,
    ASurvivesWithColumn<Row>,
    BDiesWithColumn<Row>,
}};

// A sweep's table: the design point's columns, then `rest`.
template <typename Row, std::size_t N>
constexpr auto AfterDesign(const std::array<CsvColumn<Row>, N>& rest) {
  // The array is as long as both tables together, and the two loops below fill it exactly, so no
  // default column with a null Value is left. With the single seed column of RunKeyColumns the
  // length is 7 + 1 = 8.
  std::array<CsvColumn<Row>, DesignPointColumns<Row>.size() + N> columns{};
  // One index runs on through both loops, which puts the first column of `rest` right after the
  // last design column: index 7.
  std::size_t i = 0;
  for (const CsvColumn<Row>& column : DesignPointColumns<Row>) {
    columns[i++] = column;
  }
  for (const CsvColumn<Row>& column : rest) {
    columns[i++] = column;
  }
  return columns;
}

// The columns a run's table has whatever measures are asked for; RowColumns starts from them.
inline constexpr std::array<CsvColumn<GenerationRow>, 5> RunColumns = {{
    {"generation",
     "the generation, from 0 for the land as set up or from the saved "
     "land's",
     [](const GenerationRow& row) { return WholeValue(row.Generation); }},
    {"group_a", "group A's people",
     [](const GenerationRow& row) { return WholeValue(row.GroupA); }},
    {"group_b", "group B's people",
     [](const GenerationRow& row) { return WholeValue(row.GroupB); }},
    {"cells_changed", "cells that changed",
     [](const GenerationRow& row) { return WholeValue(row.CellsChanged); }},
    {"draws", "random draws made",
     [](const GenerationRow& row) { return WholeValue(row.Draws); }},
}};

// The columns of each measure, after the run's columns in the order of
// MeasureNames; empty on a row that does not carry it.
inline constexpr std::array<CsvColumn<GenerationRow>, 6> PairColumns = {{
    {"pairs_aa", "neighbour pairs of two A people",
     [](const GenerationRow& row) {
       // The row may carry no pair counts, so they are tested before they are read. WholeValue
       // without an argument makes the empty value, which keeps "not measured" apart from a count
       // of 0.
       return row.Pairs ? WholeValue(row.Pairs->AA) : WholeValue();
     }},
    {"pairs_bb", "neighbour pairs of two B people",
     [](const GenerationRow& row) {
       return row.Pairs ? WholeValue(row.Pairs->BB) : WholeValue();
     }},
    {"pairs_ab", "neighbour pairs of an A and a B person",
     [](const GenerationRow& row) {
       return row.Pairs ? WholeValue(row.Pairs->AB) : WholeValue();
     }},
    {"pairs_ae", "neighbour pairs of an A person and an empty cell",
     [](const GenerationRow& row) {
       return row.Pairs ? WholeValue(row.Pairs->AE) : WholeValue();
     }},
    {"pairs_be", "neighbour pairs of a B person and an empty cell",
     [](const GenerationRow& row) {
       return row.Pairs ? WholeValue(row.Pairs->BE) : WholeValue();
     }},
    {"pairs_ee", "neighbour pairs of two empty cells",
     [](const GenerationRow& row) {
       return row.Pairs ? WholeValue(row.Pairs->EE) : WholeValue();
     }},
}};

// Unlike the pair counts, Unchanged is a field of the row itself and is passed on without a test
// here.
inline constexpr std::array<CsvColumn<GenerationRow>, 1> PersistenceColumns = {{
    {"unchanged", "cells whose state has not changed since the start",
     [](const GenerationRow& row) { return WholeValue(row.Unchanged); }},
}};

inline constexpr std::array<CsvColumn<GenerationRow>, 4> ClusterColumns = {{
    {"clusters_a",
     "group A's clusters, people joined through their eight neighbours "
     "across the edges",
     [](const GenerationRow& row) {
       return row.Clusters ? WholeValue(row.Clusters->ClustersA) : WholeValue();
     }},
    {"largest_a", "the people in group A's largest cluster",
     [](const GenerationRow& row) {
       return row.Clusters ? WholeValue(row.Clusters->LargestA) : WholeValue();
     }},
    {"clusters_b", "group B's clusters",
     [](const GenerationRow& row) {
       return row.Clusters ? WholeValue(row.Clusters->ClustersB) : WholeValue();
     }},
    {"largest_b", "the people in group B's largest cluster",
     [](const GenerationRow& row) {
       return row.Clusters ? WholeValue(row.Clusters->LargestB) : WholeValue();
     }},
}};

// The density has no field of its own: it is worked out from the row's pair counts as the value is
// written. A row therefore has to carry Pairs even if only this measure was asked for, or the
// value is empty.
inline constexpr std::array<CsvColumn<GenerationRow>, 1> InterfaceColumns = {{
    {"interface",
     "the interface density: pairs_ab / (4 W H) on a land of W x H, "
     "pairs_ab / 40000 at 100 x 100",
     [](const GenerationRow& row) {
       return row.Pairs ? RealValue(InterfaceDensity(*row.Pairs)) : RealValue();
     }},
}};

inline constexpr std::array<CsvColumn<GenerationRow>, 1> OrderColumns = {{
    {"order",
     "the order parameter m = (A - B) / (A + B), A and B the groups' people, "
     "empty when both are 0",
     [](const GenerationRow& row) {
       // The groups' people are in each row, so there is nothing to test first; the undefined case
       // comes out of OrderParameter as an empty optional. With 30 A and 10 B people the value is
       // 20 / 40 = 0.5.
       return RealValue(OrderParameter(row.GroupA, row.GroupB));
     }},
}};

namespace measure_columns {

// `Of` a group's count of its clusters and its people, on a row with
// clusters.
template <auto Of, auto Count, std::int32_t GenerationRow::*People>
TableValue OfClusters(const GenerationRow& row) {
  // The formula and the two members are template arguments rather than parameters, so that each
  // use is a plain function that fits CsvColumn's Value. People must name the same group as Count,
  // which the compiler cannot check.
  return row.Clusters ? RealValue(Of((*row.Clusters).*Count, row.*People))
                      : RealValue();
}

}  // namespace measure_columns

// All four are worked out from the row's cluster counts, so a row needs Clusters for them too.
// LargestShare goes with a Largest count and Segregation with a Squares sum; a mixed-up pair would
// still compile. For clusters of 6, 3 and 1 people, N is 10, the largest share is 6 / 10 = 0.6 and
// the segregation (36 + 9 + 1) / 100 = 0.46.
inline constexpr std::array<CsvColumn<GenerationRow>, 4> SegregationColumns = {{
    {"largest_share_a",
     "the people of group A's largest cluster over the group's people, "
     "clusters joined as for clusters_a, empty when it has none",
     measure_columns::OfClusters<LargestShare, &ClusterCounts::LargestA,
                                 &GenerationRow::GroupA>},
    {"largest_share_b", "the same of group B",
     measure_columns::OfClusters<LargestShare, &ClusterCounts::LargestB,
                                 &GenerationRow::GroupB>},
    {"segregation_a",
     "group A's segregation: the sum over its clusters of s^2 / N^2, s a "
     "cluster's people and N the group's; 1 for one cluster, near 0 for "
     "dust; empty when it has none",
     measure_columns::OfClusters<Segregation, &ClusterCounts::SquaresA,
                                 &GenerationRow::GroupA>},
    {"segregation_b", "the same of group B",
     measure_columns::OfClusters<Segregation, &ClusterCounts::SquaresB,
                                 &GenerationRow::GroupB>},
}};

inline constexpr std::array<CsvColumn<GenerationRow>, 2> DomainColumns = {{
    {"domain_a",
     "group A's domain length: the first r at which its pair correlation "
     "C(r) = mean over cells of [d(x,y) d(x+r,y) + d(x,y) d(x,y+r)] / 2 "
     "falls to C(0) / 2 or below, interpolated linearly between r - 1 and r, "
     "d being 1 - rho on its cells and -rho elsewhere, rho its share of the "
     "cells, r up to min(W, H) / 2 on the torus; empty where C never falls "
     "so far or C(0) is 0",
     [](const GenerationRow& row) {
       return row.Domains ? RealValue(row.Domains->A) : RealValue();
     }},
    {"domain_b", "the same of group B",
     [](const GenerationRow& row) {
       return row.Domains ? RealValue(row.Domains->B) : RealValue();
     }},
}};

// Ties a measure to its columns. The span gives tables of different lengths one type and owns
// nothing, so it must view arrays that live as long as the program, as the constants above do.
struct MeasureColumns {
  Measure Kind;
  std::span<const CsvColumn<GenerationRow>> Columns;
};
// In the order of MeasureNames.
inline constexpr std::array<MeasureColumns, MeasureNames.size()> MeasureTables =
    {{
        {Measure::Pairs, PairColumns},
        {Measure::Persistence, PersistenceColumns},
        {Measure::Clusters, ClusterColumns},
        {Measure::Interface, InterfaceColumns},
        {Measure::Order, OrderColumns},
        {Measure::Segregation, SegregationColumns},
        {Measure::Domain, DomainColumns},
    }};
// Checked while compiling, since RowColumns takes its order from MeasureTables alone: a measure
// added to or moved in MeasureNames without the same change here stops the build.
static_assert(
    [] {
      for (std::size_t i = 0; i < MeasureNames.size(); ++i) {
        if (MeasureTables[i].Kind != MeasureNames[i].Kind) {
          return false;
        }
      }
      return true;
    }(),
    "MeasureTables lists the measures in the order of MeasureNames");

// The columns of a run's rows that carry `measures`.
inline std::vector<CsvColumn<GenerationRow>> RowColumns(MeasureSet measures) {
  // A copy, as the constant table cannot grow.
  std::vector<CsvColumn<GenerationRow>> columns(RunColumns.begin(),
                                                RunColumns.end());
  // The loop goes through the tables, not through the measures as they were asked for, so the same
  // set gives the same column order. Pairs and Interface together give 5 + 6 + 1 = 12 columns.
  for (const MeasureColumns& table : MeasureTables) {
    if (measures.Has(table.Kind)) {
      columns.insert(columns.end(), table.Columns.begin(), table.Columns.end());
    }
  }
  return columns;
}

// The run a sweep row is of: the first columns of both sweep outputs.
inline constexpr auto RunKeyColumns =
    AfterDesign(std::array<CsvColumn<SweepRow>, 1>{{
        {"seed", "the seed, empty for a start without seeds",
         [](const SweepRow& row) { return WholeValue(row.Seed); }},
    }});

// These columns hold neither seed nor design point, so a line made of them alone does not tell
// which run it is of; RunKeyColumns does that.
inline constexpr std::array<CsvColumn<SweepRow>, 6> SweepFinalColumns = {{
    {"final_a", "group A's people at the end",
     [](const SweepRow& row) { return WholeValue(row.FinalA); }},
    {"final_b", "group B's people at the end",
     [](const SweepRow& row) { return WholeValue(row.FinalB); }},
    {"generations", "the generation at the end",
     [](const SweepRow& row) { return WholeValue(row.Generations); }},
    {"ended_at",
     "the first generation at which a group had died out, the land stood "
     "still or it had cycled (it equals the land period generations before, "
     "every generation since decided without chance), empty if none",
     [](const SweepRow& row) { return WholeValue(row.EndedAt); }},
    {"ended_because",
     "died_out_a (also when both groups are gone), died_out_b, stood_still "
     "or cycled, empty if none",
     [](const SweepRow& row) {
       // EndingNames has the word "none" for Unended, meant for the summary. Here a null pointer
       // is passed instead, so that the column is empty as its meaning says.
       return WordValue(
           row.Reason == EndedBecause::Unended ? nullptr : NameOf(row.Reason));
     }},
    {"period",
     "the generations after which the land repeats: 1 for stood_still, the "
     "smallest for cycled, empty otherwise",
     [](const SweepRow& row) { return WholeValue(row.Period); }},
}};

// A table is any sequence of columns: an array, a span or a vector.
template <typename Columns>
std::string CsvHeader(const Columns& columns) {
  std::string line;
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    // The comma goes before each name but the first, so the line has none at its end and can be
    // joined to another. No line break is added either; that is left to the caller.
    if (i > 0) {
      line += ',';
    }
    line += columns[i].Name;
  }
  return line;
}

// Several tables' headers or lines make one by joining them with a comma.
template <typename Columns, typename Row>
std::string CsvLine(const Columns& columns, const Row& row) {
  std::string line;
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    if (i > 0) {
      line += ',';
    }
    // The comma is written whatever the value's text is, so an empty value still takes up its
    // place and later ones do not shift: 3, nothing and 5 give "3,,5".
    line += Text(columns[i].Value(row));
  }
  return line;
}

// "name (meaning), ...", for --help; a column without a meaning of its own
// is named alone.
template <typename Columns>
std::string CsvHelp(const Columns& columns) {
  std::string text;
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    text += i == 0 ? "" : ", ";
    text += columns[i].Name;
    // Only the first character is looked at, so Meaning may be empty but not null.
    if (*columns[i].Meaning != '\0') {
      text += " (";
      text += columns[i].Meaning;
      text += ")";
    }
  }
  return text;
}
