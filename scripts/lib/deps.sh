# Shared by scripts/play, scripts/test, scripts/prove-levels and scripts/package: makes sure the Debian
# packages the build, scripts/test's content check (Python 3) and the package
# (dpkg-shlibdeps; groff for the manual page check) need are present. As root
# it installs what is missing; otherwise it prints the one apt-get line to run
# and stops.
IRONSHIFT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libimgui-dev fonts-dejavu-core libstb-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  python3
  dpkg-dev groff-base
)

ironshift_missing_packages() {
  local p
  for p in "${IRONSHIFT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

ironshift_install_deps() {
  local missing
  missing=$(ironshift_missing_packages | tr '\n' ' ')
  missing=${missing% }
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "ironshift: installing Debian packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || { echo "ironshift: apt-get update failed" >&2; return 1; }
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null \
      || { echo "ironshift: apt-get install failed" >&2; return 1; }
  else
    echo "ironshift: missing Debian packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}
