/*
 * Turns a run's ending code into fixed words; Unended, like a value outside the listed cases,
 * leaves the switch for "ran on".
 */
#include "ChartLabels.h"

QString EndingLabel(EndedBecause reason) {
  switch (reason) {
    case EndedBecause::DiedOutA:
      return QStringLiteral("A died out");
    case EndedBecause::DiedOutB:
      return QStringLiteral("B died out");
    case EndedBecause::StoodStill:
      return QStringLiteral("stood still");
    case EndedBecause::Cycled:
      return QStringLiteral("cycled");
    case EndedBecause::Unended:
      break;
  }
  return QStringLiteral("ran on");
}
