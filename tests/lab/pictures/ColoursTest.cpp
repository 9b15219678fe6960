// The series' colours keep away from the groups' and from each other, by
// their distance as the eye sees it (CIEDE2000 in CIELAB), and rise in
// lightness; the charts draw with them.
#include <gtest/gtest.h>

#include <QColor>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "ChartColours.h"
#include "Charts.h"
#include "LabProgram.h"

namespace {

// A colour in CIELAB: L runs from 0 for black to 100 for white, while A and B are signed and both
// near 0 for a grey. The distance of (A, B) from the origin is the chroma, and its angle the hue.
struct Lab {
  double L;
  double A;
  double B;
};

// sRGB to CIELAB under D65.
Lab ToLab(const QColor& colour) {
  // Undoes the sRGB transfer curve, since the matrix below holds only for linear light. Channel 10
  // (0.039) still falls on the straight part, channel 11 (0.043) on the power curve.
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double r = linear(colour.red());
  const double g = linear(colour.green());
  const double b = linear(colour.blue());
  // The divisors are the sums of their rows, and the row for y sums to 1 already, so white gives x
  // = y = z = 1 and with that L = 100, A = B = 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // A cube root, with a straight line near black where the root would be too steep. Both give 6/29
  // at t = Delta cubed, so there is no jump; at t = 0 the line gives 4/29, which makes L exactly
  // 0.
  const auto f = [](double t) {
    constexpr double Delta = 6.0 / 29;
    return t > Delta * Delta * Delta ? std::cbrt(t)
                                     : t / (3 * Delta * Delta) + 4.0 / 29;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Sharma, Wu and Dalal's formulation.
double DeltaE2000(const Lab& one, const Lab& two) {
  const double c1 = std::hypot(one.A, one.B);
  const double c2 = std::hypot(two.A, two.B);
  const double mean7 = std::pow((c1 + c2) / 2, 7);
  // Stretches the A axis by up to half for colours near grey; for strong chroma g falls towards 0
  // and A stays as it is.
  const double g = 0.5 * (1 - std::sqrt(mean7 / (mean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.A;
  const double a2 = (1 + g) * two.A;
  const double cp1 = std::hypot(a1, one.B);
  const double cp2 = std::hypot(a2, two.B);
  // atan2 answers in -180 to 180 degrees; the mean hue below needs 0 to 360, so -90 becomes 270.
  const auto hue = [](double b, double a) {
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(one.B, a1);
  const double h2 = hue(two.B, a2);
  // A colour without chroma has no hue. The difference is then 0, and hMean stays the plain sum,
  // which is the other colour's hue because the grey one contributes 0.
  const bool grey = cp1 * cp2 == 0;
  double dh = grey ? 0 : h2 - h1;
  // Takes the shorter way round the circle: from 350 to 10 the raw difference is -340, which
  // becomes 20. The sign must survive, as the last term of the result multiplies dC by dH.
  dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
  const double dL = two.L - one.L;
  const double dC = cp2 - cp1;
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
  const double lMean = (one.L + two.L) / 2;
  const double cMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (!grey) {
    // The mean must lie on the shorter arc as well: 300 and 10 sum to 310 and give 335, not 155;
    // 350 and 10 sum to 360 and give 0, not 180.
    hMean = std::abs(h1 - h2) <= 180 ? hMean / 2
            : hMean < 360            ? (hMean + 360) / 2
                                     : (hMean - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) +
                   0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) -
                   0.20 * std::cos(Radians(4 * hMean - 63));
  // The turn peaks at 30 degrees for hue 275 and fades quickly on either side, so rt, which ties
  // chroma to hue, counts only for strong blues.
  const double turn = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cMean7 = std::pow(cMean, 7);
  const double rc = 2 * std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) /
                            std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cMean;
  const double sh = 1 + 0.015 * cMean * t;
  const double rt = -std::sin(Radians(2 * turn)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) +
                   std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The formula against pairs of its authors' published test data.
TEST(ColourDistance, MatchesThePublishedPairs) {
  // The first two pairs are strong blues that exercise rt; the fourth has hues 0 and 270 and so
  // goes through both wrap-arounds. The expected values have four decimals, hence the tolerance.
  struct Pair {
    Lab One;
    Lab Two;
    double Expected;
  };
  for (const Pair& pair : std::array<Pair, 5>{{
           {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
           {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
           {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
           {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
           {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
       }}) {
    EXPECT_NEAR(DeltaE2000(pair.One, pair.Two), pair.Expected, 1e-4);
  }
}

struct Spread {
  std::size_t Count;
  // It falls as Count grows, since more series share the same room; a single series has no
  // neighbour, so its 0 is never compared.
  double Neighbours;  // the least distance between neighbouring series
};

void PrintTo(const Spread& c, std::ostream* out) { *out << c.Count; }

class SeriesColours : public testing::TestWithParam<Spread> {};

// Only consecutive series are measured against each other. Those further apart are held apart by
// lightness, which must rise by more than 2 at each step: the last of 16 is over 30 lighter than
// the first.
TEST_P(SeriesColours, StayApartFromTheGroupsAndEachOther) {
  const std::size_t count = GetParam().Count;
  const Lab groupA = ToLab(GroupColour(0));
  const Lab groupB = ToLab(GroupColour(1));
  constexpr double FromAGroup = 20;
  for (std::size_t i = 0; i < count; ++i) {
    const Lab colour = ToLab(SeriesColour(i, count));
    EXPECT_GE(DeltaE2000(colour, groupA), FromAGroup) << "series " << i;
    EXPECT_GE(DeltaE2000(colour, groupB), FromAGroup) << "series " << i;
    if (i > 0) {
      const Lab before = ToLab(SeriesColour(i - 1, count));
      EXPECT_GE(DeltaE2000(before, colour), GetParam().Neighbours)
          << "series " << i - 1 << " and " << i;
      EXPECT_GT(colour.L, before.L + 2) << "series " << i << " is lighter";
    }
  }
}

// A chart shows at most as many points as the slider has positions; more
// still differ, if by less.
INSTANTIATE_TEST_SUITE_P(
    Counts, SeriesColours,
    testing::Values(Spread{1, 0}, Spread{2, 50}, Spread{3, 25}, Spread{5, 12},
                    Spread{8, 8}, Spread{11, 6}, Spread{12, 5}, Spread{16, 4}),
    [](const auto& info) { return std::to_string(info.param.Count); });

// The endings' colours as a reader with protanopia or deuteranopia sees
// them: Machado, Oliveira and Fernandes' full-severity matrices on linear
// sRGB.
QColor AsSeenWith(const QColor& colour, const std::array<double, 9>& m) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const auto encoded = [](double c) {
    // The matrices have negative entries and can leave the range: pure blue under Protanopia gets
    // red -0.205 and blue 1.052, which must become 0 and 255 to be valid channels.
    c = std::clamp(c, 0.0, 1.0);
    const double v =
        c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(255 * v));
  };
  const double r = linear(colour.red());
  const double g = linear(colour.green());
  const double b = linear(colour.blue());
  // The matrix is read row by row. Each row passed in by the test below sums to 1, so greys come
  // out unchanged.
  return {encoded(m[0] * r + m[1] * g + m[2] * b),
          encoded(m[3] * r + m[4] * g + m[5] * b),
          encoded(m[6] * r + m[7] * g + m[8] * b)};
}

TEST(EndingColours, StayApartFromTheGroupsAndEachOtherAlsoToColourBlindEyes) {
  constexpr std::array<double, 9> Protanopia{0.152286,  1.052583,  -0.204868,
                                             0.114503,  0.786281,  0.099216,
                                             -0.003882, -0.048116, 1.051998};
  constexpr std::array<double, 9> Deuteranopia{0.367322,  0.860646, -0.227968,
                                               0.280085,  0.672501, 0.047413,
                                               -0.011820, 0.042940, 0.968881};
  constexpr std::size_t Endings = 5;
  // Pairs are taken with j < i, so each is measured once, ten in all. The limit drops from 15 to
  // 10 for the simulated eyes; the groups are compared only in normal vision.
  for (std::size_t i = 0; i < Endings; ++i) {
    for (const int group : {0, 1}) {
      EXPECT_GE(DeltaE2000(ToLab(EndingColour(i)), ToLab(GroupColour(group))),
                20)
          << "ending " << i << " and group " << group;
    }
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_GE(DeltaE2000(ToLab(EndingColour(i)), ToLab(EndingColour(j))), 15)
          << "endings " << j << " and " << i;
      for (const auto& vision : {Protanopia, Deuteranopia}) {
        EXPECT_GE(DeltaE2000(ToLab(AsSeenWith(EndingColour(i), vision)),
                             ToLab(AsSeenWith(EndingColour(j), vision))),
                  10)
            << "endings " << j << " and " << i << " to colour-blind eyes";
      }
    }
  }
}

TEST(SeriesColours, AreThoseTheChartsDrawWith) {
  QTemporaryDir folder;
  // The sweep must chart as many positions as MostPointsCharted, because the loop below looks for
  // a colour at each of those indexes. It also writes the t.csv that the plot command reads, so a
  // failure here ends the test.
  const Result made = RunLab(
      "sweep --slider 0..10 --seeds 1..3 --generations 40 --every 20 "
      "--survival v.csv --stats t.csv --plot-survival v.svg",
      folder.path());
  ASSERT_EQ(made.ExitCode, 0) << made.Out;
  ASSERT_EQ(RunLab("plot t.csv --out t.svg", folder.path()).ExitCode, 0);
  // The curves are drawn in the order of the positions: each position's
  // colour is first stroked after the one before it.
  for (const char* chart : {"v.svg", "t.svg"}) {
    const std::string svg = Contents(folder.filePath(chart));
    std::size_t before = 0;
    for (std::size_t slider = 0; slider < MostPointsCharted; ++slider) {
      const std::string colour =
          SeriesColour(slider, MostPointsCharted).name().toStdString();
      const std::size_t first = svg.find("stroke=\"" + colour + "\"");
      // This has to stop the test before the order is compared: npos is the largest size_t and
      // would pass as coming after any earlier position.
      ASSERT_NE(first, std::string::npos)
          << chart << ": slider " << slider << "'s " << colour;
      EXPECT_GT(first, before) << chart << ": slider " << slider << "'s "
                               << colour << " before the one before it";
      before = first;
    }
  }
}

}  // namespace
