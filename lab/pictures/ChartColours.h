#pragma once

#include <QColor>
#include <cstddef>

// The colours of the charts' lines, chosen here only. The groups keep their
// own: group A red, group B the window's yellow. The design points take
// theirs in order from a sequence that runs from dark violet through blue
// and teal to green, rising in lightness, so that the order of the slider
// reads from the colours alone, also to a colour-blind reader; it stops
// short of yellow, so that no point can be taken for a group.

QColor GroupColour(int group);  // 0 for group A, 1 for group B

// The `index`th of `count` series (0 <= index < count), spread evenly over
// the whole sequence: the first is its darkest, the last its lightest. One
// series alone takes the darkest.
QColor SeriesColour(std::size_t index, std::size_t count);

// The colour of the `ending`th ending in the summary's order (A died out,
// B died out, stood still, cycled, ran on): from a qualitative set made for
// colour-blind readers, without its orange, yellow and vermilion, which
// could be taken for a group's.
QColor EndingColour(std::size_t ending);
