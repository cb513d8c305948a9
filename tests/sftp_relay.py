#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An SFTP server that misbehaves, for tests: OpenSSH's own sftp-server behind a relay that reads the
protocol both ways and changes what a test asks for. Run by sshd as the session's command, in place
of internal-sftp; the session starts in the folder given.

  --lose-half   a file opened for writing loses the second half of its bytes when it is closed, before
                the server's confirmation of the close goes back: the store looks complete
  --no-sizes    file sizes are left out of every attribute reply, and each listing line is the bare name

Only protocol version 3, which OpenSSH speaks and libssh2 asks for."""

import os
import struct
import subprocess
import sys
import threading

SFTP_SERVER = "/usr/lib/openssh/sftp-server"

FXP_OPEN, FXP_CLOSE = 3, 4
FXP_STATUS, FXP_HANDLE, FXP_NAME, FXP_ATTRS = 101, 102, 104, 105
FXF_WRITE = 0x02
ATTR_SIZE, ATTR_UIDGID, ATTR_PERMISSIONS, ATTR_ACMODTIME, ATTR_EXTENDED = 0x1, 0x2, 0x4, 0x8, 0x80000000


def read_exact(fd, count):
    data = b""
    while len(data) < count:
        chunk = os.read(fd, count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def packets(fd):
    while True:
        head = read_exact(fd, 4)
        if head is None:
            return
        body = read_exact(fd, struct.unpack(">I", head)[0])
        if body is None:
            return
        yield body


def write_packet(fd, body):
    data = struct.pack(">I", len(body)) + body
    while data:
        data = data[os.write(fd, data):]


def take_string(body, at):
    length = struct.unpack_from(">I", body, at)[0]
    return body[at + 4:at + 4 + length], at + 4 + length


def put_string(data):
    return struct.pack(">I", len(data)) + data


def attrs_without_size(body, at):
    """The attributes at `at` with the size taken out, and where they end."""
    flags = struct.unpack_from(">I", body, at)[0]
    end = at + 4
    size_at = None
    if flags & ATTR_SIZE:
        size_at = end
        end += 8
    if flags & ATTR_UIDGID:
        end += 8
    if flags & ATTR_PERMISSIONS:
        end += 4
    if flags & ATTR_ACMODTIME:
        end += 8
    if flags & ATTR_EXTENDED:
        count = struct.unpack_from(">I", body, end)[0]
        end += 4
        for _ in range(count * 2):
            _, end = take_string(body, end)
    rest = body[at + 4:end]
    if size_at is not None:
        rest = body[at + 4:size_at] + body[size_at + 8:end]
    return struct.pack(">I", flags & ~ATTR_SIZE) + rest, end


def strip_sizes(body):
    kind, request = body[0], body[1:5]
    if kind == FXP_ATTRS:
        attrs, _ = attrs_without_size(body, 5)
        return bytes([kind]) + request + attrs
    if kind == FXP_NAME:
        count = struct.unpack_from(">I", body, 5)[0]
        out = bytes([kind]) + request + struct.pack(">I", count)
        at = 9
        for _ in range(count):
            name, at = take_string(body, at)
            _, at = take_string(body, at)
            attrs, at = attrs_without_size(body, at)
            out += put_string(name) + put_string(name) + attrs
        return out
    return body


def main():
    args = sys.argv[1:]
    lose_half = "--lose-half" in args
    no_sizes = "--no-sizes" in args
    os.chdir([a for a in args if not a.startswith("--")][0])
    server = subprocess.Popen([SFTP_SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)

    lock = threading.Lock()
    opening = {}  # request id -> path, of files opened for writing
    handles = {}  # handle -> path
    closing = {}  # request id -> path

    def from_client():
        for body in packets(0):
            kind = body[0]
            if kind == FXP_OPEN:
                request = struct.unpack_from(">I", body, 1)[0]
                path, at = take_string(body, 5)
                flags = struct.unpack_from(">I", body, at)[0]
                if flags & FXF_WRITE:
                    with lock:
                        opening[request] = os.path.join(os.getcwd(), os.fsdecode(path))
            elif kind == FXP_CLOSE:
                request = struct.unpack_from(">I", body, 1)[0]
                handle, _ = take_string(body, 5)
                with lock:
                    if handle in handles:
                        closing[request] = handles.pop(handle)
            write_packet(server.stdin.fileno(), body)
        server.stdin.close()

    threading.Thread(target=from_client, daemon=True).start()
    for body in packets(server.stdout.fileno()):
        kind = body[0]
        request = struct.unpack_from(">I", body, 1)[0] if len(body) >= 5 else None
        with lock:
            path = opening.pop(request, None)
            if kind == FXP_HANDLE and path is not None:
                handles[take_string(body, 5)[0]] = path
            closed = closing.pop(request, None) if kind == FXP_STATUS else None
        if closed is not None and lose_half and struct.unpack_from(">I", body, 5)[0] == 0:
            os.truncate(closed, os.path.getsize(closed) // 2)
        if no_sizes:
            body = strip_sizes(body)
        write_packet(1, body)
    server.wait()


if __name__ == "__main__":
    main()
