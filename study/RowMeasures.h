#pragma once

#include "Advance.h"
#include "Land.h"
#include "Measures.h"
#include "StepValues.h"

// The measures a run's rows carry beside its people, and the long tables'
// rows of a sweep's step rows. Start it as the run starts, tell it of every
// generation made (persistence follows each), and have it fill the rows
// that are written: only those are measured, as clusters cost more than a
// generation.
class RowMeasures {
 public:
  explicit RowMeasures(MeasureSet asked, LongTableSet tables = {})
      : asked_(asked), tables_(tables) {}

  void Start(const Land& land) { persistence_.Start(land); }
  void Advanced(const Land& land) {
    if (asked_.Has(Measure::Persistence)) {
      persistence_.Add(land);
    }
  }
  // `row` is of the land as it stands.
  void Fill(const Land& land, GenerationRow& row) const;

 private:
  MeasureSet asked_;
  LongTableSet tables_;
  Persistence persistence_;
};
