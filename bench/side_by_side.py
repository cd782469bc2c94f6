#!/usr/bin/env python3
"""Start to settled and peak memory of a designer program on generated projects.

Spawns the designer (by default build/bin/kivo-designer) on a page of N texts, made by
`bench_open --write N FILE`, in a real window on an Xvfb screen of 1920 x 1200 with
openbox (the designer's first window is then 1536 x 960), with fresh settings for every
run, and measures from the spawn:

  settled   the wall time at which the process's CPU work (all its threads, from
            /proc/PID/task/*/schedstat, polled every millisecond) ends: after it, less
            than --idle-cpu milliseconds in --quiet milliseconds, with its window mapped;
  peak      the peak resident size (VmHWM) once it has settled;
  black     with --shots DIR, the share of black pixels in a screenshot of the window
            taken once settled (the page must show, nothing black).

Size 0 starts the designer without a file (its empty new project). Runs of the sizes are
interleaved and each figure is the median of --runs runs. Another designer program can be
measured the same way with --designer and --args ("{file}" stands for the project);
--designer given more than once measures each of them, runs interleaved with the others',
so that a before and an after see the same load on a shared machine:

  bench/side_by_side.py --sizes 0 1000 10000 100000 --runs 5
  bench/side_by_side.py --designer /tmp/before/build/bin/kivo-designer --designer build/bin/kivo-designer

Needs Xvfb, openbox and xdotool (scripts/setup-debian.sh installs them), imagemagick for
--shots, and a build with bench_open.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(os.path.dirname(HERE), "build")


def cpu_ns(pid):
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        return None
    return total


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def window_mapped(env, pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def black_share(env, window, path):
    subprocess.run(["import", "-window", window, path], env=env, check=True, capture_output=True)
    out = subprocess.run(["/usr/bin/convert", path, "-fill", "white", "+opaque", "black", "-fill", "black", "-opaque", "black",
                          "-format", "%[fx:1-mean]", "info:"], capture_output=True, text=True).stdout
    return float(out or "nan")


def run_once(args, designer, env, size, project, shots, index):
    config = tempfile.mkdtemp(prefix="kivo-sbs-")
    run_env = dict(env, XDG_CONFIG_HOME=config)
    command = [designer] + [a.replace("{file}", project or "") for a in args.args if project or a != "{file}"]
    start = time.monotonic_ns()
    proc = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    history, window = [], None  # (wall ns, cpu ns)
    quiet_ns, idle_ns = int(args.quiet * 1e6), int(args.idle_cpu * 1e6)
    deadline = start + int(args.timeout * 1e9)
    settled_at = None
    while time.monotonic_ns() < deadline:
        cpu = cpu_ns(proc.pid)
        now = time.monotonic_ns()
        if cpu is None or proc.poll() is not None:
            raise SystemExit(f"the designer ended early (size {size})")
        history.append((now, cpu))
        # Settled: over the last quiet window the process did next to nothing (a caption
        # timer may tick), and its window is mapped.
        old = next((h for h in reversed(history) if h[0] <= now - quiet_ns), None)
        if old and cpu - old[1] <= idle_ns:
            window = window or window_mapped(run_env, proc.pid)
            if window:
                # The end of the last burst: the earliest sample after which less than the
                # idle allowance was spent.
                settled_at = next(h[0] for h in history if cpu - h[1] <= idle_ns)
                break
        time.sleep(0.001)
    if settled_at is None:
        proc.kill()
        raise SystemExit(f"no settled window within {args.timeout} s (size {size})")
    last_change = settled_at
    settled_ms = (last_change - start) / 1e6
    peak = peak_kib(proc.pid) / 1024.0
    black = float("nan")
    if shots:
        name = os.path.basename(os.path.dirname(os.path.dirname(os.path.abspath(designer))))
        black = black_share(run_env, window, os.path.join(shots, f"sbs-{name}-{size}-{index}.png"))
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    shutil.rmtree(config, ignore_errors=True)
    return settled_ms, peak, black


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--designer", action="append", help="the program to measure (again for more); default build/bin/kivo-designer")
    p.add_argument("--args", nargs="*", default=["{file}"])
    p.add_argument("--sizes", nargs="+", type=int, default=[0, 1000, 10000, 100000])
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--quiet", type=float, default=400, help="milliseconds of next to no CPU work that count as settled")
    p.add_argument("--idle-cpu", type=float, default=3, help="CPU milliseconds allowed in that window")
    p.add_argument("--timeout", type=float, default=120)
    p.add_argument("--display", default=":105")
    p.add_argument("--shots", help="folder for a screenshot of every run")
    args = p.parse_args()
    designers = args.designer or [os.path.join(BUILD, "bin", "kivo-designer")]

    work = tempfile.mkdtemp(prefix="kivo-sbs-projects-")
    projects = {}
    for n in args.sizes:
        if n > 0:
            projects[n] = os.path.join(work, f"texts-{n}.kvp")
            subprocess.run([os.path.join(BUILD, "bin", "bench_open"), "--write", str(n), projects[n]], check=True)
    env = dict(os.environ, DISPLAY=args.display)
    env.pop("QT_QPA_PLATFORM", None)
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    results = {(d, n): [] for d in designers for n in args.sizes}
    try:
        for i in range(args.runs):
            for n in args.sizes:
                for d in designers:
                    results[(d, n)].append(run_once(args, d, env, n, projects.get(n), args.shots, i))
    finally:
        wm.terminate()
        xvfb.terminate()
        shutil.rmtree(work, ignore_errors=True)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"medians of {args.runs} runs, load average {load}")
    for d in designers:
        print(d)
        print(f"{'texts':>8} {'settled ms':>11} {'peak MB':>8} {'black':>6}   runs (settled ms)")
        for n in args.sizes:
            settled = [r[0] for r in results[(d, n)]]
            peak = [r[1] for r in results[(d, n)]]
            black = [r[2] for r in results[(d, n)]]
            print(f"{n:>8} {statistics.median(settled):>11.0f} {statistics.median(peak):>8.1f} {statistics.median(black):>6.3f}   "
                  + " ".join(f"{s:.0f}" for s in settled))
    return 0


if __name__ == "__main__":
    sys.exit(main())
