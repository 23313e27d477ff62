"""The Python module's cost beside the C++ study and the command line (not a
test; run by hand after the bench and default builds):

    PYTHONPATH=build/default/python /usr/bin/python3 bench/python_bench.py

1. One row of flaron.response by the tables, per call, against the C++
   study row (BM_ResponseStudyRow of build/bench/bench/flaron_bench).
2. A pattern of 100 frequencies x 361 angles in Python against the same
   pattern written as CSV by the command line.
3. Four threads calling flaron.response at once against one after another
   (the GIL is released while a study computes).
"""

import concurrent.futures
import json
import os
import subprocess
import tempfile
import time

import flaron

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def best_of(repeats, call):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def cpp_row_seconds():
    bench = os.path.join(ROOT, "build/bench/bench/flaron_bench")
    run = subprocess.run([bench, "--benchmark_filter=BM_ResponseStudyRow$",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True)
    result = json.loads(run.stdout)["benchmarks"][0]
    return result["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[result["time_unit"]]


def main():
    calls = 2000
    python_row = best_of(5, lambda: [flaron.response(3.54, 10.6, 10, method="tables", unit="in")
                                     for _ in range(calls)]) / calls
    cpp_row = cpp_row_seconds()
    print(f"one response row: Python {python_row * 1e6:.1f} us, C++ study {cpp_row * 1e6:.1f} us,"
          f" ratio {python_row / cpp_row:.2f}")

    frequencies = (8.0, 11.96, 0.04)  # 100 frequencies
    python_pattern = best_of(3, lambda: flaron.pattern(76.2, 254, frequencies,
                                                       theta_deg=(0, 180, 0.5)))
    binary = os.path.join(ROOT, "build/default/flaron")
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "pattern.csv")
        cli_pattern = best_of(3, lambda: subprocess.run(
            [binary, "pattern", "-a", "76.2", "-r", "254", "-f", "8:11.96:0.04", "--theta",
             "0:180:0.5", "--format", "csv", "-o", out], check=True))
    print(f"pattern 100 x 361: Python {python_pattern:.3f} s, command line {cli_pattern:.3f} s,"
          f" ratio {python_pattern / cli_pattern:.2f}")

    bands = [(f, f + 1.9, 0.1) for f in (8.0, 10.0, 12.0, 14.0)]
    one_by_one = best_of(3, lambda: [flaron.response(50, 300, band) for band in bands])
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        at_once = best_of(3, lambda: list(pool.map(lambda band: flaron.response(50, 300, band),
                                                   bands)))
    print(f"four response studies: one after another {one_by_one:.3f} s, four threads "
          f"{at_once:.3f} s, speed-up {one_by_one / at_once:.2f} on {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
