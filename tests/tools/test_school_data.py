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

    def test_schools_with_doubles_pass_the_check(self):
        # No doubles: the very files of a school made without the option.
        plain = ["--classes", "4,3,3,5,4,4", "--blocked", "1", "--fixed", "1", "--seed", "2"]
        folders = [os.path.join(self.dir.name, name) for name in ("plain", "zero")]
        make_school(folders[0], *plain)
        make_school(folders[1], *plain, "--doubles", "0")
        self.assertEqual(sorted(os.listdir(folders[0])), sorted(os.listdir(folders[1])))
        self.assertNotIn("LTYS.txt", os.listdir(folders[0]))
        for name in os.listdir(folders[0]):
            with open(os.path.join(folders[0], name), "rb") as a, open(os.path.join(folders[1], name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        for level in ("1", "2", "3"):
            folder = os.path.join(self.dir.name, "doubles" + level)
            make_school(folder, *plain, "--doubles", level, "--seed", level)
            with open(os.path.join(folder, "LTYS.txt"), "rb") as f:
                lines = f.read().decode("gbk").split("\r\n")
            self.assertEqual(lines[:5], ["<ltys>", "<Level>", level, "</Level>", "<count>"])
            end = lines.index("</count>")
            self.assertEqual(lines[end:], ["</count>", "<break>", "\t2\t", "</break>", "</ltys>", ""])
            rows = [line.split("\t") for line in lines[5:end]]
            self.assertEqual(rows[0][:2], ["", "语文"])
            for row in rows:
                self.assertEqual(len(row), 11, row)          # a tab before each field and after each count
                self.assertEqual((row[0], row[-1]), ("", ""))
                self.assertTrue(all(n in ("0", "1", "2") for n in row[2:10]), row)
                self.assertTrue(any(n != "0" for n in row[2:10]), row)
            # 语文 and at least one more subject in every column.
            for column in range(2, 10):
                self.assertGreaterEqual(sum(row[column] != "0" for row in rows), 2, (level, column))
            status, out = check(folder)
            self.assertEqual(status, 0, out)
            self.assertIn("检查结果: 可以排课", out)

    def test_schools_with_exclusive_teachers_pass_the_check(self):
        # No pairs: the very files of a school made without the option.
        plain = ["--classes", "4,3,3,5,4,4", "--blocked", "1", "--fixed", "1", "--seed", "4"]
        folders = [os.path.join(self.dir.name, name) for name in ("plain", "zero", "five")]
        make_school(folders[0], *plain)
        make_school(folders[1], *plain, "--exclusive", "0")
        make_school(folders[2], *plain, "--exclusive", "5")
        self.assertEqual(sorted(os.listdir(folders[0])), sorted(os.listdir(folders[1])))
        self.assertEqual(sorted(os.listdir(folders[0]) + ["JSHC.txt"]), sorted(os.listdir(folders[2])))
        for name in os.listdir(folders[0]):
            for other in folders[1:]:
                with open(os.path.join(folders[0], name), "rb") as a, open(os.path.join(other, name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)
        with open(os.path.join(folders[2], "JSHC.txt"), "rb") as f:
            lines = f.read().decode("gbk").split("\r\n")
        self.assertEqual(lines[:4], ["<jshc>", "<Level>", "1", "</Level>"])
        self.assertEqual(lines[-2:], ["</jshc>", ""])
        pairs = [line.split("\t") for line in lines[4:-2]]
        self.assertEqual(len(pairs), 5)
        numbers = [n for row in pairs for n in row[1:3]]
        self.assertEqual(len(set(numbers)), 10)     # each teacher in one pair
        for row in pairs:
            self.assertEqual((len(row), row[0], row[-1]), (4, "", ""), row)
        status, out = check(folders[2])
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
