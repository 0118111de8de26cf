"""Reading an strace log (strace -f -yy -o LOG -e trace=TRACED) of the
program and judging it: the program may read what it likes, but it may not
write, create, rename or remove any file, may not start other programs, and
may open no connection except to the X display and to the D-Bus buses it
was given (the session bus and the accessibility bus).

Used by privacy.py; test_strace_log.py shows on made-up lines that every
rule here does catch what it is for.
"""

import os
import re

# Every call that can leave a trace or reach out; execve to see which
# programs run (strace starts the program itself with the first one), and
# the calls that make processes, to tell whose doing each call is.
TRACED = ("open,openat,openat2,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,"
          "socket,connect,bind,sendto,truncate,ftruncate,link,linkat,symlink,symlinkat,mknod,mknodat,"
          "execve,execveat,clone,clone3,fork,vfork")

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC")
OPENS = ("open", "openat", "openat2")
CHANGES = ("creat", "rename", "renameat", "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat", "truncate",
           "link", "linkat", "symlink", "symlinkat", "mknod", "mknodat")

# Files that may be opened for writing because nothing written to them is
# kept anywhere, whoever opens them. Each entry says why.
HARMLESS_WRITE_OPENS = {
    # The null device: what is written to it is thrown away, so it can
    # leave no trace (and it cannot be created or truncated).
    "/dev/null": "the null device keeps nothing",
}

_LINE = re.compile(r"^(?P<pid>\d+)\s+(?P<rest>.*)$")
_CALL = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|\?|0x[0-9a-f]+)(?P<tail>.*)$")
_UNFINISHED = " <unfinished ...>"
_RESUMED = re.compile(r"^<\.\.\. (?P<name>\w+) resumed>(?P<rest>.*)$")
_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
_SUN_PATH = re.compile(r'sun_path=(@?)"((?:[^"\\]|\\.)*)"')
_FAMILY = re.compile(r"sa_family=(AF_\w+)")


class Call:
    def __init__(self, pid, name, args, result, tail, text):
        self.pid = pid
        self.name = name
        self.args = args
        self.result = result    # an int, or None when strace shows "?"
        self.tail = tail        # e.g. " ENOENT (No such file or directory)"
        self.text = text        # the whole call as strace wrote it, for reports

    @property
    def succeeded(self):
        return self.result is not None and self.result >= 0

    def __repr__(self):
        return f"{self.pid} {self.text}"


def parse(lines):
    """The calls of a log, with calls that strace split over two lines
    (another thread came in between) put back together."""
    calls = []
    pending = {}
    for raw in lines:
        line = raw.rstrip("\n")
        match = _LINE.match(line)
        if not match:
            continue
        pid, rest = int(match.group("pid")), match.group("rest")
        if rest.startswith("---") or rest.startswith("+++"):
            continue  # signals and exits
        if rest.endswith(_UNFINISHED):
            pending[pid] = rest[:-len(_UNFINISHED)]
            continue
        resumed = _RESUMED.match(rest)
        if resumed:
            rest = pending.pop(pid, resumed.group("name") + "(") + resumed.group("rest")
        call = _CALL.match(rest)
        if not call:
            continue
        result = call.group("result")
        value = None if result == "?" else int(result, 0)
        calls.append(Call(pid, call.group("name"), call.group("args"), value, call.group("tail"), rest))
    return calls


