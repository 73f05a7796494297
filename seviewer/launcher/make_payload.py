#!/usr/bin/env python3
"""Assembles what the self-viewing stub carries: the viewer, the shared
libraries and the platform plugin it needs beyond what every Linux desktop
has (found with ldd here, at build time), ICU's data cut down to what the
programs use, the fonts the layouts are drawn for, the recipient's help page
and the licences of everything carried. Writes into OUT:

  stage/          the files as they are unpacked (bin/, lib/, plugins/, ...)
  index.txt       one line a file: "CRC32 SIZE MODE PATH", in payload order
  payload.xz      the files' bytes one after another, xz-compressed
  payload_key.h   the cache key, the C library floor and the names the
                  launcher is built with
"""
import argparse
import hashlib
import lzma
import os
import re
import shutil
import subprocess
import sys
import zlib

# What every 64-bit Linux desktop has, and with it all they need in turn.
SYSTEM_LIBRARIES = [
    "ld-linux-x86-64.so.2", "libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1",
    "libX11.so.6", "libxcb.so.1", "libxkbcommon.so.0", "libfontconfig.so.1", "libfreetype.so.6",
    # the rest of the C library
    "libdl.so.2", "libpthread.so.0", "librt.so.1", "libresolv.so.2", "libutil.so.1",
]

# Libraries a Qt library needs to load but whose work the viewer never asks
# for: each is carried as a small stand-in of the same name whose functions
# answer the value given (the "none" or "failed" of that library), and what
# it needs in turn is not carried. Collation and calendars of ICU (the
# viewer sorts and dates by its own rules), Kerberos logins and proxy
# discovery of Qt Network (the viewer makes no connection), and systemd's
# socket activation of D-Bus (never a socket passed in), OpenGL and EGL
# (widgets are drawn by Qt's raster engine; no OpenGL plugin is carried), and
# OpenMP, which only BLAKE2's parallel forms use (Qt hashes with the plain
# ones), Qt Network (the viewer downloads nothing and refuses to), GLib (the
# launcher has Qt use its own event loop, QT_NO_GLIB, and HarfBuzz its own
# Unicode tables) and Graphite (the smart-font shaper of a few SIL fonts,
# which HarfBuzz leaves to its own shaper when Graphite makes no face).
STAND_INS = {
    "libQt6Network.so.6": 0,
    "libglib-2.0.so.0": 0,
    "libgraphite2.so.3": 0,
    "libicui18n.so.72": 0,
    "libEGL.so.1": 0,
    "libGLX.so.0": 0,
    "libOpenGL.so.0": 0,
    "libgomp.so.1": 0,
    "libgssapi_krb5.so.2": 0xD0000,  # GSS_S_FAILURE
    "libproxy.so.1": 0,
    "libsystemd.so.0": 0,
}

# ICU data the programs use: the code page converters of the readers and
# their alias table (case mapping and normalisation to NFC/NFD are built into
# libicuuc itself; nothing of Qt the viewer calls needs more).
ICU_KEEP = re.compile(r"/(cnvalias\.icu|ibm-437_|ibm-737_|ibm-85[027]_|ibm-86[01356]_|windows-874|ibm-943_P15A"
                      r"|windows-93[6]|windows-949|windows-950|ibm-534[679]_|ibm-5350_|ibm-5354_|ibm-944[789]_"
                      # the one-byte sets a GEDCOM header can name: Mac OS Roman,
                      # KOI8-R and -U, ISO-8859-2 to -15
                      r"|macos-0_2-10\.2|ibm-878_|ibm-1168_|ibm-91[2345]_|ibm-1089_|ibm-9005_|ibm-5012_"
                      r"|ibm-92[013]_|iso-8859_1[014]-)")


# Debian keeps these in /usr/sbin, which a user's PATH may lack.
TOOLS = {}


def tool(name):
    if name not in TOOLS:
        TOOLS[name] = shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin") or name
    return TOOLS[name]


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def ldd(path):
    """soname -> resolved path of everything the loader maps for path."""
    found = {}
    for line in run("ldd", path).splitlines():
        m = re.match(r"\s*(\S+) => (/\S+)", line)
        if m:
            found[m.group(1)] = m.group(2)
        else:
            m = re.match(r"\s*(/\S+) \(", line)
            if m:
                found[os.path.basename(m.group(1))] = m.group(1)
    return found


def system_set():
    """The system libraries and, as this machine resolves them, all they need."""
    names = set(SYSTEM_LIBRARIES)
    known = ldconfig()
    for soname in SYSTEM_LIBRARIES:
        if soname in known:
            names.update(ldd(known[soname]).keys())
    return names


def ldconfig():
    known = {}
    for line in run(tool("ldconfig"), "-p").splitlines():
        m = re.match(r"\s*(\S+) \(libc6,x86-64[^)]*\) => (\S+)", line)
        if m:
            known.setdefault(m.group(1), m.group(2))
    return known


