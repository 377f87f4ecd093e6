#!/usr/bin/env bash
# Installs every Debian package Tallowin needs to build, test, fuzz and
# benchmark. Safe to run again: when everything is already installed it does
# not touch apt at all.
set -euo pipefail

# The one list of packages the project needs, one per line.
PACKAGES=(
  build-essential     # make, libc headers and the basic toolchain
  cmake               # build system generator
  ninja-build         # the build tool the scripts use
  g++                 # the main compiler
  clang               # compiler of the sanitized and thread builds and the fuzz targets
  libclang-rt-14-dev  # libFuzzer and sanitizer runtimes for clang 14
  lld                 # the linker of the clang++ builds (quicker than ld.bfd)
  clang-format        # code formatting check
  libgtest-dev        # GoogleTest
  libgmock-dev        # GoogleMock
  libbenchmark-dev    # Google Benchmark
  libfmt-dev          # text formatting
  libicu-dev          # Unicode text handling (ICU uc and i18n)
  pkg-config          # locating libraries from CMake
  nettle-dev          # SHA-256 of workbook files, SHA-512 of sheet protection passwords
  libminizip-dev      # the zip packages of .xlsx and .ods files (zlib's minizip)
  libzip-dev          # a second zip library the tests build packages with
  libdeflate-dev      # fast deflate and inflate of the .xlsx parts
  libpugixml-dev      # the XML inside them
  libcairo2-dev       # painting printed pages and writing them as PDF
  libpango1.0-dev     # setting the Chinese text of printed pages (pangocairo)
  libcups2-dev        # sending printed pages to a printer (CUPS)
  fonts-arphic-uming  # a Song (Ming) face for 宋体, 华文中宋, 仿宋 and other serif fonts on paper
  fonts-wqy-microhei  # a Hei face for 黑体, 微软雅黑 and other sans fonts on paper
  poppler-utils       # pdftotext and pdfinfo, which the print tests read PDFs back with
  libreoffice-calc-nogui  # the interop test opens our workbooks in LibreOffice Calc, headless
  python3-uno         # Debian's python3 drives that LibreOffice through UNO
  libpulse-dev        # the voice keyboard's sounds through the system's sound server
  libsndfile1-dev     # reading the key sounds' wave files
  libespeak-ng-dev    # speaking students' names in Mandarin
  espeak-ng           # the build speaks the sixteen key sounds with it
  pulseaudio          # the sound tests start a server of their own with a null sink
)

# Installed without their recommended packages: Qt's recommendations (GTK 3,
# Vulkan drivers, translations, about 60 MB more) are for desktops and the
# window does not use them. qt6-base-dev brings Qt Widgets, Qt Test and the
# offscreen platform the window's tests run on.
LEAN_PACKAGES=(
  qt6-base-dev        # the desktop window (Qt 6 Widgets) and its tests (Qt Test)
)

is_installed() {
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" == "installed" ]]
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! is_installed "$pkg"; then
    missing+=("$pkg")
  fi
done
missing_lean=()
for pkg in "${LEAN_PACKAGES[@]}"; do
  if ! is_installed "$pkg"; then
    missing_lean+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 && ${#missing_lean[@]} -eq 0 ]]; then
  echo "install-deps: all $((${#PACKAGES[@]} + ${#LEAN_PACKAGES[@]})) packages already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]} ${missing_lean[*]}"

SUDO=()
if [[ "$(id -u)" -ne 0 ]]; then
  SUDO=(sudo)
fi

"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [[ ${#missing[@]} -ne 0 ]]; then
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
fi
if [[ ${#missing_lean[@]} -ne 0 ]]; then
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing_lean[@]}"
fi

# Check again so a package that apt silently skipped fails loudly here.
still_missing=()
for pkg in "${missing[@]}" "${missing_lean[@]}"; do
  if ! is_installed "$pkg"; then
    still_missing+=("$pkg")
  fi
done
if [[ ${#still_missing[@]} -ne 0 ]]; then
  echo "install-deps: still missing after apt-get: ${still_missing[*]}" >&2
  exit 1
fi
echo "install-deps: done"
