#!/usr/bin/env python3
"""Plants small faults in a scratch copy of the tree, one at a time, and tells
which test catches each.

Each fault of the list (faults.json beside this script) names a file, an exact
text in it, the text to put in its place, the area and kind it belongs to and
what a user would see. For each fault the tool copies the source tree into the
scratch folder (only files that changed since the last run are copied, so the
build there stays incremental), replaces the text, rebuilds, runs the tests the
fault names first and then the rest of the suite, stopping at the first test
that fails, and puts the file back. A text that is not in its file, or is there
more than once, is reported as not planted, never tried silently.

Each fault of faults.json has: "id"; "area" (dates, conditions, columns, ...);
"kind", the blind spot it stands for: "table" (a table checked on a few
rows), "bound" (a bound or a class of input tested on one side only),
"fixture" (test data whose values coincide), "order" (results compared
without their order), "wiring" (a control that is not driven as a user
drives it), "untested" (a path no test reaches), "drawn" (drawn text
checked by where its ink lands rather than by what was drawn), "set" (a
closed set tested on some of its members), "caller" (a layer tested, the
window or dialog that calls it not), "layout" (an installed layout or an
environment the tests never set up); "file", "find" (the exact text, found
once in the file), "replace"; "sees", what a user would see; and
optionally "tests", a ctest pattern of the tests to run first.

The tests run with the planted fault in the tree, with the rights of whoever
runs the tool: a fault that lifts the refusal to write over a device lets
the save tests, which try /dev/full, replace it (as root). Plant no such
fault; the tool checks /dev/null and /dev/full after every fault and stops
when one of them is no longer a device.

The scratch build has the layers as shared libraries and programs that are not
relinked when a library changes, so a fault in one source file recompiles that
file and relinks one library. Such a build makes no Debian package, so the one
test of the package (Programs.DebianPackage) is not in its suite: the
installed layout is tested in the plain suite by the tests that lay out an
installed tree of their own.

    tools/faultplant/faultplant.py                 # every fault
    tools/faultplant/faultplant.py --area tmg      # the faults of one area
    tools/faultplant/faultplant.py --id tmg-cp-1250 --id paf-note-cite
    tools/faultplant/faultplant.py --named-only    # only the tests each fault names: a quick look
    tools/faultplant/faultplant.py --check         # only check that each text is found once
    tools/faultplant/faultplant.py --named-only --targets ui_controls_test quillomar ...
                                                   # build and run only what the named tests need
    tools/faultplant/faultplant.py --list-areas

tools/faultplant/results/ keeps the results of whole runs and what they counted.
"""

import argparse
import fcntl
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def load_faults(path):
    with open(path, encoding="utf-8") as f:
        faults = json.load(f)
    seen = set()
    for fault in faults:
        for key in ("id", "area", "kind", "file", "find", "replace", "sees"):
            if key not in fault:
                sys.exit(f"{path}: fault {fault.get('id', '?')} has no '{key}'")
        if fault["id"] in seen:
            sys.exit(f"{path}: fault id {fault['id']} is listed twice")
        if fault["find"] == fault["replace"]:
            sys.exit(f"{path}: fault {fault['id']} changes nothing")
        seen.add(fault["id"])
    return faults


def tree_files(source):
    """The tracked files and the new ones git does not ignore."""
    out = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         check=True, capture_output=True).stdout
    return sorted({p for p in out.decode().split("\0") if p and os.path.isfile(os.path.join(source, p))})


def sync_tree(source, dest):
    """Copies the files whose content differs, so unchanged files keep their
    times and the scratch build rebuilds only what changed."""
    files = tree_files(source)
    copied = 0
    for rel in files:
        src = os.path.join(source, rel)
        dst = os.path.join(dest, rel)
        with open(src, "rb") as f:
            data = f.read()
        try:
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        except FileNotFoundError:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
        write_file(dst, data)
        copied += 1
    wanted = set(files)
    for root, _dirs, names in os.walk(dest):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), dest)
            if rel not in wanted:
                os.remove(os.path.join(root, name))
    return copied


def write_file(path, data):
    tmp = path + ".faultplant-tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    if os.path.exists(path):
        shutil.copymode(path, tmp)
    os.replace(tmp, path)


def run(cmd, log, env=None, cwd=None):
    with open(log, "w", encoding="utf-8", errors="replace") as out:
        return subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, env=env, cwd=cwd).returncode


def tail(path, lines):
    with open(path, encoding="utf-8", errors="replace") as f:
        return "".join(f.readlines()[-lines:])


def configure(src, build, build_type):
    if os.path.exists(os.path.join(build, "build.ninja")):
        return True
    os.makedirs(build, exist_ok=True)
    cmd = ["cmake", "-S", src, "-B", build, "-G", "Ninja", f"-DCMAKE_BUILD_TYPE={build_type}",
           "-DQM_REQUIRE_UI=ON", "-DQM_SHARED_LAYERS=ON", "-DCMAKE_LINK_DEPENDS_NO_SHARED=ON"]
    if shutil.which("ccache"):
        cmd += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    log = os.path.join(os.path.dirname(build), "configure.log")
    if run(cmd, log) != 0:
        print(tail(log, 30))
        return False
    return True


