"""Runs the page's tests: every function named test_* in the modules given
(all test_*.py beside this file by default), or only those whose names
contain one of the words after --only. A test that takes an engine runs in
the engine named by --engine (chromium by default) if it is one of its
engines (browser.only_in); a test without one runs with the Chromium
tests. Prints one line per test and closes with "N passed, N failed";
exits 1 when any failed."""

import importlib
import inspect
import pathlib
import sys
import time
import traceback


def option(argv, name, default):
    return argv[argv.index(name) + 1] if name in argv else default


def main(argv):
    only = []
    if "--only" in argv:
        only = [word for word in argv[argv.index("--only") + 1:] if not word.startswith("--")]
    engine = option(argv, "--engine", "chromium")
    here = pathlib.Path(__file__).resolve().parent
    sys.path.insert(0, str(here))
    from browser import engines_of
    from engines import ENGINES
    if engine not in ENGINES:
        print(f"unknown engine {engine}: one of {', '.join(ENGINES)}")
        return 2
    passed = failed = 0
    for path in sorted(here.glob("test_*.py")):
        module = importlib.import_module(path.stem)
        for name, test in list(vars(module).items()):
            if not name.startswith("test_") or not callable(test):
                continue
            if only and not any(word in name for word in only):
                continue
            takes_engine = "engine" in inspect.signature(test).parameters
            if takes_engine and engine not in engines_of(test) or not takes_engine and engine != "chromium":
                continue
            label = f"{path.stem}.{name}" + (f" [{engine}]" if takes_engine else "")
            started = time.monotonic()
            try:
                if takes_engine:
                    test(engine)
                else:
                    test()
            except Exception:  # a failed check or a broken page alike
                failed += 1
                print(f"FAIL {label} ({time.monotonic() - started:.1f} s)", flush=True)
                traceback.print_exc(limit=4)
            else:
                passed += 1
                print(f"ok   {label} ({time.monotonic() - started:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
