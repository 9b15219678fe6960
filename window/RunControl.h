#pragma once

#include "Land.h"
#include "LandView.h"
#include "RandomSource.h"

// The run loop behind "Run", "Step" and "Stop". There is no timer and no
// thread: RunSimulation computes generations back to back on the window's
// thread and lets the window's events in through an EventPump once per
// generation. Every handler, "Run" and "Step" included, runs inside that
// pumping, so loops nest: each "Run" or "Step" press starts a new loop inside
// the active one, "Stop" ends the innermost, and the loops beneath it then
// act on the shared flags as they stand.

// Process-wide in the program; tests make their own.
struct RunFlags {
  bool StopRequested = false;  // set by "Stop"; cleared by each loop's start
  bool StepRequested = false;  // set by "Step", cleared by "Run"
  bool Paused = false;         // a loop waits while it is set
  int Depth = 0;               // active RunSimulation loops, 0 when idle
  int Begun = 0;               // RunSimulation loops begun so far
};

// What a pump must look at. A loop that has just begun, or whose pumping has
// just run a loop nested in it to its end, may be inside the delivery of
// input with more already read behind it: only a full pass, with the
// dispatcher's own wake-up, sees that. Every other pump of a loop needs only
// what has arrived since its last one.
enum class PumpPass { NewOnly, Full };

// Beyond this many active loops a "Run" or "Step" press sets the flags as a
// new loop's start would, and leaves the innermost loop to carry on, so that
// no number of presses can exhaust the stack.
inline constexpr int MaxRunDepth = 256;

// How a loop lets the window's events in. Both calls dispatch every pending
// event, running each handler (which may start a nested loop) to its end.
class EventPump {
 public:
  // Dispatches what is pending, if anything, and returns; `pass` says what
  // it must look at (RunSimulation asks for a full pass on each loop's first
  // pump and on the first after a nested loop returned).
  virtual void PumpEvents(PumpPass pass) = 0;
  // Blocks until at least one event has arrived, then dispatches as
  // PumpEvents does: the wait of a paused loop.
  virtual void WaitForEvents() = 0;

 protected:
  EventPump() = default;
  EventPump(const EventPump&) = default;
  EventPump& operator=(const EventPump&) = default;
  ~EventPump() = default;
};

// What a loop works on; all of it outlives every loop.
struct RunContext {
  Land& TheLand;
  RandomSource& Random;
  LandView& View;
  RunFlags& Flags;
  EventPump& Pump;
  int MaxDepth = MaxRunDepth;
};

// One loop: Begun + 1, StopRequested = false; then, until StopRequested, each
// pass waits while Paused, turns a pending step into Paused, computes and
// commits a generation, pumps once (a full pass when the loop has just begun
// or a loop has begun inside it since its last pump), and counts and shows
// the generation.
void RunSimulation(RunContext& run);

// "Run": StepRequested = false, Paused = false, then a new loop.
void PressRun(RunContext& run);
// "Step": StepRequested = true, Paused = false, then a new loop.
void PressStep(RunContext& run);
// "Stop": StopRequested = true, nothing else.
void PressStop(RunFlags& flags);
