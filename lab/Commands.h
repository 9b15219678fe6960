#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Land.h"

// The lab's two commands, as the command line gives them. Every option is
// taken as text and read by the lab's own parsers (Numbers.h), so that every
// number is read the same way. Each returns the exit code, 0; bad input and
// outputs that cannot be written throw (LabError, OutputError, BrokenPipe).

inline constexpr std::int64_t MostGenerations =
    std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t MostSeed =
    std::numeric_limits<std::uint32_t>::max();
inline constexpr std::int64_t MostJobs = 4096;
inline constexpr std::int64_t MostSlider = BirthChances;

struct RunOptions {
  std::string Land;   // a saved land to start from, in place of --setup
  std::string Setup;  // "empty" unless --land
  std::string Seed;
  std::string Pressed;
  std::string Slider;  // "0", or the saved land's
  std::vector<std::string> Clicks;
  std::string Generations = "100";
  std::string Csv = "-";
  std::string Png;
  std::string PngAt;
  std::string SaveLand;
  std::string SaveAt;
  std::string Frames;  // a folder
  std::string Every;
  bool WholeLand = false;
  std::string Plot;
  bool LogX = false;
};

struct SweepOptions {
  std::string Land;   // a saved land every run starts from
  std::string Setup;  // "random" unless --land
  std::vector<std::string> Clicks;
  std::string Sliders = "0..10";
  std::string Seeds;
  std::string Generations = "100";
  std::string Jobs;
  std::string Csv = "-";
  std::string Every;
  std::string Steps;
  std::string Shard;  // "K/N"
  std::string Plot;
};

struct MergeOptions {
  std::string Out;
  std::vector<std::string> Parts;
};

int Run(const RunOptions& options);
int Sweep(const SweepOptions& options);
int Merge(const MergeOptions& options);

inline constexpr std::int64_t MostShards = 1000000;