def needed_names(path):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(\S+)\]", run("readelf", "-dW", path))


def stand_in(soname, real, consumers, workdir, cc):
    """A library named soname that defines every symbol of real the consumers
    use, at the versions they ask for; its functions answer STAND_INS[soname]."""
    defined = {}
    for line in run("readelf", "--dyn-syms", "-W", real).splitlines():
        f = line.split()
        if len(f) >= 8 and f[6] != "UND" and f[3] in ("FUNC", "OBJECT"):
            defined[f[7].split("@")[0]] = (f[3], int(f[2], 0))
    wanted = {}  # name -> version ("" for none)
    for path in consumers:
        for line in run("readelf", "--dyn-syms", "-W", path).splitlines():
            f = line.split()
            if len(f) >= 8 and f[6] == "UND":
                name, _, version = f[7].partition("@")
                if name in defined:
                    wanted[name] = version.split(" ")[0]
    value = STAND_INS[soname]
    lines = ["/* generated: a stand-in for %s */" % soname]
    for name in sorted(wanted):
        kind, size = defined[name]
        if kind == "FUNC":
            lines.append(f"long {name}(void) {{ return {value}; }}")
        else:
            lines.append(f"const unsigned char {name}[{max(size, 1)}] = {{0}};")
    base = os.path.join(workdir, soname)
    with open(base + ".c", "w") as f:
        f.write("\n".join(lines) + "\n")
    versions = {}
    for name, version in wanted.items():
        versions.setdefault(version, []).append(name)
    with open(base + ".map", "w") as f:
        for version, names in sorted(versions.items()):
            body = " ".join(n + ";" for n in sorted(names))
            f.write(f"{version} {{ global: {body} }};\n" if version else f"{{ global: {body} }};\n")
    out = base + ".so"
    run(cc, "-shared", "-fPIC", "-O1", "-nostdlib", "-Wl,-soname," + soname, "-Wl,--version-script," + base + ".map",
        "-o", out, base + ".c")
    return out


def trimmed_icu_data(libicudata, workdir, cc):
    """A libicudata of the same name holding only the items ICU_KEEP names."""
    symbols = run("readelf", "-sW", libicudata)
    m = re.search(r"\s([0-9a-f]+)\s+(0x[0-9a-f]+|\d+)\s+OBJECT\s+GLOBAL\s+\S+\s+\S+\s+(icudt\d+_dat)\b", symbols)
    if not m:
        sys.exit(f"no ICU data symbol in {libicudata}")
    address, size, entry = int(m.group(1), 16), int(m.group(2), 0), m.group(3)
    offset = None
    for line in run("readelf", "-SW", libicudata).splitlines():
        s = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)", line)
        if s:
            start, off, length = int(s.group(2), 16), int(s.group(3), 16), int(s.group(4), 16)
            if start <= address < start + length and s.group(1) != ".bss":
                offset = off + (address - start)
    if offset is None:
        sys.exit(f"ICU data of {libicudata} in no section")
    with open(libicudata, "rb") as f:
        f.seek(offset)
        data = f.read(size)
    # icupkg wants the package's own name (icudt72l) on both sides.
    name = entry[:-4] + "l.dat"
    full = os.path.join(workdir, name)
    with open(full, "wb") as f:
        f.write(data)
    items = run(tool("icupkg"), "-l", full).split()
    kept = [i for i in items if ICU_KEEP.search("/" + i)]
    if not any(i.endswith("cnvalias.icu") for i in kept):
        sys.exit("ICU data without its converter alias table")
    smalldir = os.path.join(workdir, "small")
    os.makedirs(smalldir, exist_ok=True)
    small = os.path.join(smalldir, name)
    removed = os.path.join(workdir, "removed.lst")
    # An item kept keeps the items it depends on (a converter its base table).
    for _ in range(8):
        with open(removed, "w") as f:
            f.write("\n".join(i for i in items if i not in kept) + "\n")
        proc = subprocess.run([tool("icupkg"), "-r", removed, full, small], capture_output=True, text=True)
        if proc.returncode == 0:
            break
        missing = re.findall(r"depends on missing item (\S+)", proc.stdout + proc.stderr)
        if not missing:
            sys.exit("icupkg: " + proc.stdout + proc.stderr)
        kept.extend(m for m in missing if m not in kept)
    else:
        sys.exit("icupkg: the kept items' dependencies did not settle")
    run(tool("genccode"), "-e", entry[:-4], "-a", "gcc", "-d", smalldir, small)
    source = small[:-4] + "_dat.S"
    out = os.path.join(workdir, os.path.basename(libicudata))
    run(cc, "-shared", "-nostdlib", "-Wl,-soname," + os.path.basename(libicudata), "-o", out, source)
    return out


def glibc_floor(paths):
    best = (2, 17)
    for path in paths:
        for m in re.finditer(r"GLIBC_(\d+)\.(\d+)", run("objdump", "-T", path)):
            best = max(best, (int(m.group(1)), int(m.group(2))))
    return best


