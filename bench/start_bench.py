"""How fast tolvane-lab starts: a command that draws nothing, and one that does.

    /usr/bin/python3 bench/start_bench.py --lab build/default/lab/tolvane-lab \
        [--other OTHER-LAB] [--times 200]

Each command is started --times times: `--version`, a small sweep to CSV,
and (a tenth as often) a small run with its chart, which loads the picture
library. With --other, a second build of the lab (another checkout's) is
started in turn with the first, the order alternating, so that both meet the
same machine; the figures are wall times, median and minimum, and the
shared libraries each command initialises.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time


def commands(folder, i):
    return {
        "version": ["--version"],
        "sweep --csv": ["sweep", "--slider", "0..1", "--seeds", "1..2",
                        "--generations", "20", "--csv",
                        os.path.join(folder, f"s{i}.csv")],
        "run --plot": ["run", "--slider", "3", "--seed", "1", "--generations",
                       "20", "--csv", os.path.join(folder, f"r{i}.csv"),
                       "--plot", os.path.join(folder, f"r{i}.png")],
    }


def started(lab, arguments, env=None):
    began = time.perf_counter()
    subprocess.run([lab, *arguments], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - began


def libraries(lab, arguments):
    done = subprocess.run([lab, *arguments], env={**os.environ,
                                                  "LD_DEBUG": "libs"},
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True, check=True)
    return sum("calling init:" in line for line in done.stderr.splitlines())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--other")
    parser.add_argument("--times", type=int, default=200)
    args = parser.parse_args()
    labs = [args.lab] + ([args.other] if args.other else [])
    times = {(lab, name): [] for lab in labs for name in commands("", 0)}
    with tempfile.TemporaryDirectory() as folder:
        for i in range(args.times):
            for name, arguments in commands(folder, i).items():
                if name == "run --plot" and i % 10:
                    continue
                for lab in labs if i % 2 == 0 else reversed(labs):
                    times[(lab, name)].append(started(lab, arguments))
                    for left in os.listdir(folder):
                        os.remove(os.path.join(folder, left))
        for (lab, name), values in times.items():
            arguments = commands(folder, 0)[name]
            print(f"{lab}: {name}: median {statistics.median(values) * 1e3:.1f} ms, "
                  f"minimum {min(values) * 1e3:.1f} ms over {len(values)}, "
                  f"{libraries(lab, arguments)} libraries initialised")
            for left in os.listdir(folder):
                os.remove(os.path.join(folder, left))


if __name__ == "__main__":
    main()
