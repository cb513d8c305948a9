#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a private, unlocked keyring: a fresh HOME, its own session bus and a
# gnome-keyring-daemon (Secret Service only) that dies with that bus. The user's own keyring, settings
# and bus are never seen. The command learns of the keyring through QUILLORY_PRIVATE_KEYRING.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$0: $tool is missing (Debian packages: dbus gnome-keyring)" >&2
        exit 1
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/quillory-keyring.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 130' INT TERM
mkdir -m 700 "$root/home" "$root/runtime"

# A display would let a keyring prompt appear; there must be none to wait on.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export HOME="$root/home"
export XDG_RUNTIME_DIR="$root/runtime"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export QUILLORY_PRIVATE_KEYRING=1
export PASS=quillory-test-keyring

status=0
dbus-run-session -- sh -c '
    printf %s "$PASS" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    unset PASS
    exec "$@"' sh "$@" || status=$?
exit "$status"
