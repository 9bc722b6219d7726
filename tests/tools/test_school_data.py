#!/usr/bin/env python3
"""Tests of the data tools: examples/make_examples.py gives the bundled
files byte for byte, and the schools of bench/make_school.py are judged by
`wug-cli check` as they were meant: timetable-able ones pass, the ones made
impossible by a hair are stopped.

    python3 tests/tools/test_school_data.py WUG_CLI
"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLI = None


def run(*args):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))


def make_school(folder, *args):
    done = run(sys.executable, os.path.join(ROOT, "bench", "make_school.py"), "--out", folder, *args)
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout.decode()


def check(folder):
    done = run(CLI, "check", "--data", folder)
    return done.returncode, done.stdout.decode()


class SchoolDataTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def test_examples_are_written_byte_for_byte(self):
        done = run(sys.executable, os.path.join(ROOT, "examples", "make_examples.py"), "--out", self.dir.name)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        for school in ("school", "small"):
            bundled = os.path.join(ROOT, "examples", school, "database")
            written = os.path.join(self.dir.name, school, "database")
            self.assertEqual(sorted(os.listdir(written)), sorted(os.listdir(bundled)))
            for name in os.listdir(bundled):
                with open(os.path.join(bundled, name), "rb") as a, open(os.path.join(written, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), "%s/%s" % (school, name))

    def test_generated_schools_pass_the_check(self):
        for level, extra in (("0", []), ("1", []), ("2", []), ("3", []), ("3", ["--edge"])):
            folder = os.path.join(self.dir.name, "level%s%s" % (level, "".join(extra)))
            make_school(folder, "--classes", "4,3,3,5,4,4", "--level", level, "--seed", level, *extra)
            status, out = check(folder)
            self.assertEqual(status, 0, out)
            self.assertIn("检查结果: 可以排课", out)

    def test_schools_impossible_by_a_hair_are_stopped(self):
        # The same school as its edge twin, but for the one change.
        edge = ["--classes", "8,8,8,10,10,10", "--level", "3", "--edge", "--seed", "5"]
        for kind in ("teacher-periods", "age-load", "pe-capacity"):
            folder = os.path.join(self.dir.name, kind)
            told = make_school(folder, *edge, "--infeasible", kind)
            self.assertIn("infeasible (%s)" % kind, told)
            status, out = check(folder)
            self.assertEqual(status, 1, out)
            self.assertNotIn("可以排课", out)
        folder = os.path.join(self.dir.name, "edge")
        make_school(folder, *edge)
        self.assertEqual(check(folder)[0], 0)


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
