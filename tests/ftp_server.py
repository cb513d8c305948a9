#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A real FTP server for the tests, on pyftpdlib: one user, one home folder, loopback only.

It writes its port into --port-file once it listens and logs every command line it receives to
stderr, control characters escaped, the password masked as pyftpdlib masks it.
"""

import argparse
import datetime
import logging
import os
import stat
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def escaped(text):
    """Control characters and backslashes as escapes, so a name can never fake a log line."""
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif ord(c) < 0x20 or ord(c) == 0x7F or 0xDC80 <= ord(c) <= 0xDCFF:
            out.append("\\x%02x" % (ord(c) & 0xFF))
        else:
            out.append(c)
    return "".join(out)


def make_certificate(certfile, keyfile):
    """A self-signed certificate for 127.0.0.1 and localhost, its own authority."""
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(7 * 24 * 3600)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"keyUsage", True, b"digitalSignature, keyEncipherment, keyCertSign"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1, DNS:localhost"),
    ])
    cert.sign(key, "sha256")
    with open(keyfile, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    with open(certfile, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))


class ListingFS(AbstractedFS):
    """Lists "." and ".." as many servers do, and LIST lines in Unix or DOS/IIS style."""

    dos_style = False

    def listdir(self, path):
        return [".", ".."] + super().listdir(path)

    def format_list(self, basedir, listing, ignore_err=True):
        if not self.dos_style:
            yield from super().format_list(basedir, listing, ignore_err)
            return
        for name in listing:
            try:
                st = os.stat(os.path.join(basedir, name))
            except OSError:
                if ignore_err:
                    continue
                raise
            when = datetime.datetime.fromtimestamp(st.st_mtime).strftime("%m-%d-%y  %I:%M%p")
            if stat.S_ISDIR(st.st_mode):
                line = "%s       <DIR>          %s\r\n" % (when, name)
            else:
                line = "%s%21d %s\r\n" % (when, st.st_size, name)
            yield line.encode("utf8", self.cmd_channel.unicode_errors)


class SilentDTPHandler(DTPHandler):
    """Takes an upload whole and then never confirms it."""

    def close(self):
        if self.receive:
            self._resp = ()
        super().close()


class EarlyConfirmingDTPHandler(DTPHandler):
    """Confirms an upload as soon as its data connection opens, reads none of it and stores nothing."""

    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        self._resp = ("226 Transfer complete.", logging.info)
        self.close()


class EndlessListing:
    """A listing producer that never runs dry: a line at a time, slowly, or as fast as it is read."""

    def __init__(self, mlsd, pause):
        self.mlsd = mlsd
        self.pause = pause
        self.count = 0

    def more(self):
        if self.pause:
            time.sleep(self.pause)
        lines = []
        for _ in range(1 if self.pause else 1000):
            self.count += 1
            # Long names when fast, so the 16 MiB a client reads hold a tree's worth of folders.
            name = "folder%09d" % self.count + ("" if self.pause else "-" * 185)
            if self.mlsd:
                lines.append("type=dir;size=0; %s\r\n" % name)
            else:
                lines.append("drwxr-xr-x 2 alice users 4096 Jan  1 12:00 %s\r\n" % name)
        return "".join(lines).encode()


class CuttingDTPHandler(DTPHandler):
    """Ends a listing early, as a failing server or connection would."""

    def close(self):
        if self.cmd in ("LIST", "MLSD"):
            self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
        super().close()


def handler_class(base, args):
    class Handler(base):
        # The real pyftpdlib sleeps before answering a failed login; the tests need no such wait.
        auth_failed_timeout = 0
        # Names are the file system's bytes, not text: a name that is not UTF-8 goes out and comes back
        # as it is.
        unicode_errors = "surrogateescape"
        start_folder = args.start_folder

        def __init__(self, *a, **kw):
            super().__init__(*a, **kw)
            if args.no_listed_sizes:
                self._current_facts.remove("size")
            # Every command line to the log, and not the summary lines pyftpdlib writes instead.
            self._log_debug = True

        def push(self, s):
            # Replies echo names, which may not be UTF-8; pyftpdlib encodes them strictly.
            super(FTPHandler, self).push(s.encode("utf8", self.unicode_errors))

        def logline(self, msg, logfun=None):
            prefix = self.log_prefix % self.__dict__
            logging.getLogger("pyftpdlib").info("%s %s", prefix, escaped(msg))

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if args.endless_listing and cmd in ("LIST", "MLSD"):
                pause = 0.2 if args.endless_listing == "slow" else 0
                data, isproducer = EndlessListing(cmd == "MLSD", pause), True
            elif (args.fake_folder or args.many_folders) and cmd in ("LIST", "MLSD"):
                listing = b"".join(iter(data.more, b"")) if isproducer else data
                names = args.fake_folder + ["many%07d" % i for i in range(args.many_folders)]
                prefix = b"type=dir;size=0; " if cmd == "MLSD" else b"drwxr-xr-x 2 alice users 4096 Jan  1 12:00 "
                lines = [listing] + [prefix + os.fsencode(name) + b"\r\n" for name in names]
                data, isproducer = b"".join(lines), False
            if args.cut_listing and cmd in ("LIST", "MLSD"):
                listing = b"".join(iter(data.more, b"")) if isproducer else data
                lines = listing.split(b"\r\n")
                kept = b"".join(line + b"\r\n" for line in lines[:args.cut_listing])
                data, isproducer = kept + lines[args.cut_listing][:-4], False
            super().push_dtp_data(data, isproducer, file, cmd)

        def ftp_SIZE(self, path):
            if args.refuse_size:
                self.respond("550 SIZE not allowed.")
                return
            if args.size_says_nothing:
                self.respond("213 File status okay.")
                return
            super().ftp_SIZE(path)

        def handle_auth_success(self, home, password, msg_login):
            super().handle_auth_success(home, password, msg_login)
            if self.start_folder:
                self.fs.cwd = self.start_folder

    if not args.mlst:
        Handler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in ("MLST", "MLSD")}
    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the user's home folder")
    parser.add_argument("--user", default="alice")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERTFILE", "KEYFILE"),
                        help="explicit TLS, required on both channels; made here when missing")
    parser.add_argument("--no-mlst", dest="mlst", action="store_false")
    parser.add_argument("--list-style", choices=("unix", "dos"), default="unix")
    parser.add_argument("--start-folder", default="", help="where a session starts, e.g. /www")
    parser.add_argument("--no-enter", action="append", default=[],
                        help="a folder of the home (relative) that may not be entered")
    parser.add_argument("--silent-after-upload", action="store_true")
    parser.add_argument("--cut-listing", type=int, default=0, metavar="LINES",
                        help="listings end after this many lines and most of the next, with a 426 reply")
    parser.add_argument("--fake-folder", action="append", default=[], metavar="NAME",
                        help="a folder line added to every listing, for names no file system holds")
    parser.add_argument("--many-folders", type=int, default=0, metavar="COUNT",
                        help="this many folder lines added to every listing")
    parser.add_argument("--endless-listing", choices=("slow", "fast"),
                        help="listings never end: a line every 0.2 s, or as fast as they are read")
    parser.add_argument("--confirm-before-reading", action="store_true",
                        help="uploads are confirmed before any of their data is read, and store nothing")
    parser.add_argument("--refuse-size", action="store_true", help="SIZE is refused with 550")
    parser.add_argument("--size-says-nothing", action="store_true", help="SIZE is answered 213 without a size")
    parser.add_argument("--no-listed-sizes", action="store_true",
                        help="MLSD lines carry no size fact (LIST lines still do)")
    args = parser.parse_args()

    logging.basicConfig(stream=sys.stderr, level=logging.INFO,
                        format="%(asctime)s %(message)s")

    root = os.path.realpath(args.root)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, root, perm=args.perm)
    for folder in args.no_enter:
        authorizer.override_perm(args.user, os.path.join(root, folder),
                                 args.perm.replace("e", ""), recursive=True)

    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        certfile, keyfile = args.tls
        if not (os.path.exists(certfile) and os.path.exists(keyfile)):
            make_certificate(certfile, keyfile)

        class DTP(TLS_DTPHandler):
            # pyftpdlib 1.5.7 stops reading a data connection during its TLS handshake.
            def readable(self):
                return self._ssl_accepting or super().readable()

        handler = handler_class(TLS_FTPHandler, args)
        handler.certfile = certfile
        handler.keyfile = keyfile
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = DTP
    else:
        handler = handler_class(FTPHandler, args)
        if args.silent_after_upload:
            handler.dtp_handler = SilentDTPHandler
        elif args.confirm_before_reading:
            handler.dtp_handler = EarlyConfirmingDTPHandler
        elif args.cut_listing:
            handler.dtp_handler = CuttingDTPHandler

    ListingFS.dos_style = args.list_style == "dos"
    handler.abstracted_fs = ListingFS
    handler.authorizer = authorizer
    # Passive ports are left to the system, so parallel servers never compete for them.
    handler.passive_ports = None

    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.address[1]
    partial = args.port_file + ".part"
    with open(partial, "w") as out:
        out.write("%d\n" % port)
    os.replace(partial, args.port_file)
    logging.getLogger("pyftpdlib").info("listening on 127.0.0.1:%d", port)
    try:
        server.serve_forever()
    finally:
        server.close_all()


if __name__ == "__main__":
    main()
