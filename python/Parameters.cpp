#include "Parameters.h"

#include <array>
#include <ctime>
#include <limits>

#include "InputError.h"
#include "SentenceList.h"
#include "SweepPlan.h"

namespace py = pybind11;

namespace {

// The ends from which StandIn counts inwards: Most, Most - 1 and so on for numbers too large,
// Least, Least + 1 and so on for those too small.
constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
// The stand-ins lie this near the ends of 64 bits, beyond every field's
// bounds but the generations' (whose most is the most of 64 bits).
constexpr std::int64_t NearEnd = std::int64_t{1} << 62;

// `start`="NAME", as the call was given it.
std::string StartWords(const char* start, SetupKind kind) {
  // NameOf here is the free function for set-up kinds; the class's own NameOf takes a PlanField
  // and is out of reach outside it.
  return std::string(start) + "=\"" + NameOf(kind) + "\"";
}

// The reason given both for an empty seeds list and for seeds left out. With no set-up known both
// comparisons are false, so setup is dereferenced only where it holds a value.
std::string SeedsNeeded(const std::optional<SetupKind>& setup) {
  if (setup == SetupKind::Random || setup == SetupKind::Mix) {
    return std::string("the ") + NameOf(*setup) +
           " start needs at least one seed";
  }
  return "replicates need at least one seed (leave seeds out for one run a "
         "design point)";
}

// A second of the seeds' span as a date and time: "2106-02-07 06:28:15
// UTC".
std::string UtcWords(std::int64_t second) {
  const auto time = static_cast<std::time_t>(second);
  std::tm fields{};
  // gmtime_r fills this function's own fields, where gmtime would share one static buffer between
  // threads. The text takes 23 characters for a four-digit year, within the array's 32.
  gmtime_r(&time, &fields);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S UTC", &fields);
  return text.data();
}

}  // namespace

std::int64_t Parameters::Whole(const py::handle& value, PlanField field) {
  int overflow = 0;
  const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  // -1 is also a valid number and what an overflow returns, so a failed conversion is known by the
  // Python error set with it.
  if (whole == -1 && PyErr_Occurred() != nullptr) {
    throw py::error_already_set();
  }
  if (overflow == 0) {
    if (whole >= Most - NearEnd || whole <= Least + NearEnd) {
      given_.insert(whole);
      // StandIn avoids numbers already read; this catches the other order, a number read after its
      // equal was handed out. The flag stays set for the rest of the attempt.
      clash_ = clash_ || standIns_.contains(whole);
    }
    return whole;
  }
  // An empty below_ differs from every field, so the side then follows the sign of the overflow.
  // For the field in below_ even a number too large comes from the side of Least.
  const std::int64_t standIn = StandIn(overflow > 0 && below_ != field);
  beyond_.emplace(std::pair{field, standIn},
                  py::repr(value).cast<std::string>());
  return standIn;
}

// Walks inwards from its end past numbers handed out or given: with Most and Most - 1 taken, the
// result is Most - 2. Two different numbers beyond 64 bits therefore stay different for the
// engine's checks.
std::int64_t Parameters::StandIn(bool most) {
  std::int64_t standIn = most ? Most : Least;
  while (standIns_.contains(standIn) || given_.contains(standIn)) {
    standIn += most ? -1 : 1;
  }
  standIns_.insert(standIn);
  return standIn;
}

// Keeps a parameter left out apart from one given as 0.
std::optional<std::int64_t> Parameters::Maybe(const py::handle& value,
                                              PlanField field) {
  if (value.is_none()) {
    return std::nullopt;
  }
  return Whole(value, field);
}

// Walks a range value by value, so time and memory grow with its length; Ends avoids that where
// the bounds are enough.
std::vector<std::int64_t> Parameters::Wholes(const py::handle& values,
                                             PlanField field) {
  std::vector<std::int64_t> wholes;
  for (const py::handle value : values) {
    wholes.push_back(Whole(value, field));
  }
  return wholes;
}

// range(0, 10, 3) gives 0 and 9, the last value reached and not the stop. A list is read in full,
// as its values may come in any order.
std::vector<std::int64_t> Parameters::Ends(const py::handle& values,
                                           PlanField field) {
  if (!PyRange_Check(values.ptr())) {
    return Wholes(values, field);
  }
  // Truth is asked instead of len(), which raises OverflowError for a range longer than Py_ssize_t
  // can count. An empty range must leave here, as indexing it below would raise IndexError.
  if (!py::bool_(py::reinterpret_borrow<py::object>(values))) {
    return {};
  }
  const py::object range = py::reinterpret_borrow<py::object>(values);
  std::vector<std::int64_t> ends = {Whole(range[py::int_(0)], field),
                                    Whole(range[py::int_(-1)], field)};
  // range(5, 6) has 5 as both first and last; left in twice, it would look like a number given
  // twice.
  if (ends.front() == ends.back()) {
    ends.pop_back();
  }
  return ends;
}

