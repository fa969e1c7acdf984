#!/usr/bin/env python3
"""Runs the player on copies of a Data folder, each with one bit of one file
flipped, and checks how every run ends: within the time limit, with exit 0,
or with exit 1 and a message; never with a sanitizer report, a crash or a
hang.

The flips come from a fixed seed, so a run can be repeated exactly; each
failure is printed with its file, byte and bit.

    tools/flip-bits.py --player build-asan/Classes/ovana-player \
        --data build-asan/Data --files mainData level0 --count 1000
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

# A sanitizer report gets an exit code of its own, apart from the player's 1.
SANITIZER_EXIT_CODE = 86
SANITIZER_ENVIRONMENT = {
    # Leaks count: a damaged file must not leave what was read of it behind.
    # (Never the slow unwinder, fast_unwind_on_malloc=0: it deadlocks inside
    # the unwinder's own lock once run-time code registers its frames.)
    "ASAN_OPTIONS": "exitcode=%d:detect_leaks=1" % SANITIZER_EXIT_CODE,
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:exitcode=%d" % SANITIZER_EXIT_CODE,
    "TSAN_OPTIONS": "exitcode=%d" % SANITIZER_EXIT_CODE,
    "MONO_DEBUG": "no-gdb-backtrace",
    "LSAN_OPTIONS": "suppressions=" +
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                 "Tests", "TestSupport", "runtime-leaks.supp"),
}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: ThreadSanitizer")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True, help="the ovana-player executable")
    parser.add_argument("--data", required=True, help="the Data folder to damage copies of")
    parser.add_argument("--files", nargs="+", default=["mainData", "level0"],
                        help="files of the Data folder to flip bits in (each gets --count runs)")
    parser.add_argument("--count", type=int, default=1000, help="runs per file")
    parser.add_argument("--seed", type=int, default=1, help="seed of the flips")
    parser.add_argument("--frames", type=int, default=30, help="frames each run plays")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds a run may take")
    parser.add_argument("--jobs", type=int, default=2, help="runs at a time")
    return parser.parse_args()


def plan_flips(arguments):
    """(file, byte, bit) for every run, in order, from the seed alone."""
    generator = random.Random(arguments.seed)
    flips = []
    for name in arguments.files:
        size = os.path.getsize(os.path.join(arguments.data, name))
        if size == 0:
            sys.exit("flip-bits: %s is empty" % name)
        for _ in range(arguments.count):
            flips.append((name, generator.randrange(size), generator.randrange(8)))
    return flips


def run_one(arguments, flip, work):
    name, byte, bit = flip
    folder = tempfile.mkdtemp(prefix="flip-", dir=work)
    data = os.path.join(folder, "Data")
    shutil.copytree(arguments.data, data)
    path = os.path.join(data, name)
    with open(path, "r+b") as stream:
        stream.seek(byte)
        value = stream.read(1)[0]
        stream.seek(byte)
        stream.write(bytes([value ^ (1 << bit)]))
    environment = dict(os.environ)
    environment.update(SANITIZER_ENVIRONMENT)
    command = [arguments.player, "--data", data, "--frames", str(arguments.frames), "--load-levels",
               "--real-time"]
    try:
        finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=arguments.timeout, env=environment)
        output = finished.stdout.decode("utf-8", "replace")
        status = finished.returncode
    except subprocess.TimeoutExpired as expired:
        output = (expired.stdout or b"").decode("utf-8", "replace")
        status = None
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return status, judge(status, output)


def judge(status, output):
    """None for a run that ended as it should, else what went wrong."""
    if status is None:
        return "did not end within the time limit"
    if any(mark in output for mark in SANITIZER_MARKS):
        return "sanitizer report (exit %d)" % status
    if status == 0:
        return None
    if status == 1:
        # The player's own failure: it must say why.
        lines = [line for line in output.splitlines() if line.strip() and line != "Player started."]
        return None if lines else "exit 1 without a message"
    return "exit status %d" % status


def main():
    arguments = parse_arguments()
    flips = plan_flips(arguments)
    failures = []
    outcomes = {}
    statuses = {}
    with tempfile.TemporaryDirectory(prefix="ovana-flip-bits-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
            futures = {pool.submit(run_one, arguments, flip, work): flip for flip in flips}
            for future in concurrent.futures.as_completed(futures):
                flip = futures[future]
                status, problem = future.result()
                outcomes[flip[0]] = outcomes.get(flip[0], 0) + 1
                key = "timed out" if status is None else "exit %d" % status
                statuses[key] = statuses.get(key, 0) + 1
                if problem is not None:
                    failures.append((flip, problem))
    for (name, byte, bit), problem in sorted(failures):
        print("FAIL %s byte %d bit %d: %s" % (name, byte, bit, problem))
    for name in arguments.files:
        print("%s: %d runs (seed %d, %d frames each)" % (name, outcomes.get(name, 0), arguments.seed,
                                                          arguments.frames))
    print("endings: " + ", ".join("%s %d" % (key, statuses[key]) for key in sorted(statuses)))
    print("%d of %d runs failed" % (len(failures), len(flips)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
