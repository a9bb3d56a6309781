#!/usr/bin/env python3
"""Start-up time of the control program against a bare Qt program, in one run.

Measures, for bench_start (the program's start as Tolvane0 runs it) and bench_start_bare (a
bare Qt program showing the same message box and main window), the time from launching the
process to its main window being mapped on the X display, alternating the two. Prints the
median and the fastest run of each, the program's time without its two required 200 ms waits
(the hardware reset at the main window's creation), and the ratio of that to the bare program.

Run (release build with -DVAREX_BENCH=ON; needs Xvfb, or an X display in DISPLAY):
    bench/start_time.py build/release/bench [other/build/bench ...] [--runs 11]
Further bench folders (another build, say the one before a change) have their bench_start
measured in the same run, against the same bare program (that of the first folder). Without
DISPLAY it starts its own Xvfb for the run. Not a test: nothing here fails on a figure.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

REQUIRED_WAITS = 0.4  # the main window's hardware reset: two waits of 200 ms


def start_xvfb():
    for number in range(90, 120):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1920x1080x24",
                                 "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, f":{number}"
            time.sleep(0.05)
        xvfb.terminate()
        xvfb.wait()
    sys.exit("start_time.py: no Xvfb could be started")


def one_run(program, env, folder):
    launched = time.monotonic()
    result = subprocess.run([program], env=env, cwd=folder, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, timeout=60)
    for line in result.stdout.splitlines():
        if line.startswith("mapped "):
            return float(line.split()[1]) - launched
    sys.exit(f"start_time.py: {program} reported no mapped window")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench_dirs", nargs="+",
                        help="folders holding bench_start (the first also bench_start_bare)")
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    programs = [os.path.abspath(os.path.join(d, "bench_start")) for d in args.bench_dirs]
    bare = os.path.abspath(os.path.join(args.bench_dirs[0], "bench_start_bare"))

    xvfb = None
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = start_xvfb()
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="varex_start_xdg_"))
    times = {exe: [] for exe in programs + [bare]}
    try:
        with tempfile.TemporaryDirectory(prefix="varex_start_") as folder:
            for exe in times:
                one_run(exe, env, folder)  # warm the file cache
            for _ in range(args.runs):
                for exe in times:
                    times[exe].append(one_run(exe, env, folder))
    finally:
        if xvfb is not None:
            xvfb.terminate()  # lets it remove its socket and lock file
            xvfb.wait()

    base = times[bare]
    print(f"runs: {args.runs} of each, alternating")
    print(f"bare Qt program, same box and window:   median {statistics.median(base):.3f} s"
          f"  fastest {min(base):.3f} s")
    for exe in programs:
        prog = times[exe]
        own = [t - REQUIRED_WAITS for t in prog]
        print(exe)
        print(f"  launch to main window mapped:         median {statistics.median(prog):.3f} s"
              f"  fastest {min(prog):.3f} s")
        print(f"  without the two 200 ms waits:         median {statistics.median(own):.3f} s"
              f"  fastest {min(own):.3f} s")
        print(f"  ratio (without waits / bare):         median "
              f"{statistics.median(own) / statistics.median(base):.2f}"
              f"  fastest {min(own) / min(base):.2f}")


if __name__ == "__main__":
    main()
