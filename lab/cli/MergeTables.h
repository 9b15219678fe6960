#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

#include "Output.h"
#include "Sidecar.h"

// Joins the tables that parts of a sweep wrote (--summary, --survival,
// --survival-summary, whose parts hold their survival tables, and --stats)
// into the table of the whole sweep, as one machine writes it: each
// part's rows are read by their columns' names and handed to the engine's
// SweepJoin, which adds the counts and makes the shares, estimates and
// statistics from the sums. The parts come in shard order, each with the
// runs facts of its sidecar (which say how many of its runs each design
// point has).

struct TablePart {
  const CheckedInput* Input;
  QJsonObject Runs;
};

// Whether merge joins outputs of `option` as tables (else as rows).
bool IsTable(const std::string& option);

// Writes the whole table into `out` and commits it. Throws InputError for a
// part that is not such a table.
void MergeTable(const std::string& option, const std::vector<TablePart>& parts,
                Output& out);