std::int64_t Parameters::InRange(const py::handle& value, const char* name,
                                 std::int64_t least, std::int64_t most) {
  int overflow = 0;
  const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (whole == -1 && PyErr_Occurred() != nullptr) {
    throw py::error_already_set();
  }
  // On overflow whole is -1, which may itself lie within the bounds, so overflow is tested as
  // well. The message takes the digits from repr, which has them in full.
  if (overflow != 0 || whole < least || whole > most) {
    throw py::value_error(std::string(name) + ": " +
                          py::repr(value).cast<std::string>() + " is not in " +
                          std::to_string(least) + ".." + std::to_string(most));
  }
  return whole;
}

SetupKind Parameters::Setup(const std::string& name) {
  const std::optional<SetupKind> kind = SetupNamed(name);
  if (!kind) {
    throw py::value_error(std::string(start_) + ": '" + Echoed(name) +
                          "' is no set-up: one of " +
                          SentenceList(SetupNameList(), "or"));
  }
  // Remembered for Said, which explains an empty seeds list by the start that needs seeds.
  setup_ = kind;
  return *kind;
}

MeasureSet Parameters::Measures(const std::vector<std::string>& names) {
  MeasureSet measures;
  for (const std::string& name : names) {
    const std::optional<Measure> measure = MeasureNamed(name);
    // The first unknown name ends the reading, and the message names that one.
    if (!measure) {
      throw py::value_error("measures: '" + Echoed(name) + "' is not one of " +
                            SentenceList(MeasureNameList(), "or"));
    }
    measures.Add(*measure);
  }
  return measures;
}

SizeSpec Parameters::Size(const py::handle& value, PlanField field) {
  return {.Width = Whole(value[py::int_(0)], field),
          .Height = Whole(value[py::int_(1)], field)};
}

std::vector<SizeSpec> Parameters::Sizes(const py::handle& values,
                                        PlanField field) {
  std::vector<SizeSpec> sizes;
  for (const py::handle value : values) {
    sizes.push_back(Size(value, field));
  }
  return sizes;
}

std::string Parameters::NameOf(PlanField field) const {
  // The parameters are named as the engine names its fields, but for these.
  switch (field) {
    case PlanField::Land:
    // A refused land and a refused set-up are both reported under the name given at construction,
    // "land" for a run.
    case PlanField::Setup:
      return start_;
    case PlanField::APercents:
      return "a";
    case PlanField::BPercents:
      return "b";
    case PlanField::Steps:
      return "every";
    case PlanField::Mixes:
      return "mix";
    default:
      return FieldName(field);
  }
}

