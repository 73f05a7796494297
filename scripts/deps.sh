# Installs the Debian packages the build and tests need, only when one is missing.
qm_packages=(build-essential cmake ninja-build pkg-config libgtest-dev googletest
             qt6-base-dev qt6-webengine-dev fonts-liberation2 bzip2 xdg-utils
             libemf-dev poppler-utils unrtf python3 libclang-rt-14-dev libicu-dev
             # Latin, Greek, Cyrillic and Hebrew letters for the screen and report tests.
             fonts-dejavu-core
             # The Debian package and the desktop files: made, checked with their
             # standard tools, and their manual pages formatted.
             dpkg-dev file lintian desktop-file-utils appstream shared-mime-info man-db
             # GLib's file-type lookup (gio), which the file managers use, to check
             # the association against.
             libglib2.0-bin
             # Chinese letters: Noto's, whose tall line the grid tests set in a
             # row, and Droid's, whose glyphs a PDF reader maps back to the
             # letters (the reports' Chinese font).
             fonts-noto-cjk fonts-droid-fallback
             # Devanagari letters from a font of their own (the punctuation
             # beside them stays in the row's font).
             fonts-lohit-deva
             # An X server for the run of the viewer ended by signals (its
             # browser needs a display).
             xvfb
             # The self-viewing stub: xz linked in, ICU's data cut down.
             liblzma-dev icu-devtools)

qm_install_deps() {
  local missing=()
  local p
  for p in "${qm_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # Through env, because sudo drops the caller's environment.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
}

qm_jobs() { nproc 2>/dev/null || echo 2; }
