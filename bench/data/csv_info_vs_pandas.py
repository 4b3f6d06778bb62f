#!/usr/bin/python3
"""kelvarin-cli csv-info as a whole process against pandas read_csv in-process, one run.

usage: csv_info_vs_pandas.py KELVARIN_CLI FILE [REPEATS]

The file is one that data_bench_tool made (500,000 samples, three channels). Each repeat
runs `KELVARIN_CLI csv-info FILE` from start to exit (loading, reading, statistics,
output) and then reads the same file with pandas.read_csv and to_datetime inside this
process, so both see the same machine load and page cache. Medians and best times are
printed with their ratio; the goal is csv-info at most 0.3 x pandas.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pandas_read_csv import read  # noqa: E402


def run_csv_info(cli, path):
    start = time.perf_counter()
    subprocess.run([cli, "csv-info", path], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def run_pandas(path):
    start = time.perf_counter()
    frame = read(path)
    elapsed = time.perf_counter() - start
    return elapsed, len(frame)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    cli, path = sys.argv[1], sys.argv[2]
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    # One of each first, so both start with the file in the page cache.
    run_csv_info(cli, path)
    rows = run_pandas(path)[1]
    cli_times, pandas_times = [], []
    for _ in range(repeats):
        cli_times.append(run_csv_info(cli, path))
        pandas_times.append(run_pandas(path)[0])
    cli_median = statistics.median(cli_times)
    pandas_median = statistics.median(pandas_times)
    print(f"file: {path} ({os.path.getsize(path) / 1e6:.1f} MB, {rows} rows), {repeats} repeats")
    print(f"kelvarin-cli csv-info (whole process): median {cli_median * 1000:.1f} ms, best {min(cli_times) * 1000:.1f} ms")
    print(f"pandas read_csv + to_datetime (in-process): median {pandas_median * 1000:.1f} ms, "
          f"best {min(pandas_times) * 1000:.1f} ms")
    print(f"ratio csv-info / pandas: {cli_median / pandas_median:.3f} (goal <= 0.3)")


if __name__ == "__main__":
    main()
