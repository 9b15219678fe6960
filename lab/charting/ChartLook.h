#pragma once

#include <QSize>
#include <optional>
#include <string>

// How a chart is drawn: its size, the resolution it is printed at, and its
// title.
struct ChartLook {
  QSize Size{900, 560};  // the picture's pixels
  // Dots per inch: texts and lines are drawn Dpi / 96 times their screen
  // size, so that they keep their size when the picture is printed at Dpi.
  int Dpi = 96;
  std::string Title;  // in place of the chart's own, where not empty
  // The axes' titles in place of their own, where not empty.
  std::string XLabel;
  std::string YLabel;
  bool Subtitle = true;  // the caption under the title
  // The one group whose lines are drawn (0 A, 1 B), where set; else both.
  std::optional<int> Group;
  bool Drawn(int group) const { return !Group || *Group == group; }
};
