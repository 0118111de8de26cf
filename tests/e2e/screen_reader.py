"""Orca, the screen reader, in a test's private X session: what it speaks,
as it speaks it.

Runs inside x_session.sh --a11y, which gives DISPLAY and a session bus with
the accessibility bus. It starts, each as a process of its own that it ends
by its pid:
- openbox: without a window manager no window becomes active, and Orca
  says nothing of a program whose window is not;
- speech-dispatcher in the foreground on a socket of the session's own, so
  that no daemon of Orca's own spawning outlives the test, with one output
  module that writes each text it is given to speak into a file instead of
  a sound card (left as OUT_DIR/speech-dispatcher.txt);
- Orca, with a settings folder and a home of the session's own, more time
  for a program to answer it on a busy machine, and its debug output, cut
  down to what it speaks (SPEECH_ONLY), on a pseudo-terminal. Orca writes
  that output line by line only to a terminal (to a file or a pipe it
  writes in blocks), and each utterance it sends to speech is one entry
  there:
      HH:MM:SS.ffffff - SPEECH OUTPUT: 'text'{...}
  with the lines of a text of several lines indented under the first.

What Orca speaks is read from those entries, each with its white space
folded to single spaces, since a line break and a space sound the same.
"""

import codecs
import json
import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time

from desktop import Failure

MARK = "SPEECH OUTPUT: '"
# The text ends at the quote before the voice: " voice=NAME" where it is not
# the default one, then its settings ("{...}"), or None.
ENTRY = re.compile(r"SPEECH OUTPUT: '((?:(?!SPEECH OUTPUT: ').)*?)'(?: voice=\w+)? ?(?:\{|None)", re.S)
# Orca's own first words once it is listening, in Russian and in English.
READY = ("Чтение с экрана включено", "Screen reader on")


# Orca's debug output, which --debug-file turns on at its finest level, is
# mostly object and event dumps, each a round of questions to the program
# or the speech server: over the page's pass in Firefox, Orca took 58 s of
# CPU time with them and 14 s without, and Firefox 75 s and 21 s. Orca runs
# the Python file of this name from its settings folder as it starts:
# there the debug output is cut down to the utterances, and Orca does what
# a listener's Orca does.
SPEECH_ONLY = """\
import orca.debug as debug

_println = debug.println


def println(level, text="", timestamp=False):
    if text.startswith("SPEECH OUTPUT: "):
        _println(debug.LEVEL_SEVERE, text, timestamp)


debug.println = println
debug.debugLevel = debug.LEVEL_SEVERE

# The accessibility library gives up on a question to a program after 800 ms,
# and Orca then takes the program for hung and drops what it was about to
# say. The test command runs builds and browsers beside a listener on two
# cores, where a program that only waits for a core can take longer than
# that (Orca once said "пробел" and then, the program's answer late, not
# "выбрано"). A program that really hangs still fails the test: what Orca
# should say does not come.
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

Atspi.set_timeout(5000, 15000)
"""

# Orca will not start while the user has another Orca process anywhere (it
# asks pgrep), which would keep two tests from running side by side and
# fail on a desktop where the user's own screen reader runs. So it runs
# alone in a process namespace of its own, where it sees no other process;
# it reaches the program and the buses as before. Unprivileged, the
# namespace needs a user namespace too, in which the user is root.
ALONE = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"] + (
    [] if os.geteuid() == 0 else ["--user", "--map-root-user"])


def fold(text):
    """A text as a listener hears it: every run of white space one space."""
    return " ".join(text.split())


