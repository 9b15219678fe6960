// Where tolvane-lab writes: regular files whole or not at all, anything else
// directly, every failure said and none reported as success. Each case runs
// the real program through the shell and reads back what it left.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LabProgram.h"

namespace {

// A sweep's runs, long enough to interrupt one well before it ends (its
// rows reach the file a quarter of a second at a time), short enough to
// resume: about a second and a half on one core in each build, the
// sanitizers' builds running a sweep's generations ten to twenty times
// slower.
#if defined(__SANITIZE_THREAD__)
constexpr const char* InterruptibleSweep = "--seeds 1..20 --generations 600";
#elif defined(__SANITIZE_ADDRESS__)
constexpr const char* InterruptibleSweep = "--seeds 1..40 --generations 600";
#else
constexpr const char* InterruptibleSweep = "--seeds 1..40 --generations 3000";
#endif
// Rival sweeps of one file, long enough to overlap.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr const char* RacedSweep = "--seeds 1..30 --generations 10";
#else
constexpr const char* RacedSweep = "--seeds 1..150 --generations 50";
#endif

// The folder's entries as bytes, sorted, joined by spaces.
std::string Entries(const QString& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.toStdString().c_str());
  while (listing != nullptr) {
    const dirent* entry = readdir(listing);
    if (entry == nullptr) {
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  if (listing != nullptr) {
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) {
    joined += (joined.empty() ? "" : " ") + name;
  }
  return joined;
}

// The CSV of `run --generations 5` from all group A.
const std::string FiveGenerations =
    "generation,group_a,group_b,cells_changed,draws\n"
    "0,10000,0,0,0\n"
    "1,0,0,10000,0\n"
    "2,0,0,0,0\n"
    "3,0,0,0,0\n"
    "4,0,0,0,0\n"
    "5,0,0,0,0\n";
const char* const Command = "$LAB run --setup group-a --generations 5";

struct Target {
  const char* Name;
  const char* Prepare;    // shell commands run first, in the folder
  const char* CsvOption;  // how the CSV is sent there
  int ExitCode;           // 0, or 2 for a one-line error
  const char* Says;       // part of that error
  const char* ReadBack;   // the file the CSV must be found whole in
  const char* Entries;    // what the folder holds at the end, sorted
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.Name; }

class OutputTargets : public testing::TestWithParam<Target> {};

TEST_P(OutputTargets, GetTheWholeCsvOrAOneLineErrorAndNothingElse) {
  const Target& target = GetParam();
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's runtime writes to a file as the program starts, before
  // the program can turn the limit's signal into a failed write.
  if (std::string(target.Prepare).find("ulimit -f") != std::string::npos) {
    GTEST_SKIP() << "a file-size limit ends any program built with it";
  }
#endif
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Result result = Shell(
      std::string(target.Prepare) + "; " + Command + " " + target.CsvOption,
      folder.path());
  EXPECT_EQ(result.ExitCode, target.ExitCode) << result.Out;
  if (target.ExitCode != 0) {
    EXPECT_EQ(result.Out.rfind("tolvane-lab: error: ", 0), 0U) << result.Out;
    EXPECT_NE(result.Out.find(target.Says), std::string::npos) << result.Out;
    EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1);
  }
  if (target.ReadBack[0] != '\0') {
    EXPECT_EQ(Contents(folder.filePath(target.ReadBack)), FiveGenerations);
  }
  EXPECT_EQ(Entries(folder.path()), target.Entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lab, OutputTargets,
    testing::Values(
        Target{"NewFile", "true", "--csv out.csv", 0, "", "out.csv",
               "out.csv out.csv.json"},
        Target{"ReplacesAFileWhole", "seq 100000 > out.csv", "--csv out.csv", 0,
               "", "out.csv", "out.csv out.csv.json"},
        Target{"KeepsAFilesMode", "echo old > out.csv && chmod 600 out.csv",
               "--csv out.csv && stat -c %a out.csv > mode", 0, "", "out.csv",
               "mode out.csv out.csv.json"},
        Target{"FollowsASymlinkToItsTarget",
               "mkdir real && ln -s real/data.csv link.csv",
               "--csv link.csv && test -L link.csv && "
               "test -f real/data.csv.json",
               0, "", "real/data.csv", "link.csv real"},
        // The sidecar beside the target is the one that describes it.
        Target{
            "ReplacesTheSidecarBesideALinksTarget",
            "echo old > t.csv && echo '{}' > t.csv.json && "
            "ln -s t.csv link.csv",
            "--csv link.csv && grep -q \"$(sha256sum < t.csv | cut -c1-64)\" "
            "t.csv.json",
            0, "", "t.csv", "link.csv t.csv t.csv.json"},
        // A temporary's name is cut to fit, so any name with room for its
        // sidecar is written; one without is refused before the run.
        Target{"ANameWithRoomForItsSidecar",
               "n=$(printf 'x%.0s' $(seq 246)).csv",
               "--csv $n && mv $n out.csv && mv $n.json out.csv.json", 0, "",
               "out.csv", "out.csv out.csv.json"},
        Target{"ANameWithNoRoomForItsSidecar",
               "n=$(printf 'x%.0s' $(seq 247)).csv", "--csv $n", 2,
               "--csv: cannot write the sidecar of 'xxx", "", ""},
        Target{"NameThatIsNotUtf8", "true", "--csv \"$(printf 'x\\377.csv')\"",
               0, "", "", "x\xFF.csv x\xFF.csv.json"},
        Target{"WritesIntoAFifoWithoutReplacingIt",
               "mkfifo pipe && { cat pipe > read.csv & }",
               "--csv pipe; wait; test -p pipe", 0, "", "read.csv",
               "pipe read.csv"},
        Target{"StandardOutput", "true", "--csv - > shown.csv", 0, "",
               "shown.csv", "shown.csv"},
        Target{"FullDevice", "true", "--csv /dev/full", 2,
               "--csv: cannot write '/dev/full': No space left on device", "",
               ""},
        Target{"FullStandardOutput", "true", "> /dev/full", 2,
               "No space left on device", "", ""},
        Target{"ClosedStandardOutput", "true", ">&-", 2, "--csv: cannot write",
               "", ""},
        // The device opened first must not take the closed descriptor's
        // place and so swallow what goes to standard output.
        Target{"ClosedStandardOutputBesideADevice", "ln -s /dev/null null.png",
               "--csv - --png null.png --png-at 0 >&-", 2,
               "--csv: cannot write standard output", "", "null.png"},
        Target{"ProcessSubstitution", "true",
               "--csv >(cat > read.csv); wait $!", 0, "", "read.csv",
               "read.csv"},
        Target{"DevStdoutIntoAPipe", "true",
               "--csv /dev/stdout | cat > read.csv", 0, "", "read.csv",
               "read.csv"},
        Target{"DevStdoutIntoAFileWritesIntoIt", "ln -s read.csv link",
               "--csv /dev/stdout > link; test ! -e /dev/stdout.json", 0, "",
               "read.csv", "link read.csv"},
        Target{"AnOpenDescriptor", "true", "--csv /dev/fd/3 3> read.csv", 0, "",
               "read.csv", "read.csv"},
        Target{"TheSidecarOfAnotherOutput", "true",
               "--save-land s.txt --save-at 5 --csv s.txt.json", 2,
               "--save-land sidecar: 's.txt.json' is also the --csv output", "",
               ""},
        Target{"AFrameOfItsOwnFrames", "mkdir fr",
               "--frames fr --every 1 --csv fr/frame-000000.png", 2,
               "'fr/frame-000000.png' is also one of the --frames outputs", "",
               "fr"},
        Target{"TheFramesSidecar", "mkdir fr",
               "--frames fr --every 1 --csv fr/frames.json", 2,
               "'fr/frames.json' is also one of the --frames outputs", "",
               "fr"},
        Target{"APlotAmongTheFrames", "true",
               "--frames fr --every 1 --csv out.csv --plot fr/frame-000003.png",
               2, "'fr/frame-000003.png' is also one of the --frames outputs",
               "", ""},
        Target{"AFolderThatHoldsFramesAlready",
               "mkdir fr && touch fr/frame-000002.png",
               "--frames fr --every 1 --csv out.csv", 2, "holds frames already",
               "", "fr"},
        Target{"FileSizeLimitKeepsTheOldFile", "seq 5 > out.csv && ulimit -f 0",
               "--csv out.csv; s=$?; test \"$(cat out.csv)\" = \"$(seq 5)\" "
               "&& exit $s",
               2, "File too large", "", "out.csv"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LabOutputs, TheOldFileStaysWhenAPictureCannotBeWrittenWhole) {
  QTemporaryDir folder;
  for (const char* plot : {"plot.png", "plot.svg", "plot.pdf"}) {
    const std::string old = "an older picture";
    { std::ofstream(folder.filePath(plot).toStdString()) << old; }
    const Result result =
        Shell(std::string("ulimit -f 4; $LAB run --setup random --seed 3 "
                          "--generations 3000 --csv rows.csv --plot ") +
                  plot,
              folder.path());
    EXPECT_EQ(result.ExitCode, 2) << result.Out;
    EXPECT_NE(result.Out.find("File too large"), std::string::npos)
        << result.Out;
    EXPECT_EQ(Contents(folder.filePath(plot)), old);
    EXPECT_FALSE(QFile::exists(folder.filePath("rows.csv")))
        << "nothing of a failed run is left";
    QFile::remove(folder.filePath(plot));
    EXPECT_EQ(Entries(folder.path()), "");
  }
}

// Frames committed before a failure keep frames.json; where none was, the
// folder is left empty. The frames of this land grow from about 6 kB on.
TEST(LabOutputs, FramesLeftByAFailureHaveTheirSidecar) {
  QTemporaryDir folder;
  const std::string run =
      "$LAB run --setup mix --a 1 --b 1 --seed 3 --generations 6 --frames fr "
      "--every 1 --whole-land --csv rows.csv";
  const Result some = Shell("(ulimit -f 9; " + run + ")", folder.path());
  EXPECT_EQ(some.ExitCode, 2) << some.Out;
  EXPECT_NE(some.Out.find("File too large"), std::string::npos) << some.Out;
  const std::string frames = Entries(folder.filePath("fr"));
  EXPECT_EQ(frames.rfind("frame-000000.png ", 0), 0U) << frames;
  EXPECT_NE(frames.find(" frames.json"), std::string::npos) << frames;
  EXPECT_EQ(frames.find("frame-000006.png"), std::string::npos) << frames;
  EXPECT_NE(Contents(folder.filePath("fr/frames.json")).find("\"whole_land\""),
            std::string::npos);
  EXPECT_FALSE(QFile::exists(folder.filePath("rows.csv")));
  const Result none =
      Shell("rm -r fr; (ulimit -f 4; " + run + ")", folder.path());
  EXPECT_EQ(none.ExitCode, 2) << none.Out;
  EXPECT_EQ(Entries(folder.filePath("fr")), "");
}

TEST(LabOutputs, SigtermWhileWritingLeavesNoTemporary) {
  QTemporaryDir folder;
  const Result result = Shell(
      "$LAB run --generations 9000000000 --csv out.csv & lab=$!; "
      "while ! ls -A | grep -q '^\\.out\\.csv\\.'; do sleep 0.05; "
      "done; " +
          EndLab("TERM") + "; echo \"status $?\"",
      folder.path());
  EXPECT_NE(result.Out.find("status 143"), std::string::npos) << result.Out;
  EXPECT_EQ(Entries(folder.path()), "");
}

// A sweep interrupted as it begins, before its partial file has a sidecar,
// leaves nothing: an empty partial file alone would block both a new sweep
// and --resume. Before the signal removed it, 19 rounds in 20 left one.
TEST(LabOutputs, SigintAsASweepBeginsLeavesNoPartialWithoutItsSidecar) {
  QTemporaryDir folder;
  const Result result = Shell(
      "for round in $(seq 10); do "
      "$LAB sweep --seeds 1..100000000 --generations 50 --csv a.csv & lab=$!; "
      "while [ ! -e a.csv.partial ] && kill -0 $lab 2>/dev/null; do :; "
      "done; " +
          EndLab("INT") +
          "; if [ -e a.csv.partial ] && [ ! -e a.csv.partial.json ]; then "
          "echo \"round $round: alone\"; fi; rm -f a.csv.partial*; done",
      folder.path());
  EXPECT_EQ(result.Out.find("alone"), std::string::npos) << result.Out;
  EXPECT_EQ(Entries(folder.path()), "");
}

// A sweep through a link, interrupted and resumed, writes its partial file,
// the file and their sidecars beside the link's target, and leaves the
// link as it was.
TEST(LabOutputs, ASweepAndItsResumeThroughALinkWriteBesideTheTarget) {
  QTemporaryDir folder;
  const std::string sweep = std::string("$LAB sweep --quiet ") +
                            InterruptibleSweep + " --jobs 1 --csv link.csv";
  const Result result = Shell(
      "mkdir real && ln -s real/t.csv link.csv; " + sweep + " & lab=$!; " +
          StopLabWhen(
              "[ \"$(cat real/t.csv.partial 2>/dev/null | wc -l)\" -ge 3 ]") +
          "; " + EndLab("INT") + "; ls real; " + sweep +
          " --resume && test -L link.csv && ls real && grep -q "
          "\"$(sha256sum < real/t.csv | cut -c1-64)\" real/t.csv.json",
      folder.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Out;
  EXPECT_EQ(result.Out,
            "t.csv.partial\nt.csv.partial.json\nt.csv\nt.csv.json\n");
  EXPECT_EQ(Entries(folder.path()), "link.csv real");
}

// Where the file system has no flock (Lustre mounted without it), a sweep
// writes its partial file unlocked: interrupted, it is refused a new sweep
// and resumed. Before, every sweep there failed "cannot lock".
TEST(LabOutputs, WhereFilesCannotBeLockedASweepGoesOnUnlocked) {
  QTemporaryDir folder;
  const std::string sweep = std::string("$LAB sweep --quiet ") +
                            InterruptibleSweep + " --jobs 1 --csv a.csv";
  const Result result = Shell(
      "export LD_PRELOAD='" NO_FLOCK
      "' "
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0; " +
          sweep + " & lab=$!; " +
          StopLabWhen(
              "[ \"$(cat a.csv.partial 2>/dev/null | wc -l)\" -ge 3 ]") +
          "; " + EndLab("INT") + "; echo \"status $?\"; " + sweep +
          "; echo \"refused $?\"; " + sweep +
          " --resume && grep -q \"$(sha256sum < a.csv | cut -c1-64)\" "
          "a.csv.json",
      folder.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Out;
  EXPECT_EQ(result.Out,
            "status 130\ntolvane-lab: error: --csv: 'a.csv.partial' is left "
            "from an interrupted sweep: continue it with --resume, or remove "
            "it\nrefused 2\n");
  EXPECT_EQ(Entries(folder.path()), "a.csv a.csv.json");
}

// A partial file is written by one process at a time: another that would
// start it anew or continue it is refused, naming the writer, and the
// writer goes on. $lab runs the first, until a signal stops it.
struct Rival {
  const char* Name;
  const char* First;   // arguments of the sweep in the background
  const char* Second;  // those of the one refused
};

void PrintTo(const Rival& rival, std::ostream* out) { *out << rival.Name; }

class PartialRivals : public testing::TestWithParam<Rival> {};

TEST_P(PartialRivals, AreRefusedWhileItIsWritten) {
  QTemporaryDir folder;
  const std::string sweep =
      "$LAB sweep --seeds 1..100000000 --generations 50 --csv a.csv";
  // An interrupted sweep to continue, where the first resumes.
  if (std::string(GetParam().First) == "--resume") {
    ASSERT_EQ(Shell(sweep +
                        " & lab=$!; while [ ! -e a.csv.partial.json ] && "
                        "kill -0 $lab; do sleep 0.02; done; " +
                        EndLab("INT") + "; test -e a.csv.partial.json",
                    folder.path())
                  .ExitCode,
              0);
  }
  // The second starts once the first holds the partial file and its
  // sidecar is there.
  const Result result =
      Shell(sweep + " " + GetParam().First +
                " & lab=$!; until grep -q \" $lab \" /proc/locks && "
                "[ -e a.csv.partial.json ] || ! kill -0 $lab; do sleep 0.02; "
                "done; " +
                sweep + " " + GetParam().Second +
                "; echo \"refused $?\"; kill -0 $lab && echo \"pid $lab\"; " +
                EndLab("INT") + "; echo \"status $?\"",
            folder.path());
  const std::size_t pid = result.Out.rfind("pid ");
  ASSERT_NE(pid, std::string::npos) << result.Out;
  const std::string writer =
      result.Out.substr(pid + 4, result.Out.find('\n', pid) - pid - 4);
  EXPECT_EQ(result.Out,
            "tolvane-lab: error: --csv: 'a.csv.partial' is being written by "
            "another process (pid " +
                writer + ")\nrefused 2\npid " + writer + "\nstatus 130\n");
  EXPECT_EQ(Entries(folder.path()), "a.csv.partial a.csv.partial.json");
}

INSTANTIATE_TEST_SUITE_P(
    Lab, PartialRivals,
    testing::Values(Rival{"ANewSweepBesideASweep", "", ""},
                    Rival{"AResumeBesideASweep", "", "--resume"},
                    Rival{"ANewSweepBesideAResume", "--resume", ""},
                    Rival{"AResumeBesideAResume", "--resume", "--resume"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A resume refused for its second file, held by another process (flock
// here), leaves the first file's partial file as it was: it holds rows.
TEST(LabOutputs, AResumeRefusedForOneFileKeepsTheOther) {
  QTemporaryDir folder;
  const std::string sweep =
      "$LAB sweep --quiet --seeds 1..100000000 --generations 5 --every 1 "
      "--csv a.csv --steps b.csv";
  const Result result =
      Shell(sweep +
                " & lab=$!; while [ ! -e b.csv.partial.json ] && kill -0 $lab; "
                "do sleep 0.02; done; " +
                EndLab("INT") + "; flock b.csv.partial " + sweep + " --resume",
            folder.path());
  EXPECT_EQ(result.ExitCode, 2) << result.Out;
  EXPECT_NE(result.Out.find("--steps: 'b.csv.partial' is being written by "
                            "another process (pid "),
            std::string::npos)
      << result.Out;
  EXPECT_EQ(Entries(folder.path()),
            "a.csv.partial a.csv.partial.json b.csv.partial "
            "b.csv.partial.json");
}

// Sweeps and resumes of one file started at once, with nothing between:
// whichever writes, the file ends whole beside its own sidecar, and the
// others are refused or find nothing to continue. Before the partial file
// was locked, 6 rounds in 10 ended with the sidecar gone, or a rival told
// that the running sweep was left from an interrupted one.
TEST(LabOutputs, RacingSweepsAndResumesOfOneFileLeaveItWhole) {
  QTemporaryDir folder;
  const std::string sweep =
      std::string("$LAB sweep --quiet ") + RacedSweep + " --csv a.csv";
  const Result result = Shell(
      sweep +
          " && mv a.csv whole.csv && rm a.csv.json && "
          "for round in $(seq 8); do " +
          sweep + " 2>> said & " + sweep + " --resume 2>> said & " + sweep +
          " 2>> said & wait; cmp a.csv whole.csv && grep -q "
          "\"$(sha256sum < a.csv | cut -c1-64)\" a.csv.json || "
          "echo \"round $round\"; rm a.csv a.csv.json; done; "
          "grep -v 'is being written by another process\\|is missing' said; "
          "rm said whole.csv",
      folder.path());
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(Entries(folder.path()), "");
}

// Commands writing one output at once leave the file of one of them beside
// its own sidecar. Before the two were put in place under the folder's
// lock, 2 rounds in 150 of these left one beside another's sidecar.
TEST(LabOutputs, CommandsWritingOneOutputAtOnceLeaveItBesideItsSidecar) {
  QTemporaryDir folder;
  const Result result = Shell(
      "for round in $(seq 6); do for seed in $(seq 8); do "
      "$LAB run --setup random --seed $seed --generations 5 --csv out.csv "
      "--plot out.png & done; wait; for file in out.csv out.png; do "
      "grep -q \"$(sha256sum < $file | cut -c1-64)\" $file.json || "
      "echo \"round $round: $file\"; done; done",
      folder.path());
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(Entries(folder.path()),
            "out.csv out.csv.json out.png out.png.json");
}

// A reader that goes away ends the lab as a closed pipe ends any tool, with
// the temporaries of its other outputs removed first.
TEST(LabOutputs, AReaderThatGoesAwayLeavesNoTemporary) {
  QTemporaryDir folder;
  const Result result = Shell(
      "$LAB sweep --seeds 1..3 --generations 3000 --csv c.csv --steps - "
      "--every 1 | head -3 > /dev/null; echo \"${PIPESTATUS[0]}\"",
      folder.path());
  EXPECT_EQ(result.Out, "141\n");
  EXPECT_EQ(Entries(folder.path()), "");
}

// Several outputs on a device are no conflict: it is never replaced.
TEST(LabOutputs, ADeviceTakesSeveralOutputs) {
  QTemporaryDir folder;
  const Result result = Shell(
      "$LAB sweep --seeds 1..3 --generations 5 --csv /dev/null --steps "
      "/dev/null --every 1",
      folder.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Out;
  EXPECT_EQ(result.Out, "");
}

// Where the system gives fewer threads than --jobs asks for, the sweep goes
// on with those it gets and says so; the rows are the same.
TEST(LabOutputs, FewerThreadsThanAskedForGiveTheSameRows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit the ulimit -v "
                  "that leaves the system short of threads";
#endif
  QTemporaryDir folder;
  // One malloc arena: else each thread's arena reserves 64 MB of the
  // address space, and whether the threads the system gave then find memory
  // for their runs is up to how many of them allocate at once.
  const Result result = Shell(
      "$LAB sweep --seeds 1..20 --generations 40 --csv one.csv && "
      "(ulimit -v 1000000; MALLOC_ARENA_MAX=1 $LAB sweep --seeds 1..20 "
      "--generations 40 --jobs 4096 --csv many.csv) && cmp one.csv many.csv",
      folder.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Out;
  EXPECT_NE(result.Out.find("threads that --jobs asked for; the sweep goes on"),
            std::string::npos)
      << result.Out;
  EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1);
}

TEST(LabOutputs, RowsStreamSoALongRunEndsWithItsReader) {
  QTemporaryDir folder;
  const Result run =
      Shell("$LAB run --generations 100000000 | head -3", folder.path());
  EXPECT_EQ(run.Out,
            "generation,group_a,group_b,cells_changed,draws\n"
            "0,0,0,0,0\n"
            "1,0,0,0,0\n");
  const Result sweep = Shell(
      "$LAB sweep --slider 10 --seeds 0..4294967295 --generations 1 | head -2",
      folder.path());
  EXPECT_EQ(sweep.Out.rfind("slider,seed,final_a,final_b,generations,ended_at,"
                            "ended_because,period\n10,0,",
                            0),
            0U)
      << sweep.Out;
}

TEST(LabOutputs, SvgChartsHoldTheirWholeTitleCaptionAndLegend) {
  QTemporaryDir folder;
  ASSERT_EQ(Shell("$LAB run --setup random --seed 8 --generations 40 --csv "
                  "rows.csv --plot run.svg && $LAB sweep --slider 2..4 --seeds "
                  "3..6 --generations 20 --csv sweep.csv --plot sweep.svg",
                  folder.path())
                .ExitCode,
            0);
  const std::string run = Contents(folder.filePath("run.svg"));
  for (const char* text :
       {">Populations over the generations<",
        ">set-up random, seed 8, slider 0, generations 0..40<", ">Group A<",
        ">Group B<", ">Generation<", ">People<"}) {
    EXPECT_NE(run.find(text), std::string::npos) << text;
  }
  const std::string sweep = Contents(folder.filePath("sweep.svg"));
  for (const char* text :
       {">Final populations by randomness slider<",
        ">set-up random, seeds 3..6, 20 generations, 12 runs<",
        ">Group A median<", ">Group A quartiles<", ">Group B range<"}) {
    EXPECT_NE(sweep.find(text), std::string::npos) << text;
  }
}

}  // namespace