def build_tree(build, jobs, log, targets=None):
    cmd = ["cmake", "--build", build, "-j", str(jobs)]
    if targets:
        cmd += ["--target"] + targets
    return run(cmd, log) == 0


# The stand-in ctest lists for a test program that was not built.
NOT_BUILT = "_NOT_BUILT$"


FAILED_LINE = re.compile(r"^\s*\d+\s+-\s+(\S+)\s+\((Failed|SEGFAULT|Timeout|Exception|Subprocess aborted|Not Run|Child aborted|.*?)\)")


def failed_tests(log):
    """The tests ctest's summary names as failed."""
    names = []
    in_summary = False
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("The following tests FAILED"):
                in_summary = True
                continue
            if in_summary:
                m = FAILED_LINE.match(line)
                if m:
                    names.append(m.group(1))
                elif line.strip() and not line.startswith("\t") and not line.startswith(" "):
                    in_summary = False
    return names


def ctest(build, jobs, log, include=None, exclude=None, stop=True, timeout=300):
    cmd = ["ctest", "--test-dir", build, "-j", str(jobs), "--timeout", str(timeout)]
    if stop:
        cmd.append("--stop-on-failure")
    if include:
        cmd += ["-R", include]
    if exclude:
        cmd += ["-E", exclude]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run(cmd, log, env=env)
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    ran = "No tests were found" not in text
    return failed_tests(log), ran


DEVICES = ("/dev/null", "/dev/full")


def devices_intact():
    for path in DEVICES:
        try:
            if not stat.S_ISCHR(os.stat(path).st_mode):
                return path
        except FileNotFoundError:
            return path
    return None


def join_patterns(patterns):
    # ctest's regular expressions know plain groups only.
    return "|".join(f"({p})" for p in patterns if p)


def exact_name(name):
    """A ctest pattern matching this one test name only."""
    return "^" + "".join(f"[{c}]" if c in ".^$*+?()|{}" else c for c in name) + "$"


def plant(fault, src):
    path = os.path.join(src, fault["file"])
    try:
        with open(path, "rb") as f:
            original = f.read()
    except FileNotFoundError:
        return None, "not planted: no file " + fault["file"]
    text = original.decode("utf-8", errors="surrogateescape")
    count = text.count(fault["find"])
    if count == 0:
        return None, "not planted: its text is no longer in " + fault["file"]
    if count > 1:
        return None, f"not planted: its text is in {fault['file']} {count} times"
    changed = text.replace(fault["find"], fault["replace"]).encode("utf-8", errors="surrogateescape")
    write_file(path, changed)
    return original, None


