"""The judge of strace logs (strace_log.py) on made-up lines in strace's own
format: every kind of trace it is there to catch is caught, and what the
program may do (read files, talk to the X server and the two buses) is not
held against it. Without this, a privacy run that finds nothing could just
as well be a judge that cannot find anything.

    python3 test_strace_log.py
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from strace_log import bus_paths, judge, parse, x_paths  # noqa: E402

PEERS = {path: "X display" for path in x_paths(":7")}
PEERS.update({path: "session bus" for path in bus_paths("unix:path=/tmp/dbus-AbC,guid=0123")})
PEERS.update({path: "accessibility bus" for path in bus_paths("unix:abstract=/tmp/dbus-a11y%2dbus,guid=42")})

ALLOWED = """\
100 execve("/build/ui/livandra", ["/build/ui/livandra"], 0x7ffd /* 20 vars */) = 0
100 openat(AT_FDCWD</w>, "/etc/ld.so.cache", O_RDONLY|O_CLOEXEC) = 3</etc/ld.so.cache>
100 openat(AT_FDCWD</w>, "/home/u/.config/QtProject/qtlogging.ini", O_RDONLY|O_CLOEXEC) = -1 ENOENT (No such file or directory)
100 openat(AT_FDCWD</w>, "/home/u/.cache/fontconfig/x.cache-8", O_RDWR|O_CREAT, 0666) = -1 EACCES (Permission denied)
100 open("/usr/share/fonts/x.ttf", O_RDONLY) = 4</usr/share/fonts/x.ttf>
100 openat2(AT_FDCWD, "/usr/share/x", {flags=O_RDONLY|O_CLOEXEC, resolve=0}, 24) = 5
100 openat(AT_FDCWD</w>, "/dev/null", O_RDWR) = 6</dev/null<char 1:3>>
100 mkdir("/run/user/0", 0700) = -1 EEXIST (File exists)
100 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3<UNIX-STREAM:[1]>
100 connect(3<UNIX-STREAM:[1]>, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X7"}, 20) = 0
101 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 7<UNIX-STREAM:[2]>
101 connect(7<UNIX-STREAM:[2]>, {sa_family=AF_UNIX, sun_path="/tmp/dbus-AbC"}, 22 <unfinished ...>
100 openat(AT_FDCWD</w>, "/usr/lib/libx.so", O_RDONLY|O_CLOEXEC) = 4</usr/lib/libx.so>
101 <... connect resumed>) = 0
101 sendto(7<UNIX-STREAM:[2->3]>, "\\0", 1, MSG_NOSIGNAL, NULL, 0) = 1
101 connect(8<UNIX-STREAM:[4]>, {sa_family=AF_UNIX, sun_path=@"/tmp/dbus-a11y-bus"}, 27) = 0
100 --- SIGCHLD {si_signo=SIGCHLD} ---
100 +++ exited with 0 +++
"""


def verdict_of(text):
    return judge(parse(text.splitlines()), PEERS)


class AllowedBehaviour(unittest.TestCase):
    def test_reading_and_the_three_connections_are_fine(self):
        verdict = verdict_of(ALLOWED)
        self.assertEqual(verdict.findings, [])
        self.assertEqual(verdict.read_opens, 4)
        self.assertEqual(verdict.failed_opens, 2)
        self.assertEqual(verdict.write_opens, 1)  # /dev/null
        self.assertEqual([what for what, _ in verdict.harmless], ["the null device keeps nothing"])
        self.assertEqual(verdict.sockets, {"AF_UNIX": 2})
        self.assertEqual(verdict.connections, {"X display": 1, "session bus": 1, "accessibility bus": 1})
        self.assertEqual(verdict.programs, ["/build/ui/livandra"])

    def test_a_call_split_over_two_lines_is_read_whole(self):
        calls = parse(ALLOWED.splitlines())
        connects = [c for c in calls if c.name == "connect" and c.pid == 101]
        self.assertEqual(len(connects), 2)
        self.assertTrue(connects[0].succeeded)
        self.assertIn("/tmp/dbus-AbC", connects[0].args)


class CaughtBehaviour(unittest.TestCase):
    """Each line alone, after the allowed ones, must give exactly one finding."""

    CASES = {
        "file written": '100 openat(AT_FDCWD</w>, "/home/u/.cache/fontconfig/a-le64.cache-8", '
                        'O_WRONLY|O_CREAT|O_TRUNC, 0666) = 9</home/u/.cache/fontconfig/a-le64.cache-8>',
        "file opened read-write": '100 openat(AT_FDCWD</w>, "/home/u/.config/x.conf", O_RDWR) = 9</home/u/.config/x.conf>',
        "file opened to append": '100 open("/tmp/log", O_WRONLY|O_APPEND) = 9</tmp/log>',
        "file opened by openat2": '100 openat2(AT_FDCWD, "/home/u/x", {flags=O_RDWR|O_CREAT, mode=0600}, 24) = 9',
        "truncated on opening": '100 openat(AT_FDCWD</w>, "/home/u/x", O_RDONLY|O_TRUNC) = 9</home/u/x>',
        "file created": '100 creat("/home/u/x", 0644) = 9</home/u/x>',
        "directory made": '100 mkdir("/home/u/.dbus", 0700) = 0',
        "directory made at": '100 mkdirat(AT_FDCWD</w>, "/run/user/0/dbus-1", 0700) = 0',
        "file renamed": '100 rename("/home/u/x.tmp", "/home/u/x") = 0',
        "file renamed at": '100 renameat2(AT_FDCWD</w>, "/home/u/x.tmp", AT_FDCWD</w>, "/home/u/x", 0) = 0',
        "file removed": '100 unlinkat(AT_FDCWD</w>, "/home/u/x", 0) = 0',
        "file linked": '100 link("/home/u/x", "/home/u/y") = 0',
        "symbolic link": '100 symlink("/x", "/home/u/y") = 0',
        "file truncated": '100 truncate("/home/u/x", 0) = 0',
        "descriptor truncated": '100 ftruncate(9</home/u/x>, 0) = 0',
        "internet socket": '100 socket(AF_INET, SOCK_STREAM|SOCK_CLOEXEC, IPPROTO_IP) = -1 EACCES (Permission denied)',
        "internet6 socket": '100 socket(AF_INET6, SOCK_DGRAM|SOCK_CLOEXEC, IPPROTO_IP) = 9<UDPv6:[5]>',
        "netlink socket": '100 socket(AF_NETLINK, SOCK_RAW|SOCK_CLOEXEC, NETLINK_ROUTE) = 9<NETLINK:[6]>',
        "other unix peer": '100 connect(9<UNIX-STREAM:[7]>, {sa_family=AF_UNIX, sun_path="/run/dbus/system_bus_socket"}, 110) = 0',
        "other X display": '100 connect(9<UNIX-STREAM:[7]>, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X0"}, 20) = 0',
        "refused attempt": '100 connect(9<UNIX-STREAM:[7]>, {sa_family=AF_UNIX, sun_path="/run/user/0/bus"}, 110) '
                           '= -1 ENOENT (No such file or directory)',
        "internet connect": '100 connect(9<TCP:[8]>, {sa_family=AF_INET, sin_port=htons(80), '
                            'sin_addr=inet_addr("10.0.0.1")}, 16) = -1 EINPROGRESS (Operation now in progress)',
        "datagram sent away": '100 sendto(9<UDP:[9]>, "x", 1, 0, {sa_family=AF_INET, sin_port=htons(53), '
                              'sin_addr=inet_addr("10.0.0.1")}, 16) = 1',
        "socket bound": '100 bind(9<UNIX-STREAM:[10]>, {sa_family=AF_UNIX, sun_path="/tmp/dbus-NEW"}, 22) = 0',
        "program started": '105 execve("/usr/bin/dbus-launch", ["dbus-launch", "--autolaunch"], 0x1 /* 3 vars */) = 0',
    }

    def test_every_trace_is_found(self):
        for title, line in self.CASES.items():
            with self.subTest(title):
                verdict = verdict_of(ALLOWED + line + "\n")
                self.assertEqual(len(verdict.findings), 1, verdict.findings)
                self.assertIn(line.split(" ", 1)[1][:20], verdict.findings[0][1])

    def test_each_trace_is_put_down_to_the_program_that_made_it(self):
        lines = ALLOWED + (
            '100 clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD, child_tidptr=0x7f) = 200\n'
            '200 execve("/usr/bin/helper", ["helper"], 0x1 /* 3 vars */) = 0\n'
            '200 clone3({flags=CLONE_VM|CLONE_THREAD, exit_signal=0, stack=0x7f}, 88 <unfinished ...>\n'
            '100 mkdir("/home/u/a", 0700) = 0\n'
            '200 <... clone3 resumed>) = 201\n'
            '201 mkdir("/home/u/b", 0700) = 0\n')
        self.assertEqual([what for what, _ in verdict_of(lines).findings],
                         ["[livandra] started program '/usr/bin/helper'", "[livandra] mkdir of '/home/u/a'",
                          "[helper] mkdir of '/home/u/b'"])

    def test_a_failed_write_or_change_is_no_trace(self):
        for line in ('100 openat(AT_FDCWD</w>, "/x", O_WRONLY|O_CREAT, 0666) = -1 EROFS (Read-only file system)',
                     '100 unlink("/x") = -1 ENOENT (No such file or directory)',
                     '100 mkdir("/x", 0700) = -1 EEXIST (File exists)'):
            with self.subTest(line):
                self.assertEqual(verdict_of(ALLOWED + line + "\n").findings, [])


class Addresses(unittest.TestCase):
    def test_bus_addresses(self):
        self.assertEqual(bus_paths("unix:path=/tmp/dbus-1,guid=9;unix:abstract=/tmp/dbus-2"),
                         {"/tmp/dbus-1", "@/tmp/dbus-2"})
        self.assertEqual(bus_paths("tcp:host=localhost,port=1"), set())
        self.assertEqual(bus_paths(None), set())

    def test_display_sockets(self):
        self.assertEqual(x_paths(":12.0"), {"@/tmp/.X11-unix/X12", "/tmp/.X11-unix/X12"})


if __name__ == "__main__":
    unittest.main()
