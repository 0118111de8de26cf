#!/usr/bin/python3
"""Runs the Windows tests of an i686 build under 32-bit Wine in an emulated
32-bit guest, for machines whose kernel cannot execute 32-bit x86 code.

The guest is the shared i386-vm tool's (its `setup` builds and caches it once;
each `run` boots it for one command under full-system emulation, roughly ten
to thirty times slower than the host). This script takes the build's own test
list from ctest, so it runs exactly what ctest would: the template prefix
first, then every test in ctest's order, each with ctest's command, working
folder, time-out and skip code. Every wait of the Windows tests is scaled by
LIVANDRA_WINE_SLOWNESS in the guest. Prints one line per test and exits
non-zero when any failed. Not part of ./build.sh test: the guest takes the
better part of an hour to set up, and a run some ten minutes.

    tests/windows/i386_vm.py <i686-build-dir> [-R regex] [--slowness N]

The tool is looked for in I386VM_TOOL, else ../shared/tools/i386-vm beside the
checkout.
"""

import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_TOOL = REPO.parent / "shared" / "tools" / "i386-vm"


def property_of(test, name, default=None):
    for entry in test.get("properties", []):
        if entry["name"] == name:
            return entry["value"]
    return default


def tests_of(build, pattern):
    """ctest's tests of the build, as (name, argv, folder, timeout, skip code)."""
    listing = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    found = []
    for test in json.loads(listing.stdout)["tests"]:
        name = test["name"]
        if pattern and not re.search(pattern, name) and not property_of(test, "FIXTURES_SETUP"):
            continue
        argv = list(test["command"])
        # The host's interpreter may be a shim that the guest has not got.
        if pathlib.Path(argv[0]).name.startswith("python3"):
            argv[0] = "python3"
        found.append({"name": name, "argv": argv,
                      "cwd": property_of(test, "WORKING_DIRECTORY", str(build)),
                      "timeout": float(property_of(test, "TIMEOUT", 1500)),
                      "skip": property_of(test, "SKIP_RETURN_CODE")})
    return found


def run_in_guest(plan_path):
    """The guest's side: runs the plan's tests one after another."""
    plan = json.loads(pathlib.Path(plan_path).read_text())
    slowness = float(os.environ.get("LIVANDRA_WINE_SLOWNESS", "1"))
    failed = 0
    for test in plan["tests"]:
        started = time.monotonic()
        try:
            result = subprocess.run(test["argv"], cwd=test["cwd"], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, timeout=test["timeout"] * slowness)
            code, output = result.returncode, result.stdout
        except subprocess.TimeoutExpired as expired:
            code, output = "timeout", expired.stdout or b""
        seconds = time.monotonic() - started
        verdict = "passed" if code == 0 else "skipped" if code == test["skip"] else "FAILED"
        failed += verdict == "FAILED"
        print(f"{verdict:8} {test['name']} ({seconds:.0f} s)", flush=True)
        if verdict != "passed":
            sys.stdout.write(output.decode(errors="replace")[-4000:])
            sys.stdout.flush()
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="an i686 build folder with its tests (BUILD_TESTING=ON)")
    parser.add_argument("-R", dest="pattern", help="only the tests whose names match (the prefix always runs)")
    parser.add_argument("--slowness", type=float, default=15.0,
                        help="how many times longer every wait may take in the guest (default 15)")
    parser.add_argument("--guest-plan", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.guest_plan:
        return run_in_guest(args.guest_plan)

    build = pathlib.Path(args.build).resolve()
    tool = pathlib.Path(os.environ.get("I386VM_TOOL", DEFAULT_TOOL))
    if not (tool / "run").is_file():
        sys.exit(f"i386_vm.py: the i386-vm tool is not at {tool} (set I386VM_TOOL)")
    tests = tests_of(build, args.pattern)
    if not tests:
        sys.exit(f"i386_vm.py: {build} has no tests; configure it with -DBUILD_TESTING=ON")
    plan = build / "i386-vm-plan.json"
    plan.write_text(json.dumps({"tests": tests}, indent=1))
    shares = [REPO] + ([] if build.is_relative_to(REPO) else [build])
    command = [str(tool / "run"), "--timeout", "7200", "--env", f"LIVANDRA_WINE_SLOWNESS={args.slowness}",
               "--env", "TMPDIR=/tmp"]
    for share in shares:
        command += ["--share", str(share)]
    command += ["--", "python3", str(pathlib.Path(__file__).resolve()), str(build), "--guest-plan", str(plan)]
    return subprocess.run(command).returncode


if __name__ == "__main__":
    sys.exit(main())
