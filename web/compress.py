#!/usr/bin/python3
"""Writes NAME.br (brotli, best) and NAME.gz (gzip -9) beside each named file
of FOLDER, as a host that compresses ahead of time keeps them; a copy is
remade only when its file changed (brotli at its best takes seconds on the
code).

usage: compress.py FOLDER NAME...
"""
import gzip
import os
import sys

import brotli


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    for name in names:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        for suffix, pack in ((".br", lambda d: brotli.compress(d, quality=11)),
                             (".gz", lambda d: gzip.compress(d, 9, mtime=0))):
            out = path + suffix
            if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
                continue
            with open(out + ".new", "wb") as f:
                f.write(pack(data))
            os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