def unescape(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")


def first_path(args):
    found = _STRING.search(args)
    return unescape(found.group(1)) if found else None


def open_flags(call):
    if call.name == "openat2":
        found = re.search(r"flags=([A-Z0-9_|]+)", call.args)
        return set(found.group(1).split("|")) if found else set()
    return set(re.findall(r"\bO_[A-Z0-9_]+\b", call.args))


def socket_family(call):
    return call.args.split(",", 1)[0].strip()


def peer(call):
    """(family, address) of a connect/bind/sendto; the address of a Unix
    socket is its path, with "@" in front for an abstract one."""
    family = _FAMILY.search(call.args)
    if not family:
        return None, None
    path = _SUN_PATH.search(call.args)
    if family.group(1) == "AF_UNIX" and path:
        return "AF_UNIX", path.group(1) + unescape(path.group(2))
    return family.group(1), call.args


def bus_paths(address):
    """The socket paths of a D-Bus address such as
    "unix:path=/tmp/dbus-X,guid=..." or "unix:abstract=/tmp/dbus-Y"."""
    paths = set()
    for entry in (address or "").split(";"):
        transport, _, options = entry.partition(":")
        if transport != "unix":
            continue
        for option in options.split(","):
            key, _, value = option.partition("=")
            value = re.sub(r"%([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), value)
            if key == "path":
                paths.add(value)
            elif key == "abstract":
                paths.add("@" + value)
    return paths


def x_paths(display):
    """The sockets of an X display such as ":3" (the abstract one first,
    as the X library tries it)."""
    number = display.split(":", 1)[1].split(".", 1)[0]
    return {f"@/tmp/.X11-unix/X{number}", f"/tmp/.X11-unix/X{number}"}


class Verdict:
    def __init__(self):
        self.findings = []      # (what, strace line)
        self.read_opens = 0
        self.failed_opens = 0
        self.write_opens = 0
        self.harmless = []      # (what, strace line) let through, with the reason
        self.sockets = {}       # family -> count
        self.connections = {}   # peer name -> count
        self.programs = []      # programs started (execve), the program itself first

    def summary(self):
        lines = [f"opens read-only: {self.read_opens} (and {self.failed_opens} opens that failed, "
                 f"e.g. of files that are not there)",
                 f"opens for writing that succeeded: {self.write_opens}",
                 "sockets by family: " + (", ".join(f"{k} {v}" for k, v in sorted(self.sockets.items())) or "none"),
                 "connections by peer: " + (", ".join(f"{k} {v}" for k, v in sorted(self.connections.items()))
                                            or "none"),
                 "programs run: " + (", ".join(self.programs) or "none")]
        for what, line in self.harmless:
            lines.append(f"let through ({what}): {line}")
        return lines


def judge(calls, peers):
    """peers: {socket path: name} of the allowed connections (X display,
    session bus, accessibility bus)."""
    verdict = Verdict()
    first_exec = True
    ran = {}  # pid -> the program it runs, once it has run one of its own

    def found(what, call):
        # Threads and forks of the program run the program; a process that
        # started another program is named by that one.
        who = os.path.basename(ran.get(call.pid, verdict.programs[0] if verdict.programs else "?"))
        verdict.findings.append((f"[{who}] {what}", repr(call)))

    for call in calls:
        name = call.name
        if name in OPENS:
            flags = open_flags(call)
            writes = flags & set(WRITE_FLAGS)
            if not call.succeeded:
                verdict.failed_opens += 1
            elif not writes:
                verdict.read_opens += 1
            else:
                verdict.write_opens += 1
                path = first_path(call.args)
                if path in HARMLESS_WRITE_OPENS:
                    verdict.harmless.append((HARMLESS_WRITE_OPENS[path], repr(call)))
                else:
                    found(f"opened {path!r} for writing ({'|'.join(sorted(writes))})", call)
        elif name in CHANGES:
            if call.succeeded:
                found(f"{name} of {first_path(call.args)!r}", call)
        elif name == "ftruncate":
            # The file is given by its descriptor; -yy shows what it is.
            if call.succeeded:
                found("ftruncate of " + call.args.split(",", 1)[0], call)
        elif name == "socket":
            family = socket_family(call)
            verdict.sockets[family] = verdict.sockets.get(family, 0) + 1
            if family != "AF_UNIX":
                found(f"a socket of family {family}", call)
        elif name in ("connect", "sendto", "bind"):
            family, address = peer(call)
            if name == "sendto" and family is None:
                continue  # on a connected socket: its peer was judged at connect
            if name == "bind":
                if call.succeeded:
                    found(f"bound a socket to {address!r}", call)
                continue
            if family == "AF_UNIX" and address in peers:
                if call.succeeded:
                    verdict.connections[peers[address]] = verdict.connections.get(peers[address], 0) + 1
                continue
            outcome = "connected to" if call.succeeded else "tried to connect to"
            found(f"{outcome} {family} {address!r}", call)
        elif name in ("execve", "execveat"):
            program = first_path(call.args)
            if first_exec and call.succeeded:
                first_exec = False  # strace starting the program itself
                verdict.programs.append(program)
                ran[call.pid] = program
                continue
            found(f"{'started' if call.succeeded else 'tried to start'} program {program!r}", call)
            if call.succeeded:
                verdict.programs.append(program)
                ran[call.pid] = program
        elif name in ("clone", "clone3", "fork", "vfork"):
            if call.succeeded and call.pid in ran:
                ran[call.result] = ran[call.pid]  # a thread or a child runs the same program
    return verdict
