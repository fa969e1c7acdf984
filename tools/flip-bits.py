#!/usr/bin/env python3
"""Runs the player on copies of a Data folder, each with one file damaged,
and checks how every run ends: within the time limit, with exit 0, or with
exit 1 and a message naming the damaged file; never with a sanitizer report,
a signal, a core or a hang.

A damage is one of (--kinds):
  flip      one bit of one byte inverted (the default);
  run       a run of 1 to 64 bytes overwritten with random bytes;
  truncate  the file cut short at a random length (possibly to nothing).
Every damage comes from a fixed seed, so a run can be repeated exactly; each
failure is printed with its file and damage. The copies keep the folder's
manifest as it is, so the player sees the damage as a user's copy would.

    tools/flip-bits.py --player build-asan/Classes/ovana-player \
        --data build-asan/Data --files mainData level0 --count 1000
    tools/flip-bits.py ... --files all --kinds flip run truncate --count 50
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
                        help="files of the Data folder to damage (each gets --count runs); 'all' for every file")
    parser.add_argument("--kinds", nargs="+", default=["flip"], choices=sorted(DAMAGES),
                        help="kinds of damage, taken in turn")
    parser.add_argument("--count", type=int, default=1000, help="runs per file")
    parser.add_argument("--seed", type=int, default=1, help="seed of the flips")
    parser.add_argument("--frames", type=int, default=30, help="frames each run plays")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds a run may take")
    parser.add_argument("--jobs", type=int, default=2, help="runs at a time")
    parser.add_argument("--manifest-writer", help="the data builder: rewrite each copy's manifest after the "
                        "damage, so that the checks behind the manifest's are reached")
    parser.add_argument("--require-play", action="store_true", help="every run must end with exit 0")
    arguments = parser.parse_args()
    # The runs start in folders of their own.
    arguments.player = os.path.abspath(arguments.player)
    if arguments.manifest_writer:
        arguments.manifest_writer = os.path.abspath(arguments.manifest_writer)
    return arguments


def list_files(folder):
    """Every file under the folder, relative, in order."""
    names = []
    for root, _, files in os.walk(folder):
        for name in files:
            names.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(names)


# Each damage: (plan from the generator and the file's size, apply to a file).
def plan_flip(generator, size):
    return (generator.randrange(size), generator.randrange(8))


def apply_flip(path, byte, bit):
    with open(path, "r+b") as stream:
        stream.seek(byte)
        value = stream.read(1)[0]
        stream.seek(byte)
        stream.write(bytes([value ^ (1 << bit)]))


def plan_run(generator, size):
    length = generator.randint(1, min(64, size))
    start = generator.randrange(size - length + 1)
    return (start, bytes(generator.randrange(256) for _ in range(length)))


def apply_run(path, start, content):
    with open(path, "r+b") as stream:
        stream.seek(start)
        stream.write(content)


def plan_truncate(generator, size):
    return (generator.randrange(size),)


def apply_truncate(path, length):
    os.truncate(path, length)


DAMAGES = {
    "flip": (plan_flip, apply_flip, lambda byte, bit: "byte %d bit %d" % (byte, bit)),
    "run": (plan_run, apply_run, lambda start, content: "%d bytes at %d" % (len(content), start)),
    "truncate": (plan_truncate, apply_truncate, lambda length: "cut to %d bytes" % length),
}


def plan_damages(arguments):
    """(file, kind, parameters) for every run, in order, from the seed alone."""
    generator = random.Random(arguments.seed)
    files = list_files(arguments.data) if arguments.files == ["all"] else arguments.files
    damages = []
    for name in files:
        size = os.path.getsize(os.path.join(arguments.data, name))
        if size == 0:
            sys.exit("flip-bits: %s is empty" % name)
        for index in range(arguments.count):
            kind = arguments.kinds[index % len(arguments.kinds)]
            damages.append((name, kind, DAMAGES[kind][0](generator, size)))
    return files, damages


def describe(damage):
    name, kind, parameters = damage
    return "%s %s" % (name, DAMAGES[kind][2](*parameters))


def run_one(arguments, damage, work):
    name, kind, parameters = damage
    folder = tempfile.mkdtemp(prefix="flip-", dir=work)
    data = os.path.join(folder, "Data")
    shutil.copytree(arguments.data, data)
    DAMAGES[kind][1](os.path.join(data, name), *parameters)
    if arguments.manifest_writer:
        subprocess.run([arguments.manifest_writer, "--write-manifest", data], stdout=subprocess.DEVNULL,
                       check=True)
    environment = dict(os.environ)
    environment.update(SANITIZER_ENVIRONMENT)
    # Each run's preferences stay in its own folder.
    environment["XDG_DATA_HOME"] = os.path.join(folder, "home")
    command = [arguments.player, "--data", data, "--frames", str(arguments.frames), "--load-levels",
               "--real-time"]
    try:
        finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=arguments.timeout, env=environment, cwd=folder)
        output = finished.stdout.decode("utf-8", "replace")
        status = finished.returncode
    except subprocess.TimeoutExpired as expired:
        output = (expired.stdout or b"").decode("utf-8", "replace")
        status = None
    cores = [entry for entry in os.listdir(folder) if entry.startswith("core")]
    shutil.rmtree(folder, ignore_errors=True)
    problem = judge(status, output, name)
    if problem is None and arguments.require_play and status != 0:
        problem = "exit %d where the run must play" % status
    if problem is None and cores:
        problem = "left a core file"
    return status, problem


def judge(status, output, name):
    """None for a run that ended as it should, else what went wrong."""
    if status is None:
        return "did not end within the time limit"
    if any(mark in output for mark in SANITIZER_MARKS):
        return "sanitizer report (exit %d)" % status
    if status == 0:
        return None
    if status == 1:
        # The player's own failure: it must say why, and name the file.
        lines = [line for line in output.splitlines() if line.strip() and line != "Player started."]
        if not lines:
            return "exit 1 without a message"
        # A damaged manifest can make a good file look damaged: the line then
        # names that file against the manifest.
        named = name if os.path.basename(name) != "DataManifest" else "manifest"
        return None if any(named in line for line in lines) else "exit 1 without naming %s" % name
    if status < 0:
        return "ended by signal %d" % -status
    return "exit status %d" % status


def main():
    arguments = parse_arguments()
    files, damages = plan_damages(arguments)
    failures = []
    outcomes = {}
    statuses = {}
    with tempfile.TemporaryDirectory(prefix="ovana-flip-bits-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
            futures = {pool.submit(run_one, arguments, damage, work): damage for damage in damages}
            for future in concurrent.futures.as_completed(futures):
                damage = futures[future]
                status, problem = future.result()
                outcomes[damage[0]] = outcomes.get(damage[0], 0) + 1
                key = "timed out" if status is None else "exit %d" % status
                statuses[key] = statuses.get(key, 0) + 1
                if problem is not None:
                    failures.append((describe(damage), problem))
    for damage, problem in sorted(failures):
        print("FAIL %s: %s" % (damage, problem))
    for name in files:
        print("%s: %d runs (seed %d, %s, %d frames each)" % (name, outcomes.get(name, 0), arguments.seed,
                                                              "/".join(arguments.kinds), arguments.frames))
    print("endings: " + ", ".join("%s %d" % (key, statuses[key]) for key in sorted(statuses)))
    print("%d of %d runs failed" % (len(failures), len(damages)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
