"""The core's GoogleTest tests built with emscripten and run under node give
the results of their native build, test by test. WebAssembly has no x87: a
test may skip there only for the reasons listed, each a comparison with a
facility the platform lacks, never a check of the program's own results."""

import json
import os
import pathlib
import subprocess
import tempfile

from browser import check, check_equal

ROOT = pathlib.Path(__file__).resolve().parents[2]
WASM_TESTS = ROOT / "build-web" / "tests" / "web" / "questionnaire_tests_wasm.js"
NATIVE_TESTS = ROOT / os.environ.get("LIVANDRA_NATIVE_BUILD", "build-web-native") / "tests" / "core" / "questionnaire_tests"
SKIPS_ALLOWED_IN_WASM = (
    "long double has no 64-bit significand here",
    "this standard library has no floating-point to_chars to compare with",
)


def outcomes(command, env=None):
    with tempfile.TemporaryDirectory() as folder:
        report = pathlib.Path(folder, "report.json")
        run = subprocess.run(command + [f"--gtest_output=json:{report}"], capture_output=True, text=True,
                             timeout=600, env=env)
        check(report.exists(), f"no report from {command[0]}: {run.stderr[-2000:]}")
        # The report has no skip messages; the output has them, under the test's name.
        skip_messages, current, lines = {}, None, run.stdout.splitlines()
        for number, line in enumerate(lines):
            if line.startswith("[ RUN      ] "):
                current = line.split("] ", 1)[1].strip()
            elif line.endswith(": Skipped") and current and number + 1 < len(lines):
                skip_messages[current] = lines[number + 1]
        results = {}
        for suite in json.loads(report.read_text())["testsuites"]:
            for test in suite["testsuite"]:
                name = f"{suite['name']}.{test['name']}"
                if test.get("failures"):
                    results[name] = ("failed", test["failures"][0]["failure"])
                elif test.get("result") == "SKIPPED":
                    results[name] = ("skipped", skip_messages.get(name, ""))
                else:
                    results[name] = ("passed", "")
        return results, run.returncode


def test_core_tests_under_node_match_native():
    check(WASM_TESTS.exists() and NATIVE_TESTS.exists(), "both builds of the core's tests (tests/web/run.sh)")
    native, _ = outcomes([str(NATIVE_TESTS)], env={**os.environ, "LOCPATH": str(NATIVE_TESTS.parent / "locales")})
    # Node 18 and later fetch() the module by URL, which fails on a path;
    # without fetch, emscripten reads it from the file.
    wasm, code = outcomes(["node", "--no-experimental-fetch", str(WASM_TESTS)])
    check_equal(sorted(wasm), sorted(native), "the same tests")
    failed = {name: why for name, (result, why) in wasm.items() if result == "failed"}
    check_equal(failed, {}, "failures under node")
    check_equal(code, 0, "exit code under node")
    differing = {name: (native[name], wasm[name]) for name in wasm if wasm[name][0] != native[name][0]}
    for name, (there, here) in differing.items():
        reason = here[1].strip().splitlines()[-1] if here[1].strip() else ""
        check(here[0] == "skipped" and any(allowed in here[1] for allowed in SKIPS_ALLOWED_IN_WASM),
              f"{name}: natively {there[0]}, under node {here[0]} {reason!r}")
    passed = sum(1 for result, _ in wasm.values() if result == "passed")
    print(f"     {passed} of {len(wasm)} passed under node; skipped there only: "
          f"{sorted(differing)}", flush=True)
