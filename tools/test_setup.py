"""tools/setup.sh on made-up machines (run by CTest as tools.setup). Stand-ins
for dpkg-query, apt-get, npm and the machine's commands record what it would
install; nothing on the real machine is asked or changed."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# One stand-in for every command. dpkg-query answers from the sandbox's list of
# installed packages; the others log their arguments. apt-get adds each
# package to that list and gives it its command, and npm ci leaves npm's own
# copy of the lock file, as the real ones do.
STAND_IN = r'''#!/bin/bash
name=${0##*/}
PATH=/usr/bin:/bin
if [[ $name == dpkg-query ]]; then
  while read -r p; do [[ $p == "${@: -1}" ]] && { printf 'install ok installed'; exit 0; }; done <"$SANDBOX/dpkg"
  exit 1
fi
echo "$name $*" >>"$SANDBOX/log"
if [[ $name == apt-get && $1 == install ]]; then
  for a in "${@:2}"; do
    [[ $a == -* ]] && continue
    echo "$a" >>"$SANDBOX/dpkg"
    case $a in emscripten) a=emcc ;; nodejs) a=node ;; esac
    ln -sf stand-in "$SANDBOX/bin/$a"
  done
elif [[ $name == npm ]]; then
  mkdir -p node_modules && touch node_modules/.package-lock.json
fi
'''

# What a new machine of ours has of the packages the game uses: Node.js from
# outside Debian, whose package brings its own npm command.
NEW_MACHINE = ["build-essential", "cmake", "ninja-build", "pkg-config", "python3",
               "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "fonts-dejavu-core",
               "clang", "libclang-rt-14-dev", "nodejs"]


class Machine:
    def __init__(self, folder, packages, commands):
        self.dir = Path(folder)
        self.repo, self.bin = self.dir / "repo", self.dir / "bin"
        (self.repo / "tools").mkdir(parents=True)
        (self.repo / "tests/web").mkdir(parents=True)
        shutil.copy(ROOT / "tools/setup.sh", self.repo / "tools/setup.sh")
        (self.repo / "tests/web/package-lock.json").write_text("{}\n")
        self.bin.mkdir()
        (self.bin / "stand-in").write_text(STAND_IN)
        (self.bin / "stand-in").chmod(0o755)
        os.symlink(shutil.which("dirname"), self.bin / "dirname")
        for c in ["dpkg-query", "apt-get", *commands]:
            os.symlink("stand-in", self.bin / c)
        (self.dir / "dpkg").write_text("".join(p + "\n" for p in packages))

    def setup(self, *args):
        """Runs the set-up; returns the commands it ran, one list of words each."""
        log = self.dir / "log"
        log.unlink(missing_ok=True)
        env = {"PATH": str(self.bin), "SANDBOX": str(self.dir), "CHROMIUM": str(self.bin / "chromium")}
        run = subprocess.run(["/bin/bash", str(self.repo / "tools/setup.sh"), *args], env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError(f"setup.sh {' '.join(args)} failed:\n{run.stdout}{run.stderr}")
        return [line.split() for line in log.read_text().splitlines()] if log.exists() else []


def installed(ran):
    """The packages apt-get was asked to install."""
    return [w for c in ran if c[:2] == ["apt-get", "install"] for w in c[2:] if not w.startswith("-")]


def npm_ci(ran):
    return any(c[:2] == ["npm", "ci"] for c in ran)


class SetupTest(unittest.TestCase):
    def machine(self, packages, commands):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        return Machine(tmp.name, packages, commands)

    def test_installs_what_is_missing_and_keeps_the_npm_that_is_there(self):
        cases = [
            # name, dpkg's packages, commands, set-up options, must install, must not
            ("new machine, all", NEW_MACHINE, ["node", "npm"], [],
             ["libsdl2-dev", "librsvg2-bin", "emscripten", "pngquant", "brotli", "chromium"],
             ["npm", "nodejs"], True),
            ("no Node.js at all", [p for p in NEW_MACHINE if p != "nodejs"], [], [],
             ["nodejs", "npm", "chromium", "emscripten"], [], True),
            ("new machine, desktop only", NEW_MACHINE, ["node", "npm"], ["--desktop"],
             ["libsdl2-dev", "nlohmann-json3-dev"], ["chromium", "emscripten", "npm"], False),
            ("the browser build", NEW_MACHINE, ["node", "npm", "emcc"], ["--web"],
             ["pngquant", "brotli"], ["emscripten", "chromium", "npm"], False),
        ]
        for name, packages, commands, args, wanted, unwanted, driver in cases:
            with self.subTest(name):
                ran = self.machine(packages, commands).setup(*args)
                got = installed(ran)
                for p in wanted:
                    self.assertIn(p, got)
                for p in unwanted + packages:
                    self.assertNotIn(p, got)
                self.assertEqual(len(got), len(set(got)), got)
                self.assertEqual(npm_ci(ran), driver, ran)

    def test_a_second_run_installs_nothing_until_the_lock_file_changes(self):
        m = self.machine(NEW_MACHINE, ["node", "npm"])
        self.assertTrue(installed(m.setup()))
        self.assertEqual(m.setup(), [])
        lock = m.repo / "tests/web/package-lock.json"
        later = (m.repo / "tests/web/node_modules/.package-lock.json").stat().st_mtime + 10
        os.utime(lock, (later, later))
        self.assertEqual([c[:2] for c in m.setup()], [["npm", "ci"]])

    def test_no_other_script_installs(self):
        install = re.compile(r"\b(apt-get|apt|dpkg)\s+(-\S+\s+)*install\b|\bnpm\s+(ci|install|i)\b")
        scripts = [*ROOT.glob("tools/**/*.sh"), *ROOT.glob("tools/**/*.mjs"), ROOT / ".ci/run"]
        for f in scripts:
            if f.name == "setup.sh":
                continue
            for n, line in enumerate(f.read_text().splitlines(), 1):
                if not line.lstrip().startswith("#"):
                    self.assertNotRegex(line, install, f"{f.relative_to(ROOT)}:{n}")


if __name__ == "__main__":
    unittest.main()
