#!/usr/bin/env bash
# The game as a player gets it: installed into a prefix, or packed as a .deb and unpacked
# into an empty root, then started headless with no --content, so it must find its
# content from where its binary is.
#
#   install_test.sh prefix BUILD_DIR   cmake --install into a temporary prefix
#   install_test.sh deb BUILD_DIR      cpack's .deb: file list, fields, dpkg -x and run
#
# Exit 0 when every check passes, 77 (skipped) for `deb` when dpkg-deb is missing.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A scene only the installed content has: a run that starts it proves which content folder
# the binary found (the source tree, the other place it looks, has no such scene).
probe_scene() {
  mkdir -p "$1/scenes"
  printf '%s\n' '{"objects":[{"name":"InstallProbe","components":[{"type":"Camera"}]}]}' >"$1/scenes/install-probe.json"
}

# Runs an installed binary headless as a player with an empty home would.
run_game() {
  local bin=$1
  shift
  env HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$bin" --headless --frames 60 "$@"
}

# The installed layout under a prefix ("" for cmake --install, "usr" inside a .deb).
check_layout() {
  local root=$1
  [ -x "$root/bin/ironshift" ] || fail "no executable $root/bin/ironshift"
  [ -f "$root/share/ironshift/scenes/gameplay.json" ] || fail "no content in $root/share/ironshift"
  [ -f "$root/share/ironshift/animators/robot.json" ] || fail "no animators in $root/share/ironshift"
  for n in $(seq -w 1 40); do
    [ -f "$root/share/ironshift/templates/level$n.json" ] || fail "no level template $root/share/ironshift/templates/level$n.json"
  done
  local desktop="$root/share/applications/ironshift.desktop"
  if [ -f "$desktop" ]; then
    for line in "Type=Application" "Name=Ironshift" "Exec=ironshift" "Icon=ironshift" "Categories=Game;ActionGame;"; do
      grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line"
    done
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
    fi
  else
    fail "no desktop entry $desktop"
  fi
  for size in 48 128 256; do
    local png="$root/share/icons/hicolor/${size}x${size}/apps/ironshift.png"
    if [ -f "$png" ]; then
      # The PNG header: signature, then IHDR width and height (big-endian).
      local dims
      dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not-a-png")' "$png")
      [ "$dims" = "$size $size" ] || fail "$png is $dims, not ${size}x${size}"
    else
      fail "no icon $png"
    fi
  done
  local man="$root/share/man/man6/ironshift.6"
  if [ -f "$man" ]; then
    local warnings
    warnings=$(groff -man -ww -z "$man" 2>&1 || true)
    [ -z "$warnings" ] || fail "groff warns about $man: $warnings"
    # Every option --help lists is in the manual page.
    local text option
    text=$(groff -man -Tascii -P-cbou "$man" 2>/dev/null)
    for option in $(run_game "$root/bin/ironshift" --help | grep -oE '^  --[a-z-]+' | tr -d ' '); do
      grep -qF -- "$option" <<<"$text" || fail "the manual page does not describe $option"
    done
  else
    fail "no manual page $man"
  fi
}

# Starts the installed game: the splash for 60 frames, then the probe scene.
check_runs() {
  local root=$1
  probe_scene "$root/share/ironshift"
  local before after
  before=$(find "$root" | sort)
  run_game "$root/bin/ironshift" >"$work/run.log" 2>&1 || fail "the installed game exits $? with no --content: $(cat "$work/run.log")"
  run_game "$root/bin/ironshift" --scene install-probe >"$work/probe.log" 2>&1 ||
    fail "the installed game did not start a scene of its installed content: $(cat "$work/probe.log")"
  # A level is read from its installed template file when it is played.
  run_game "$root/bin/ironshift" --scene gameplay --level 40 >"$work/level.log" 2>&1 ||
    fail "the installed game did not play level 40: $(cat "$work/level.log")"
  if grep -qE "\[(content|levelmanager)\]" "$work/level.log"; then fail "level 40 of the installed game: $(grep -E "\[(content|levelmanager)\]" "$work/level.log" | head -2)"; fi
  after=$(find "$root" | sort)
  [ "$before" = "$after" ] || fail "running the game wrote into the install tree: $(diff <(echo "$before") <(echo "$after") | head -5)"
  [ -f "$work/xdg/ironshift/progress.db" ] || fail "no saved progress in \$XDG_DATA_HOME/ironshift"
}

case "$mode" in
  prefix)
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
    check_layout "$prefix"
    check_runs "$prefix"
    # Removing every installed file (as an uninstall does) leaves the player's data where it was.
    grep -E "^-- (Installing|Up-to-date): " "$work/install.log" | sed -E 's/^-- (Installing|Up-to-date): //' | while read -r f; do
      [ -d "$f" ] || rm -f "$f"
    done
    [ -f "$work/xdg/ironshift/progress.db" ] || fail "removing the installed files took the player's data with it"
    [ ! -e "$prefix/bin/ironshift" ] || fail "the installed binary is still there after removing the installed files"
    ;;
  deb)
    if ! command -v dpkg-deb >/dev/null; then
      echo "SKIPPED: dpkg-deb is missing (Debian's dpkg package); the .deb cannot be checked here"
      exit 77
    fi
    (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/pkg/ironshift_*.deb)
    files=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for f in ./usr/bin/ironshift ./usr/share/ironshift/scenes/gameplay.json ./usr/share/ironshift/templates/level01.json \
      ./usr/share/ironshift/templates/level40.json ./usr/share/ironshift/promotion.json \
      ./usr/share/applications/ironshift.desktop ./usr/share/man/man6/ironshift.6 \
      ./usr/share/icons/hicolor/48x48/apps/ironshift.png ./usr/share/icons/hicolor/128x128/apps/ironshift.png \
      ./usr/share/icons/hicolor/256x256/apps/ironshift.png; do
      grep -qxF "$f" <<<"$files" || fail "the .deb does not hold $f"
    done
    if grep -vE '^\./usr/' <<<"$files" | grep -vqxF './'; then fail "the .deb puts files outside /usr: $(grep -vE '^\./usr/' <<<"$files" | head -3)"; fi
    [ "$(dpkg-deb -f "$deb" Package)" = ironshift ] || fail "the package is not named ironshift"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 'libbullet[0-9.]*' libsqlite3-0 fonts-dejavu-core libgl1-mesa-dri libc6; do
      grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "the .deb does not depend on $lib (Depends: $depends)"
    done
    dpkg -x "$deb" "$work/root"
    check_layout "$work/root/usr"
    check_runs "$work/root/usr"
    ;;
  *)
    echo "usage: install_test.sh prefix|deb BUILD_DIR" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "ok: $mode"