std::string Parameters::Said(const PlanError& error) const {
  const std::string name = NameOf(error.Field);
  const auto number = [&](std::int64_t value) {
    const auto digits = beyond_.find({error.Field, value});
    return digits != beyond_.end() ? digits->second : std::to_string(value);
  };
  // There is no default: a problem without a case of its own falls through to error.what() at the
  // end.
  switch (error.Problem) {
    case PlanProblem::OutOfRange:
      if (error.Field == PlanField::At) {
        return name + ": " + number(error.Value) + " is beyond generations " +
               std::to_string(error.Most);
      }
      // The log rule's points per decade, given as "log:K".
      if (error.Field == PlanField::Every && error.Least == LeastPerDecade &&
          error.Most == MostPerDecade) {
        return name + ": log:" + number(error.Value) + ": K is not in " +
               std::to_string(error.Least) + ".." + std::to_string(error.Most);
      }
      return name + ": " + number(error.Value) + " is not in " +
             std::to_string(error.Least) + ".." + std::to_string(error.Most) +
             (error.Field == PlanField::Pressed
                  ? ", the seconds from " + UtcWords(error.Least) + " to " +
                        UtcWords(error.Most)
                  : "");
    case PlanProblem::GivenTwice:
      return name + ": " + number(error.Value) + " is given twice";
    case PlanProblem::Empty:
      if (error.Field == PlanField::Seeds) {
        // The error's value plays no part here; setup_ chooses the reason.
        return name + ": empty: " + SeedsNeeded(setup_);
      }
      if (error.Field == PlanField::Sliders) {
        return name + ": empty: a sweep needs at least one slider";
      }
      if (error.Field == PlanField::Sizes) {
        return name + ": empty: a sweep needs at least one size";
      }
      if (error.Field == PlanField::ASurvivesWith ||
          error.Field == PlanField::BDiesWith) {
        return name + ": empty: a sweep needs at least one threshold";
      }
      if (error.Field == PlanField::At) {
        return name + ": empty: list at least one generation";
      }
      if (error.Field == PlanField::Mixes) {
        return name + ": empty: the mix needs at least one pair";
      }
      // Reached by the fields not tested above, among them those of a and b.
      return name + ": empty: the mix needs at least one percentage";
    case PlanProblem::EmptySpan:
      return name + ": " + SeedSpanText(error.Value, error.Other, error.Step) +
             " is empty";
    // A range or a progression the binding made a span of has neither.
    case PlanProblem::ZeroStep:
      return name + ": the step is zero";
    // Value 1, Other 10 and Step 4 read "10 is not reached from 1 by steps of 4".
    case PlanProblem::OffStep:
      return name + ": " + std::to_string(error.Other) +
             " is not reached from " + std::to_string(error.Value) +
             " by steps of " + std::to_string(error.Step);
    case PlanProblem::LandWithSetup:
      return std::string(start_) + ": a saved land takes no set-up";
    case PlanProblem::MixWithoutMixSetup:
      if (error.Field == PlanField::Mixes) {
        return "mix gives the mix of " + StartWords(start_, SetupKind::Mix);
      }
      return "a and b give the mix of " + StartWords(start_, SetupKind::Mix);
    case PlanProblem::MixSetupWithoutMix:
      return StartWords(start_, SetupKind::Mix) +
             " needs a and b: each cell's chance in percent of group A and "
             "of group B";
    case PlanProblem::MixOverWhole:
      // Value and Other are the two shares: 70 and 40 make 110 %. A pair is shown as one entry of
      // mix, the axes as a and b.
      if (error.Field == PlanField::Mixes) {
        return "mix: (" + std::to_string(error.Value) + ", " +
               std::to_string(error.Other) + ") makes " +
               std::to_string(error.Value + error.Other) +
               " %: a cell's chances add up to at most " +
               std::to_string(MostPercent);
      }
      return "a: " + std::to_string(error.Value) +
             " and b: " + std::to_string(error.Other) + " make " +
             std::to_string(error.Value + error.Other) +
             " %: a cell's chances add up to at most " +
             std::to_string(MostPercent);
    case PlanProblem::MixWithoutSeed:
      return StartWords(start_, SetupKind::Mix) +
             " takes seed: the seed of its draws";
    case PlanProblem::RandomWithoutSeed:
      return StartWords(start_, SetupKind::Random) +
             " takes seed or pressed: the calendar second or the local time "
             "at which \"Random People\" was pressed";
    case PlanProblem::SeedAndPressed:
      return StartWords(start_, SetupKind::Random) +
             " takes one of seed and pressed, not both";
    case PlanProblem::PressedWithoutRandom:
      return "pressed is the time \"Random People\" was pressed: it goes "
             "with " +
             StartWords(start_, SetupKind::Random) +
             " only (seed seeds any other start)";
    case PlanProblem::SeedsRequired:
      // Takes the set-up from the error, not from setup_, so the reason holds even where Setup was
      // not called on this object.
      return name + ": none given: " + SeedsNeeded(error.Setup);
    case PlanProblem::StepsWithoutEvery:
      return "every: the step rows need a step";
    case PlanProblem::EveryWithoutSteps:
      return "every: a step needs step rows to make";
    case PlanProblem::AtWithEvery:
      return "at: the step rows' generations listed go in place of every: "
             "give one";
    case PlanProblem::NotAscending:
      // Value 5 with Other 10 reads "5 comes after 10".
      return name + ": " + number(error.Value) + " comes after " +
             number(error.Other) +
             ": list the generations ascending, each "
             "once";
    case PlanProblem::MixesWithAxes:
      return "mix: the mix's pairs go in place of a and b: give one";
    case PlanProblem::PairGivenTwice:
      return name + ": (" + number(error.Value) + ", " + number(error.Other) +
             ") is given twice";
    case PlanProblem::MeasuresWithoutEvery:
      return "measures: a sweep measures its step rows, which it makes only "
             "with every or at";
    case PlanProblem::SizeGivenTwice:
      return name + ": (" + number(error.Value) + ", " + number(error.Other) +
             ") is given twice";
    case PlanProblem::OtherLandSize:
      return name + ": the land is (" + std::to_string(error.Value) + ", " +
             std::to_string(error.Other) + "), the only size it runs at";
    case PlanProblem::NoThread:
      return "jobs: cannot start a thread: " + error.SystemText;
  }
  return error.what();
}

std::string SaidOfSweep(const PlanError& error) {
  // This object has read nothing, so numbers are printed just as the error holds them.
  return Parameters("start").Said(error);
}
