#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs Quillory on Debian 12.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing (test tools too), check the formatting, build, run every test, then again
#                     under AddressSanitizer and UndefinedBehaviorSanitizer, then run each fuzzer
#                     for a minute, all side by side
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libx11-dev libgif-dev qtkeychain-qt6-dev libcurl4-openssl-dev libzip-dev
    fonts-liberation
    libqt6svg6 librsvg2-bin cmark-gfm
    qt6-l10n-tools qt6-translations-l10n
)
TEST_PACKAGES=(
    zlib1g-dev libbenchmark-dev libjpeg62-turbo-dev
    gnome-keyring dbus chromium firefox-esr webkit2gtk-driver xvfb
    python3-pyftpdlib python3-openssl curl
    desktop-file-utils appstream-util appstream lintian groff-base dpkg-dev file xvfb x11-utils libglib2.0-bin shared-mime-info
    openssh-server openssh-client clang clang-format
)

say() { printf '%s\n' "$*" >&2; }

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "Installing: ${missing[*]}"
    local runner=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            runner=(sudo)
        else
            say "These Debian packages are missing: ${missing[*]}"
            say "Install them as root (apt-get install ${missing[*]}) or install sudo, then run this again."
            exit 1
        fi
    fi
    if ! "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
        ! "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        say "Could not install: ${missing[*]}. Install them by hand (apt-get install ${missing[*]}) and run this again."
        exit 1
    fi
}

cores() { nproc 2>/dev/null || echo 2; }

build() { # folder, extra cmake options...
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
    cmake --build "$folder" --parallel "$(cores)"
}

# Every C++ file of the program, its tests, benchmarks and fuzzers, as the repository's .clang-format has it;
# and every source file says its licence in its first lines.
check_format() {
    say "Checking the formatting and the licence lines:"
    find . \( -path './build*' -o -path './.git' -o -name node_modules \) -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
    local unlicensed
    unlicensed=$(find . \( -path './build*' -o -path './.git' -o -name node_modules \) -prune -o \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.mjs' -o -name '*.py' -o -name '*.sh' -o -name '*.cmake' \
        -o -name CMakeLists.txt -o -path ./.ci/run \) -type f -print |
        while read -r file; do head -n 2 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$file"; done)
    if [ -n "$unlicensed" ]; then
        say "These files lack the line 'SPDX-License-Identifier: GPL-3.0-or-later' at their top:"
        say "$unlicensed"
        return 1
    fi
}

run_tests() { # folder
    ctest --test-dir "$1" --output-on-failure --no-tests=error --parallel "$(cores)" --timeout 600
}

case "${1:-}" in
run)
    install_missing "${BUILD_PACKAGES[@]}"
    build build -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        say "Quillory is built (build/quillory), but it needs a desktop session to show its window:"
        say "no display was found (DISPLAY and WAYLAND_DISPLAY are not set). Run this again from a desktop session."
        exit 1
    fi
    exec build/quillory
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # The browser tests run on Node.js 20 or later (Debian 12's own nodejs is 18, too old for them).
    if ! command -v npm >/dev/null 2>&1 ||
        [ "$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)" -lt 20 ]; then
        say "The browser tests need Node.js 20 or later with npm on PATH; install it and run this again."
        exit 1
    fi
    npm ci --prefix e2e --no-audit --no-fund --loglevel=error
    check_format
    build build -DQUILLORY_BUILD_TESTS=ON -DQUILLORY_BUILD_BENCH=ON
    run_tests build
    say "Again under AddressSanitizer and UndefinedBehaviorSanitizer:"
    build build-sanitize -DQUILLORY_SANITIZE=ON -DQUILLORY_BUILD_TESTS=ON -DQUILLORY_BUILD_BENCH=OFF
    run_tests build-sanitize
    # libFuzzer comes with Clang: the harnesses and the code they reach are built with it, apart.
    say "Fuzzing, each harness for a minute, side by side:"
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUILLORY_FUZZ=ON \
        -DQUILLORY_FUZZ_SECONDS=60 -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz --parallel "$(cores)" --target quillory_fuzzers
    ctest --test-dir build-fuzz --output-on-failure --no-tests=error --parallel "$(cores)" --timeout 600
    ;;
*)
    say "usage: $0 run | test"
    exit 2
    ;;
esac
