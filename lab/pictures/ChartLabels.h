#pragma once

#include <QString>

#include "SweepRow.h"

// The words a chart shows a reader for what the files hold as codes: the
// files keep their codes ("died_out_a"), the charts say "A died out".

// How the runs that ended so are named in a legend or on an axis.
QString EndingLabel(EndedBecause reason);
