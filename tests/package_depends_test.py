#!/usr/bin/env python3
"""The .deb names what the program needs to run: every library it loads, linked or opened at run
time (SDL opens libGL or libEGL, Mesa its drivers), belongs to a package that the .deb's Depends
names or that comes with one it names, or to one every Debian system has (priority required).

  package_depends_test.py BUILD
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def package_names(field):
    """The packages a Depends field names, every alternative included."""
    return {re.sub(r"\(.*?\)|:any", "", p).strip() for p in re.split(r"[,|]", field) if p.strip()}


def loaded_libraries(build, work):
    """Paths of what the program loads: its linked libraries, what a picture drawn offscreen opens
    (EGL, Mesa's drivers), and the GLX libraries SDL opens for a window on X11."""
    text = run("ldd", f"{build}/runshot")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LD_DEBUG="files", LD_DEBUG_OUTPUT=f"{work}/ld")
    subprocess.run([f"{build}/runshot", "--headless", "--fresh", "--max-seconds", "0.1", "--screenshot",
                    f"{work}/shot.png"], env=env, capture_output=True, check=True)
    for log in glob.glob(f"{work}/ld.*"):
        text += "".join(f"=> {m} \n" for m in re.findall(r"calling init: (\S+)", open(log).read()))
    cache = run("ldconfig", "-p")
    for name in ("libGL.so.1", "libGLX_mesa.so.0"):
        paths = re.findall(rf"^\s*{re.escape(name)} \((?:[^)]*x86-64[^)]*)\) => (\S+)", cache, re.M)
        paths = paths or re.findall(rf"^\s*{re.escape(name)} \(.*\) => (\S+)", cache, re.M)
        if not paths:
            sys.exit(f"no {name} on this system")
        text += f"=> {paths[0]} \n" + run("ldd", paths[0])
    return sorted(set(re.findall(r"=> (/\S+) ", text)))


def owners(paths):
    """The package of each file, whichever of /lib and /usr/lib dpkg lists it under."""
    found = {}
    for spelling in (lambda p: p, os.path.realpath,
                     lambda p: re.sub(r"^/usr/lib/", "/lib/", os.path.realpath(p)),
                     lambda p: re.sub(r"^/lib/", "/usr/lib/", os.path.realpath(p))):
        left = [p for p in paths if p not in found]
        if not left:
            break
        by_spelling = {spelling(p): p for p in left}
        out = subprocess.run(["dpkg", "-S", *by_spelling], capture_output=True, text=True).stdout
        for line in out.splitlines():
            package, _, file = line.partition(": ")
            if file in by_spelling:
                found[by_spelling[file]] = package.split(":")[0]
    return found


def main(build):
    with tempfile.TemporaryDirectory(prefix="runshot-depends-") as work:
        packed = subprocess.run(["cpack", "--config", f"{build}/CPackConfig.cmake", "-G", "DEB", "-B", work],
                                capture_output=True, text=True)
        if packed.returncode != 0:
            sys.exit(packed.stdout + packed.stderr)
        depends = run("dpkg-deb", "-f", glob.glob(f"{work}/runshot_*.deb")[0], "Depends").strip()
        print("Depends:", depends)
        libraries = loaded_libraries(build, work)

    installed = {}
    for line in run("dpkg-query", "-W", "-f=${Package}\t${Status}\t${Priority}\t${Depends},${Pre-Depends}\n")\
            .splitlines():
        name, status, priority, needs = line.split("\t")
        if status.endswith(" installed"):
            installed[name] = (priority, package_names(needs))
    # Everything the named packages bring, as installed here (of alternatives, the ones installed).
    brought, queue = set(), list(package_names(depends))
    while queue:
        p = queue.pop()
        if p in brought or p not in installed:
            continue
        brought.add(p)
        queue.extend(installed[p][1])

    package_of = owners(libraries)
    missing = {}
    for library in libraries:
        p = package_of.get(library, f"(no package: {library})")
        if p not in brought and installed.get(p, ("",))[0] != "required":
            missing.setdefault(p, []).append(library)
    if missing:
        print("loaded by the program, but neither named in Depends nor brought by it:")
        for p, files in sorted(missing.items()):
            print(f"  {p}: {' '.join(files)}")
        return 1
    print(f"every one of the {len(libraries)} libraries the program loads comes with the package "
          f"({len(set(package_of.values()))} packages)")
    return 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
