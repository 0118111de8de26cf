"""Runs the page's tests: every function named test_* in the modules given
(all test_*.py beside this file by default), or only those whose names
contain one of the words after --only. Prints one line per test and
closes with "N passed, N failed"; exits 1 when any failed."""

import importlib
import pathlib
import sys
import time
import traceback


def main(argv):
    only = argv[argv.index("--only") + 1:] if "--only" in argv else []
    here = pathlib.Path(__file__).resolve().parent
    sys.path.insert(0, str(here))
    passed = failed = 0
    for path in sorted(here.glob("test_*.py")):
        module = importlib.import_module(path.stem)
        for name, test in vars(module).items():
            if not name.startswith("test_") or not callable(test):
                continue
            if only and not any(word in name for word in only):
                continue
            started = time.monotonic()
            try:
                test()
            except Exception:  # a failed check or a broken page alike
                failed += 1
                print(f"FAIL {path.stem}.{name} ({time.monotonic() - started:.1f} s)", flush=True)
                traceback.print_exc(limit=3)
            else:
                passed += 1
                print(f"ok   {path.stem}.{name} ({time.monotonic() - started:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