def packages_of(paths):
    """Debian package names owning paths (real paths and their links)."""
    queries = set()
    for p in paths:
        queries.add(p)
        queries.add(os.path.realpath(p))
    found = set()
    proc = subprocess.run(["dpkg", "-S", *sorted(queries)], capture_output=True, text=True)
    for line in proc.stdout.splitlines():
        pkgs = line.split(": ", 1)[0]
        for pkg in pkgs.split(", "):
            found.add(pkg.split(":")[0])
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--viewer", required=True)
    ap.add_argument("--plugin", action="append", default=[])
    ap.add_argument("--font", action="append", default=[])
    ap.add_argument("--page", action="append", default=[])
    ap.add_argument("--licence", action="append", default=[], help="NAME=FILE")
    ap.add_argument("--cc", default="cc")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    out = os.path.abspath(args.out)
    stage = os.path.join(out, "stage")
    work = os.path.join(out, "work")
    for d in (stage, work):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)

    system = system_set()
    known = ldconfig()
    needed = {}
    stand_ins = {}
    queue = [args.viewer, *args.plugin]
    while queue:
        for soname in needed_names(queue.pop()):
            if soname in system or soname in needed or soname in stand_ins:
                continue
            if soname not in known:
                sys.exit(f"{soname} is not on this system")
            if soname in STAND_INS:
                stand_ins[soname] = known[soname]
            else:
                needed[soname] = known[soname]
                queue.append(known[soname])
    consumers = [args.viewer, *args.plugin, *needed.values()]
    for soname, real in stand_ins.items():
        needed[soname] = stand_in(soname, real, consumers, work, args.cc)
    files = {}  # path in the stage -> source
    files["bin/qmse-viewer"] = args.viewer
    for plugin in args.plugin:
        files["plugins/platforms/" + os.path.basename(plugin)] = plugin
    debian_sources = [*args.plugin]
    for soname, path in sorted(needed.items()):
        if soname not in stand_ins:
            debian_sources.append(path)
        if soname.startswith("libicudata."):
            path = trimmed_icu_data(path, work, args.cc)
        files["lib/" + soname] = path
    for font in args.font:
        files["fonts/" + os.path.basename(font)] = font
        debian_sources.append(font)
    for page in args.page:
        files["help/" + os.path.basename(page)] = page
    for pkg in sorted(packages_of(debian_sources)):
        copyright_file = f"/usr/share/doc/{pkg}/copyright"
        if os.path.exists(copyright_file):
            files[f"licences/{pkg}.copyright"] = copyright_file
    for item in args.licence:
        name, path = item.split("=", 1)
        files["licences/" + name] = path

    for rel, src in files.items():
        dst = os.path.join(stage, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        os.chmod(dst, 0o755 if rel.startswith("bin/") else 0o644)
    # Qt finds the carried platform plugin beside the viewer's qt.conf.
    with open(os.path.join(stage, "bin/qt.conf"), "w") as f:
        f.write("[Paths]\nPrefix=..\nPlugins=plugins\n")
    files["bin/qt.conf"] = None

    index_lines = []
    compressor = lzma.LZMACompressor(format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, filters=[
        {"id": lzma.FILTER_X86}, {"id": lzma.FILTER_LZMA2, "preset": 9 | lzma.PRESET_EXTREME}])
    payload = open(os.path.join(out, "payload.xz.part"), "wb")
    for rel in sorted(files):
        with open(os.path.join(stage, rel), "rb") as f:
            data = f.read()
        mode = 0o755 if rel.startswith("bin/qmse-viewer") else 0o644
        index_lines.append(f"{zlib.crc32(data):08x} {len(data)} {mode:o} {rel}\n")
        payload.write(compressor.compress(data))
    payload.write(compressor.flush())
    payload.close()
    os.replace(os.path.join(out, "payload.xz.part"), os.path.join(out, "payload.xz"))
    index = "".join(index_lines)
    with open(os.path.join(out, "index.txt"), "w") as f:
        f.write(index)

    elves = [os.path.join(stage, r) for r in files if r.startswith(("bin/qmse", "lib/", "plugins/"))]
    major, minor = glibc_floor(elves)
    key = hashlib.sha256(index.encode()).hexdigest()[:16]
    header = (f'#define QM_PAYLOAD_KEY "{key}"\n'
              f'#define QM_PAYLOAD_FILE "{os.path.join(out, "payload.xz")}"\n'
              f'#define QM_INDEX_FILE "{os.path.join(out, "index.txt")}"\n'
              f'#define QM_VIEWER "bin/qmse-viewer"\n'
              f"#define QM_GLIBC_MAJOR {major}\n#define QM_GLIBC_MINOR {minor}\n")
    with open(os.path.join(out, "payload_key.h"), "w") as f:
        f.write(header)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
