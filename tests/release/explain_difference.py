#!/usr/bin/env python3
"""Says what differs inside two builds of one released file: the members of
a .deb (ar) and of the tar archives in it, of a .tar.gz and of a .zip, each
with its time, mode, owner and contents' hash; the header of a gzip stream;
the link time and checksum of a Windows program (an installer's packed
data only shows in its size); the lines of a text file. Prints the lines that only
one of the two has, first's with "-", second's with "+".

    explain_difference.py FIRST SECOND
"""

import hashlib
import io
import struct
import sys
import tarfile
import zipfile


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def gzip_header(data):
    # Bytes 4 to 7 of a gzip stream hold the time of the file it was made from.
    return [f"gzip header: time {struct.unpack_from('<I', data, 4)[0]}, flags {data[3]:#x}"]


def tar_members(data, where):
    lines = []
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive:
            content = archive.extractfile(member).read() if member.isfile() else b""
            lines.append(
                f"{where}{member.name}: mode {member.mode:o}, time {member.mtime}, "
                f"owner {member.uid}:{member.gid} {member.uname}:{member.gname}, "
                f"{len(content)} bytes {digest(content)}"
            )
    return lines


def compressed_tar(data, where=""):
    lines = tar_members(data, where)
    if data[:2] == b"\x1f\x8b":
        lines += [where + line for line in gzip_header(data)]
    return lines


def ar_members(data):
    # The ar format: an 8-byte magic, then per member a 60-byte header (name,
    # time, owner, group, mode, size) and the member, padded to an even size.
    lines, offset = [], 8
    while offset + 60 <= len(data):
        header = data[offset:offset + 60].decode("ascii", "replace")
        name, time, mode = header[0:16].strip(), header[16:28].strip(), header[40:48].strip()
        size = int(header[48:58])
        member = data[offset + 60:offset + 60 + size]
        lines.append(f"{name}: time {time}, mode {mode}, {size} bytes {digest(member)}")
        if ".tar" in name:
            lines += compressed_tar(member, f"{name}/")
        offset += 60 + size + size % 2
    return lines


def zip_members(data):
    lines = []
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        for info in archive.infolist():
            lines.append(
                f"{info.filename}: time {info.date_time}, mode {info.external_attr >> 16:o}, "
                f"made on system {info.create_system}, extra {info.extra.hex() or 'none'}, "
                f"{info.file_size} bytes {digest(archive.read(info))}"
            )
    return lines


def windows_header(data):
    # The PE header: its link time 8 bytes in, its checksum 88 bytes in.
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    link_time = struct.unpack_from("<I", data, pe + 8)[0]
    checksum = struct.unpack_from("<I", data, pe + 88)[0]
    return [f"Windows program: link time {link_time}, checksum {checksum:#x}, {len(data)} bytes"]


def describe(data):
    if data.startswith(b"!<arch>\n"):
        return ar_members(data)
    if data.startswith(b"PK\x03\x04"):
        return zip_members(data)
    if data.startswith(b"\x1f\x8b"):
        return compressed_tar(data)
    if data.startswith(b"MZ"):
        return windows_header(data)
    try:
        return data.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return []


def main():
    first, second = (describe(open(path, "rb").read()) for path in sys.argv[1:3])
    only_first = [line for line in first if line not in second]
    only_second = [line for line in second if line not in first]
    for line in only_first[:12]:
        print("-", line)
    for line in only_second[:12]:
        print("+", line)
    if not (only_first or only_second):
        print("(no difference in what this script reads: the contents of a packed member)")


if __name__ == "__main__":
    main()
