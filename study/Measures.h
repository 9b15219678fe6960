#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EnumSet.h"
#include "Land.h"

// What a row can measure of the land beside its people, each asked for by
// name. Unordered pairs of Moore neighbours on the torus number four a
// cell (NeighbourPairsOf): each cell with its neighbours east, south,
// south-east and north-east. The measures count lands of every shape. The
// derived measures (interface, order, segregation) are real numbers made of
// the counts of a row (DerivedMeasures.h); the domain length is made of the
// pair correlation (Correlation.h).

enum class Measure {
  Pairs,
  Persistence,
  Clusters,
  Interface,
  Order,
  Segregation,
  Domain
};

struct MeasureName {
  const char* Name;
  Measure Kind;
};
inline constexpr std::array<MeasureName, 7> MeasureNames = {{
    {"pairs", Measure::Pairs},
    {"persistence", Measure::Persistence},
    {"clusters", Measure::Clusters},
    {"interface", Measure::Interface},
    {"order", Measure::Order},
    {"segregation", Measure::Segregation},
    {"domain", Measure::Domain},
}};

// The measure named `name` in MeasureNames; none where no measure has that
// name, which each front end refuses in its own words.
std::optional<Measure> MeasureNamed(std::string_view name);
// MeasureNames' names in their order, for help and refusals.
std::vector<std::string> MeasureNameList();

// At most 4 * 4096 * 4096, which an int32 holds.
constexpr std::int32_t NeighbourPairsOf(LandShape shape) {
  return 4 * CellsOf(shape);
}

// The measures a run's rows carry.
using MeasureSet = EnumSet<Measure, MeasureNames.size()>;

// The neighbour pairs by the two cells' kinds (A, B or empty); they sum to
// NeighbourPairsOf(land's shape). Counted with AVX-512 where the processor has
// it, unless `vectors` is false; the counts are the same.
struct PairCounts {
  std::int32_t AA = 0;
  std::int32_t BB = 0;
  std::int32_t AB = 0;
  std::int32_t AE = 0;
  std::int32_t BE = 0;
  std::int32_t EE = 0;

  friend bool operator==(const PairCounts&, const PairCounts&) = default;
};
PairCounts CountPairs(const Land& land, bool vectors = true);

// Each group's clusters, people being joined through their eight
// neighbours across the torus's edges, the people in its largest (0 when it
// has none) and the sum over its clusters of their people squared (at most
// (4096 * 4096)^2, which an int64 holds).
struct ClusterCounts {
  std::int32_t ClustersA = 0;
  std::int32_t LargestA = 0;
  std::int32_t ClustersB = 0;
  std::int32_t LargestB = 0;
  std::int64_t SquaresA = 0;
  std::int64_t SquaresB = 0;

  friend bool operator==(const ClusterCounts&, const ClusterCounts&) = default;
};
ClusterCounts CountClusters(const Land& land);

// A cluster size and the clusters of that size.
struct SizeCount {
  std::int32_t Size = 0;
  std::int32_t Count = 0;

  friend bool operator==(const SizeCount&, const SizeCount&) = default;
};
// Each group's clusters by size, joined as CountClusters joins them: a
// size each, sizes ascending, none for a group without people.
struct ClusterSizes {
  std::vector<SizeCount> A;
  std::vector<SizeCount> B;
};
ClusterSizes CountClusterSizes(const Land& land);

// The cells whose state has not changed since a run's start: Start at the
// land the run starts from, Add after every generation made (it reads the
// cells that generation changed), from the first on, each land of the
// start's shape.
class Persistence {
 public:
  void Start(const Land& land);
  void Add(const Land& land);
  std::int32_t Unchanged() const;

 private:
  std::vector<std::uint64_t> changed_;
  std::int32_t cells_ = 0;
};
