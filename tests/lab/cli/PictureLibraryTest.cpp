// The picture library is loaded only by commands that draw: the others
// never load Qt's GUI, Widgets, Charts or Svg (as the dynamic loader reports
// what it loads), and a picture asked for where the library is missing is
// refused in one line. The installed lab finds the installed library.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "LabProgram.h"

namespace {

constexpr const char* ShortRun =
    "run --slider 3 --seed 1 --generations 20 --csv r.csv";

// The GUI libraries the command loads, as "Charts Gui Svg Widgets" (sorted;
// Qt's own plugins' libraries are Qt's business and not counted).
std::string GuiLoaded(const std::string& command, const QString& folder) {
  return Shell("LD_DEBUG=libs \"$LAB\" " + command +
                   " 2>&1 >/dev/null | grep -oE "
                   "'libQt6(Gui|Widgets|Charts|Svg)\\.so' | sort -u | "
                   "sed -E 's/libQt6|\\.so//g' | tr '\\n' ' '",
               folder)
      .Out;
}

TEST(PictureLibrary, IsLoadedOnlyByCommandsThatDraw) {
  const QTemporaryDir folder;
  const struct {
    std::string Command;
    std::string Loaded;
  } cases[] = {
      {"--version", ""},
      {"sweep --slider 0..1 --seeds 1..2 --generations 20 --csv s.csv", ""},
      {ShortRun, ""},
      {std::string(ShortRun) + " --plot r.svg", "Charts Gui Svg Widgets "},
      {std::string(ShortRun) + " --png l.png --png-at 10",
       "Charts Gui Svg Widgets "},
      {"plot r.csv --out p.png", "Charts Gui Svg Widgets "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuiLoaded(c.Command, folder.path()), c.Loaded) << c.Command;
  }
}

TEST(PictureLibrary, MissingIsRefusedInOneLineWhereAPictureIsAsked) {
  const QTemporaryDir folder;
  // The program alone, with no library beside it or in a lib/tolvane.
  ASSERT_EQ(Shell("mkdir bin && cp \"$LAB\" bin/", folder.path()).ExitCode, 0);
  for (const std::string option :
       {"--plot r.png", "--png l.png --png-at 10", "--frames f --every 5"}) {
    const Result drawn = Shell("bin/tolvane-lab " + std::string(ShortRun) +
                                   " " + option + " 2>&1 >/dev/null",
                               folder.path());
    EXPECT_EQ(drawn.ExitCode, 2) << option;
    EXPECT_EQ(drawn.Out.rfind(
                  "tolvane-lab: error: " + option.substr(0, option.find(' ')) +
                      ": cannot draw the picture: the picture "
                      "library is missing (looked for ",
                  0),
              0)
        << drawn.Out;
    EXPECT_EQ(drawn.Out.find('\n'), drawn.Out.size() - 1) << drawn.Out;
  }
  EXPECT_EQ(Shell("ls", folder.path()).Out, "bin\n");
  EXPECT_EQ(
      Shell("bin/tolvane-lab " + std::string(ShortRun), folder.path()).ExitCode,
      0);
}

TEST(PictureLibrary, InstalledLabFindsTheInstalledLibrary) {
  const QTemporaryDir folder;
  const Result installed = Shell(
      "DESTDIR=\"$PWD/root\" '" TOLVANE_CMAKE "' --install '" TOLVANE_BUILD_TREE
      "' --prefix /opt/t >/dev/null && root/opt/t/bin/tolvane-lab " +
          std::string(ShortRun) + " --plot r.png && test -s r.png",
      folder.path());
  EXPECT_EQ(installed.ExitCode, 0) << installed.Out;
}

}  // namespace
