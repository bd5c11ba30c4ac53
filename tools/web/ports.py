#!/usr/bin/env python3
"""Places Debian's sources of SDL2, SDL2_ttf, freetype and harfbuzz where the toolchain's ports expect their
downloads, so the ports build without a network.

usage: ports.py CACHE EM_CACHE EMSCRIPTEN_ROOT

The sources come from `apt-get source` run with a private sources list (deb-src lines of the system's own
Debian archive) and a private lists folder under CACHE, so the system's apt set-up is untouched. The ports'
file lists are older than these sources; the few files they miss are compiled in by an #include from a file
they do list, and files they list under an older name get a one-line stand-in.
"""

import glob
import os
import re
import shutil
import subprocess
import sys

PACKAGES = {"sdl2": "libsdl2", "sdl2_ttf": "libsdl2-ttf", "freetype": "freetype", "harfbuzz": "harfbuzz"}


def port_location(emroot, name):
    """(url, subdir) that the port `name` fetches, read by running its get() against a recorder."""
    sys.path.insert(0, os.path.join(emroot, "tools", "ports"))
    module = __import__(name)
    seen = {}

    class Recorder:
        @staticmethod
        def fetch_project(_name, url, subdir, sha512hash=None):
            seen["url"], seen["subdir"] = url, subdir
            raise StopIteration

    class Settings:
        USE_PTHREADS = 0
        RELOCATABLE = 0

    try:
        module.get(Recorder, Settings, None)
    except StopIteration:
        pass
    return seen["url"], seen["subdir"]


def archive_uri():
    """The Debian archive the system installs from (deb822 or one-line sources), else the usual mirror."""
    texts = []
    for path in ["/etc/apt/sources.list"] + glob.glob("/etc/apt/sources.list.d/*"):
        try:
            with open(path) as f:
                texts.append(f.read())
        except OSError:
            pass
    for text in texts:
        for uri in re.findall(r"(?:^URIs:\s*|^deb\s+(?:\[[^\]]*\]\s+)?)(\S+)", text, re.M):
            if uri.rstrip("/").endswith("/debian"):
                return uri
    return "http://deb.debian.org/debian"


def codename():
    with open("/etc/os-release") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return "bookworm"


def fetch_sources(cache):
    apt = os.path.join(cache, "apt")
    lists = os.path.join(apt, "lists")
    os.makedirs(os.path.join(lists, "partial"), exist_ok=True)
    sources = os.path.join(apt, "sources.list")
    with open(sources, "w") as f:
        f.write(f"deb-src {archive_uri()} {codename()} main\n")
    options = ["-o", f"Dir::Etc::SourceList={sources}", "-o", "Dir::Etc::SourceParts=/nonexistent",
               "-o", f"Dir::State::Lists={lists}", "-o", f"Dir::Cache={os.path.join(apt, 'cache')}"]
    os.makedirs(os.path.join(apt, "cache", "archives", "partial"), exist_ok=True)
    if os.getuid() == 0:
        # apt's download user cannot write into root's home folder.
        options += ["-o", "APT::Sandbox::User=root"]
    src = os.path.join(cache, "src")
    os.makedirs(src, exist_ok=True)
    trees = {}
    for package in PACKAGES.values():
        found = [d for d in glob.glob(os.path.join(src, "*")) if os.path.isdir(d) and
                 os.path.exists(os.path.join(d, ".decant-package")) and
                 open(os.path.join(d, ".decant-package")).read().strip() == package]
        if found:
            trees[package] = found[0]
    wanted = [p for p in PACKAGES.values() if p not in trees]
    if wanted:
        subprocess.run(["apt-get", "-qq"] + options + ["update"], check=True)
        for package in wanted:
            before = set(glob.glob(os.path.join(src, "*")))
            subprocess.run(["apt-get", "-qq"] + options + ["source", package], cwd=src, check=True)
            made = [d for d in set(glob.glob(os.path.join(src, "*"))) - before if os.path.isdir(d)]
            if len(made) != 1:
                sys.exit(f"ports: apt-get source {package} made {made}")
            with open(os.path.join(made[0], ".decant-package"), "w") as f:
                f.write(package + "\n")
            trees[package] = made[0]
    return trees


def append_includes(path, files):
    with open(path, "a") as f:
        f.write("\n/* Compiled in here: newer sources than the port's file list. */\n")
        for name in files:
            f.write(f'#include "{name}"\n')


def adapt(name, tree):
    """Fits a newer source tree to the port's older file list."""
    if name == "sdl2":
        append_includes(os.path.join(tree, "src", "SDL.c"),
                        ["SDL_guid.c", "SDL_list.c", "SDL_utils.c", "stdlib/SDL_crc16.c",
                         "joystick/controller_type.c"])
    elif name == "freetype":
        module = os.path.join(tree, "include", "freetype", "config", "ftmodule.h")
        with open(module) as f:
            lines = [l for l in f if "sdf" not in l.lower() and "svg" not in l.lower()]
        with open(module, "w") as f:
            f.writelines(lines)
        append_includes(os.path.join(tree, "src", "base", "ftinit.c"),
                        ["fthash.c", "ftpsprop.c", "ftcolor.c", "fterrors.c"])
    elif name == "harfbuzz":
        srcdir = os.path.join(tree, "src")
        for new in glob.glob(os.path.join(srcdir, "hb-ot-shaper-*.cc")):
            old = os.path.join(srcdir, os.path.basename(new).replace("hb-ot-shaper-", "hb-ot-shape-complex-"))
            if not os.path.exists(old):
                with open(old, "w") as f:
                    f.write(f'#include "{os.path.basename(new)}"\n')
        append_includes(os.path.join(srcdir, "hb-buffer.cc"), ["hb-buffer-verify.cc"])


def main():
    cache, em_cache, emroot = sys.argv[1:4]
    trees = fetch_sources(cache)
    ports = os.path.join(em_cache, "ports")
    for name, package in PACKAGES.items():
        url, subdir = port_location(emroot, name)
        home = os.path.join(ports, name)
        shutil.rmtree(home, ignore_errors=True)
        target = os.path.join(home, subdir)
        shutil.copytree(trees[package], target, symlinks=True, ignore=shutil.ignore_patterns(".pc", ".git"))
        adapt(name, target)
        # The marker that tells the toolchain this port's download is in place.
        with open(os.path.join(home, ".emscripten_url"), "w") as f:
            f.write(url + "\n")
        shutil.rmtree(os.path.join(em_cache, "ports-builds", name), ignore_errors=True)
        print(f"ports: {name} from {os.path.basename(trees[package])}")


if __name__ == "__main__":
    main()
