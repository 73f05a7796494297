# The Debian packages each of the scripts needs, installed only when one is
# missing, without the packages they merely recommend. Sourced by run.sh,
# test.sh and package.sh; the README lists the same packages.

# Building and running the viewer, the self-viewing stub and dislink.
qm_run_packages=(build-essential cmake ninja-build pkg-config
                 qt6-base-dev
                 # The Internet tab's browser (without it the tab says it has none).
                 qt6-webengine-dev
                 # Unicode case mapping and normalisation, and the code page converters.
                 libicu-dev
                 # Reports saved as EMF (linked in: the programs do not need it to run).
                 libemf-dev
                 # The self-viewing stub: xz linked into its launcher, ICU's data
                 # cut down, the payload packed by a Python script.
                 liblzma-dev icu-devtools python3
                 # The fonts the reports and the stub are laid out in, and the
                 # windows' sans-serif face (with Liberation alone, fontconfig's
                 # sans-serif is Liberation Mono).
                 fonts-liberation2 fonts-dejavu-core
                 # Help and "View file after saved" open other programs through
                 # it; GEDCOM's file type is the system's own.
                 xdg-utils shared-mime-info)

# The tests and checks, on top of those.
qm_test_packages=(libgtest-dev googletest
                  # The report tests read the saved PDF and RTF files back.
                  poppler-utils unrtf
                  # The fuzz harnesses: clang with libFuzzer.
                  clang libclang-rt-14-dev
                  # Latin, Greek, Cyrillic and Hebrew letters for the screen and
                  # report tests; Chinese letters: Noto's, whose tall line the grid
                  # tests set in a row, and Droid's, whose glyphs a PDF reader maps
                  # back to the letters (the reports' Chinese font); Devanagari
                  # letters from a font of their own.
                  fonts-noto-cjk fonts-droid-fallback fonts-lohit-deva
                  # An X server for the run of the viewer ended by signals (its
                  # browser needs a display).
                  xvfb
                  # GLib's file-type lookup (gio), which the file managers use, and
                  # xdg-mime's (through File::MimeInfo, as a desktop has it), to
                  # check the association against.
                  libglib2.0-bin libfile-mimeinfo-perl
                  # The desktop files and the manual checked with their standard tools.
                  desktop-file-utils appstream libxml2-utils man-db
                  # The Debian package made and checked as scripts/package.sh makes it.
                  dpkg-dev file lintian)

# Making the Debian package, on top of the run packages.
qm_package_packages=(dpkg-dev file
                     # The manual pages, compressed and checked.
                     man-db
                     # The package and its desktop files checked with their standard tools.
                     lintian desktop-file-utils appstream)

# Installs those of the given packages that are missing. A package manager
# already at work (unattended upgrades, PackageKit at a desktop's first boot)
# is waited for, as apt itself waits, rather than failing at once.
qm_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # apt says "Waiting for cache lock ... held by process N" while it waits.
  local wait=(-o DPkg::Lock::Timeout=1800)
  echo "(Should another program be installing packages, this waits for it, up to 30 minutes.)"
  # Through env, because sudo drops the caller's environment.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y --no-install-recommends "${missing[@]}"
}

qm_install_run_deps() { qm_install "${qm_run_packages[@]}"; }
qm_install_test_deps() { qm_install "${qm_run_packages[@]}" "${qm_test_packages[@]}"; }
qm_install_package_deps() { qm_install "${qm_run_packages[@]}" "${qm_package_packages[@]}"; }

qm_jobs() { nproc 2>/dev/null || echo 2; }
