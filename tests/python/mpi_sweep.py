"""Makes a sweep on an MPI pool and saves it, for test_executors:

    mpiexec -n 3 python3 -m mpi4py.futures mpi_sweep.py PLAN_JSON FOLDER

Every process runs this file; only the master (as __main__) sweeps, the
workers take its tasks."""

import json
import sys

import tolvane
from mpi4py.futures import MPIPoolExecutor

if __name__ == "__main__":
    plan, folder = json.loads(sys.argv[-2]), sys.argv[-1]
    with MPIPoolExecutor() as executor:
        tolvane.sweep(**plan, executor=executor, parts=3).save(folder)