class ScreenReader:
    def __init__(self, out_dir, locale="ru_RU.UTF-8", locale_path=None, settings=None):
        """`settings`: Orca's own settings that differ from its defaults,
        by the names of its settings file."""
        self.out_dir = out_dir
        self.settings = settings or {}
        self.work = tempfile.mkdtemp(prefix="screen_reader.")
        self.env = dict(os.environ, HOME=self.work, LANG=locale, LC_ALL=locale, LANGUAGE="",
                        SPEECHD_ADDRESS=f"unix_socket:{self.work}/speechd.sock",
                        XDG_CONFIG_HOME=f"{self.work}/config", XDG_CACHE_HOME=f"{self.work}/cache",
                        XDG_DATA_HOME=f"{self.work}/data")
        if locale_path:
            # Orca's role names come from the accessibility library's own
            # translations, which need the locale compiled.
            self.env["LOCPATH"] = locale_path
        self.processes = []
        self._debug = open(os.path.join(self.work, "orca-debug.txt"), "wb")
        self._spoken = []   # every utterance so far, folded
        self._pending = ""  # debug output not yet read to the end of an entry
        self._lock = threading.Lock()
        self._reader = None

    # --- starting and stopping ------------------------------------------------

    def start(self, timeout=30):
        self._spawn(["openbox"], "openbox.log")
        self._write_speech_settings()
        self._write_orca_settings()
        self._spawn(["speech-dispatcher", "--run-single", "--communication-method", "unix_socket",
                     "--socket-path", f"{self.work}/speechd.sock", "--timeout", "0",
                     "--config-dir", f"{self.work}/speechd", "--log-dir", self.work], "speech-dispatcher.log")
        master, slave = pty.openpty()
        orca = subprocess.Popen(
            ALONE + ["orca", "--user-prefs", f"{self.work}/orca", "--debug-file", "/dev/stdout"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave, start_new_session=True)
        os.close(slave)
        self.processes.append(orca)
        self._reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self._reader.start()
        self.wait_for(READY, 0, timeout, "Orca's word that it is listening")
        return self

    def _write_speech_settings(self):
        os.makedirs(f"{self.work}/speechd/modules")
        with open(f"{self.work}/speechd/speechd.conf", "w") as conf:
            # There is no sound card: a module whose audio output fails to
            # open with the first method tried is kept, after the second it
            # is dropped, and with it the whole server.
            conf.write('AddModule "text" "sd_generic" "text.conf"\nDefaultModule text\nAudioOutputMethod "libao"\n')
        # The module runs this for every text, as the shell's $DATA.
        with open(f"{self.work}/speechd/modules/text.conf", "w") as conf:
            conf.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\"$DATA\\" >> {self.work}/spoken.txt"\n'
                       'GenericLanguage "ru" "ru" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n'
                       'AddVoice "ru" "MALE1" "ru"\nAddVoice "en" "MALE1" "en"\n')

    def _write_orca_settings(self):
        """Without a settings file Orca starts with its defaults and writes
        them; with one, what it holds is laid over the defaults."""
        os.makedirs(f"{self.work}/orca")
        with open(f"{self.work}/orca/orca-customizations.py", "w") as customizations:
            customizations.write(SPEECH_ONLY)
        if not self.settings:
            return
        with open(f"{self.work}/orca/user-settings.conf", "w") as conf:
            json.dump({"general": self.settings, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"]}}}, conf)

    def _spawn(self, command, log):
        with open(os.path.join(self.work, log), "wb") as out:
            self.processes.append(subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                                   stdout=out, stderr=subprocess.STDOUT,
                                                   start_new_session=True))

    def _read(self, master):
        """Reads Orca's debug output as it comes and takes each utterance
        from it once its entry is complete."""
        decoder = codecs.getincrementaldecoder("utf-8")("replace")
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal's other end has gone with Orca
                break
            if not chunk:
                break
            self._debug.write(chunk)
            self._pending += decoder.decode(chunk).replace("\r\n", "\n")
            end = 0
            spoken = []
            for match in ENTRY.finditer(self._pending):
                spoken.append(fold(match.group(1)))
                end = match.end()
            # What follows the last complete entry may be the start of one.
            start = self._pending.rfind(MARK, end)
            self._pending = self._pending[start:] if start >= 0 else self._pending[-len(MARK):]
            with self._lock:
                self._spoken.extend(spoken)
        os.close(master)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, 15)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                process.wait(5)
        if self._reader:
            self._reader.join(5)
        os.makedirs(self.out_dir, exist_ok=True)
        with open(os.path.join(self.out_dir, "orca-speech.txt"), "w", encoding="utf-8") as out:
            out.write("".join(f"{text}\n" for text in self.utterances()))
        self._debug.close()
        shutil.copy(self._debug.name, self.out_dir)
        if os.path.exists(f"{self.work}/spoken.txt"):
            shutil.copy(f"{self.work}/spoken.txt", os.path.join(self.out_dir, "speech-dispatcher.txt"))
        for log in ("openbox.log", "speech-dispatcher.log"):
            if os.path.exists(os.path.join(self.work, log)):
                shutil.copy(os.path.join(self.work, log), self.out_dir)
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.stop()
            raise

    def __exit__(self, *exc):
        self.stop()

    # --- what it has spoken ---------------------------------------------------

    def utterances(self):
        """Everything spoken so far, one folded text per utterance."""
        with self._lock:
            return list(self._spoken)

    def mark(self):
        """Where what is spoken from now on begins."""
        return len(self.utterances())

    def since(self, mark):
        return self.utterances()[mark:]

    def wait_for(self, heard, mark, timeout, what):
        """Waits until an utterance after `mark` is heard: it holds `heard`
        (a text, or one of a tuple of texts), or `heard(utterance)` is true;
        returns the utterances after `mark` up to and including that one."""
        if not callable(heard):
            wanted = [fold(text) for text in ((heard,) if isinstance(heard, str) else heard)]
            heard = lambda utterance: any(text in utterance for text in wanted)  # noqa: E731
        deadline = time.monotonic() + timeout
        while True:
            said = self.since(mark)
            for i, utterance in enumerate(said):
                if heard(utterance):
                    return said[:i + 1]
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not speak {what} within {timeout} s; it said since: {said[-15:]!r}")
            ended = [process.args[0] for process in self.processes if process.poll() is not None]
            if ended:
                raise Failure(f"{', '.join(ended)} ended while waiting for {what}; it said since: {said[-15:]!r}; "
                              f"see {self.out_dir}")
            time.sleep(0.05)

    def settle(self, quiet=0.6, timeout=10):
        """Waits until Orca has said nothing new for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        count, since = self.mark(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.mark()
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return count
        raise Failure(f"Orca did not fall silent within {timeout} s")
