"""The module's speed beside the lab's, and the cost of its arrays.

    PYTHONPATH=build/default/python /usr/bin/python3 bench/module_bench.py \
        --lab build/default/lab/tolvane-lab [--rounds 9]

Each round is a fresh sweep (seeds not used before) made once through
tolvane.sweep and once through tolvane-lab sweep, in turn, with the same
jobs; the figures are generations per second, median and minimum over the
rounds. The arrays are timed beside a numpy copy of as many bytes, each
round from a fresh run.
"""

import argparse
import statistics
import subprocess
import time

import numpy
import tolvane

SLIDERS = range(0, 11)


def timed(call):
    began = time.perf_counter()
    call()
    return time.perf_counter() - began


def report(name, values, unit):
    print(f"{name:<34} median {statistics.median(values):>12.4g} {unit}"
          f"   min {min(values):>12.4g} {unit}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--generations", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=2)
    options = parser.parse_args()
    generations = len(SLIDERS) * options.seeds * options.generations
    module, lab = [], []
    first = 1765000000
    for round_ in range(options.rounds):
        seeds = range(first, first + options.seeds)
        first += options.seeds
        runs = [
            lambda: tolvane.sweep(SLIDERS, seeds=seeds, generations=options.generations,
                                  jobs=options.jobs),
            lambda: subprocess.run(
                [options.lab, "sweep", "--slider", "0..10", "--seeds",
                 f"{seeds.start}..{seeds.stop - 1}", "--generations",
                 str(options.generations), "--jobs", str(options.jobs), "--csv",
                 "/dev/null", "--quiet"], check=True),
        ]
        # Each goes first in every other round.
        order = (0, 1) if round_ % 2 == 0 else (1, 0)
        took = {which: timed(runs[which]) for which in order}
        module.append(generations / took[0])
        lab.append(generations / took[1])
    print(f"sweep: sliders 0..10 x {options.seeds} seeds x {options.generations} "
          f"generations, --jobs {options.jobs}, {options.rounds} rounds")
    report("tolvane.sweep", module, "gen/s")
    report("tolvane-lab sweep", lab, "gen/s")
    print(f"{'module / lab (medians)':<34} {statistics.median(module) / statistics.median(lab):.3f}")

    arrays, copies, rows, row_copies = [], [], [], []
    for round_ in range(options.rounds * 20):
        land = tolvane.Land.setup("random", seed=first + round_)
        cells = numpy.frombuffer(land.array().tobytes(), numpy.uint8)
        arrays.append(timed(land.array))
        copies.append(timed(cells.copy))
    for round_ in range(options.rounds):
        source, _, _ = tolvane._tolvane.RunParts(
            tolvane.Land.setup("random", seed=first + round_)._state, 3, 200000, [], None,
            None).take(2**64 - 1)
        made = {}
        rows.append(timed(lambda: made.update(source.arrays())))
        flat = numpy.concatenate([array.view(numpy.uint8) for array in made.values()])
        row_copies.append(timed(flat.copy))
    print("Land.array() beside a copy of its 10,000 bytes:")
    report("  Land.array()", [t * 1e6 for t in arrays], "us")
    report("  numpy copy", [t * 1e6 for t in copies], "us")
    print(f"run(...).rows of 200,001 rows ({flat.nbytes:,} bytes) beside a copy of them:")
    report("  rows", [t * 1e3 for t in rows], "ms")
    report("  numpy copy", [t * 1e3 for t in row_copies], "ms")


if __name__ == "__main__":
    main()