def main():
    ap = argparse.ArgumentParser(description="Plant faults one at a time in a scratch build and see which test catches each.")
    ap.add_argument("--list", default=os.path.join(HERE, "faults.json"), help="the fault list (JSON)")
    ap.add_argument("--scratch", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "quillomar-faultplant"),
                    help="the scratch folder (its src/ and build/); never the source tree")
    ap.add_argument("--source", default=SOURCE, help="the tree to copy (default: this tool's own tree)")
    ap.add_argument("--area", action="append", help="only the faults of this area (repeatable)")
    ap.add_argument("--id", action="append", help="only this fault (repeatable)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--build-type", default="RelWithDebInfo")
    ap.add_argument("--all-failures", action="store_true",
                    help="run the whole suite for each fault and name every test that fails, not only the first")
    ap.add_argument("--named-only", action="store_true",
                    help="run only the tests each fault names (a quick look; a fault they miss is not tried on the rest)")
    ap.add_argument("--no-baseline", action="store_true", help="skip the run of the unchanged tree")
    ap.add_argument("--check", action="store_true", help="only check that each fault's text is found once")
    ap.add_argument("--list-areas", action="store_true")
    ap.add_argument("--results", help="write one line per fault (id, area, kind, outcome, tests) to this file, "
                                           "rewritten after each fault")
    ap.add_argument("--targets", nargs="+",
                    help="build only these targets (the test programs and programs the faults' tests need) and "
                         "run only the tests they hold: a quicker, narrower look on a busy machine")
    args = ap.parse_args()

    faults = load_faults(args.list)
    if args.list_areas:
        areas = {}
        for fault in faults:
            areas.setdefault(fault["area"], []).append(fault["kind"])
        for area, kinds in sorted(areas.items()):
            print(f"{area:14} {len(kinds):3}  kinds: {' '.join(sorted(set(kinds)))}")
        return 0
    if args.area:
        faults = [f for f in faults if f["area"] in args.area]
    if args.id:
        faults = [f for f in faults if f["id"] in args.id]
    if not faults:
        sys.exit("no fault matches")

    source = os.path.abspath(args.source)
    scratch = os.path.abspath(args.scratch)
    if scratch == source or scratch.startswith(source + os.sep):
        sys.exit("the scratch folder must lie outside the source tree")

    if args.check:
        bad = 0
        for fault in faults:
            path = os.path.join(source, fault["file"])
            try:
                with open(path, encoding="utf-8", errors="surrogateescape") as f:
                    count = f.read().count(fault["find"])
            except FileNotFoundError:
                count = -1
            if count != 1:
                bad += 1
                where = "no such file" if count < 0 else f"found {count} times"
                print(f"{fault['id']}: {fault['file']}: {where}")
        print(f"{len(faults) - bad} of {len(faults)} faults can be planted")
        return 1 if bad else 0

    os.makedirs(scratch, exist_ok=True)
    lock = open(os.path.join(scratch, "lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit(f"another run is using {scratch}")
    src = os.path.join(scratch, "src")
    build = os.path.join(scratch, "build")
    logs = os.path.join(scratch, "logs")
    os.makedirs(src, exist_ok=True)
    os.makedirs(logs, exist_ok=True)

    copied = sync_tree(source, src)
    print(f"scratch tree {src}: {copied} files copied", flush=True)
    if not configure(src, build, args.build_type):
        return 2
    started = time.time()
    if not build_tree(build, args.jobs, os.path.join(logs, "build.log"), args.targets):
        print(tail(os.path.join(logs, "build.log"), 30))
        sys.exit("the unchanged tree does not build")
    print(f"built in {time.time() - started:.0f} s", flush=True)

    broken = []
    if not args.no_baseline:
        started = time.time()
        broken, _ = ctest(build, args.jobs, os.path.join(logs, "baseline.log"), stop=False,
                          exclude=NOT_BUILT if args.targets else None)
        print(f"unchanged tree: {len(broken)} failing tests ({time.time() - started:.0f} s)", flush=True)
        for name in broken:
            print(f"  failing before any fault: {name} (left out of every run)")
    known_bad = join_patterns([exact_name(n) for n in broken] + ([NOT_BUILT] if args.targets else []))

    results = []

    def save_results():
        # Written after each fault too, so a run stopped part-way still tells
        # how far it got.
        if not args.results:
            return
        with open(args.results + ".tmp", "w", encoding="utf-8") as f:
            for fault, outcome, detail in results:
                f.write(f"{fault['id']}\t{fault['area']}\t{fault['kind']}\t{outcome}\t{detail}\n")
        os.replace(args.results + ".tmp", args.results)

    for number, fault in enumerate(faults, 1):
        save_results()
        head = f"[{number}/{len(faults)}] {fault['id']} ({fault['area']}, {fault['kind']})"
        original, problem = plant(fault, src)
        if problem:
            results.append((fault, "not planted", problem))
            print(f"{head}: {problem}", flush=True)
            continue
        started = time.time()
        try:
            log = os.path.join(logs, fault["id"] + ".build.log")
            if not build_tree(build, args.jobs, log, args.targets):
                detail = tail(log, 6).strip().replace("\n", "\n    ")
                results.append((fault, "not planted", "does not build"))
                print(f"{head}: not planted: does not build\n    {detail}", flush=True)
                continue
            caught = []
            first = fault.get("tests")
            stop = not args.all_failures
            if first:
                caught, ran = ctest(build, args.jobs, os.path.join(logs, fault["id"] + ".first.log"),
                                    include=first, exclude=known_bad or None, stop=stop)
                if not ran:
                    print(f"{head}: note: its 'tests' pattern {first!r} names no test", flush=True)
            if (not caught or args.all_failures) and not (args.named_only and first):
                exclude = join_patterns([known_bad, first] if first else [known_bad])
                more, _ = ctest(build, args.jobs, os.path.join(logs, fault["id"] + ".suite.log"),
                                exclude=exclude or None, stop=stop)
                caught += more
        finally:
            write_file(os.path.join(src, fault["file"]), original)
            lost = devices_intact()
            if lost:
                sys.exit(f"{head}: the tests with this fault replaced the device {lost}; restore it "
                         f"(mknod) and take the fault off the list")
        seconds = time.time() - started
        if caught:
            results.append((fault, "caught", " ".join(caught)))
            print(f"{head}: caught by {', '.join(caught)} ({seconds:.0f} s)", flush=True)
        else:
            results.append((fault, "SURVIVED", fault["sees"]))
            scope = "the tests it names" if args.named_only and fault.get("tests") else "the suite"
            print(f"{head}: SURVIVED {scope} ({seconds:.0f} s): a user would see {fault['sees']}", flush=True)

    # The scratch build is left as the unchanged tree for the next run.
    build_tree(build, args.jobs, os.path.join(logs, "build.log"), args.targets)

    print("\narea           caught  survived  not planted")
    areas = {}
    for fault, outcome, _ in results:
        row = areas.setdefault(fault["area"], {"caught": 0, "SURVIVED": 0, "not planted": 0})
        row[outcome] += 1
    for area, row in sorted(areas.items()):
        print(f"{area:14} {row['caught']:6}  {row['SURVIVED']:8}  {row['not planted']:11}")
    total = {k: sum(r[k] for r in areas.values()) for k in ("caught", "SURVIVED", "not planted")}
    print(f"{'all':14} {total['caught']:6}  {total['SURVIVED']:8}  {total['not planted']:11}")
    save_results()
    return 0 if total["SURVIVED"] == 0 and total["not planted"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
