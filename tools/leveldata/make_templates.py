#!/usr/bin/env python3
"""Writes data/templates.json: the thirteen crate templates, loaded once per run."""
import os

from scenekit import DATA, templates, write

if __name__ == "__main__":
    write(os.path.join(DATA, "templates.json"), templates())
