# Shared set-up of ./run and ./test: Debian packages, then a CMake configure and build
# into build/. Sourced, not run.

SUITE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build and the tests need: command to look for, package. DOSBox
# runs the user's real DOS programs (LIB, LINK); nasm assembles the tests' DOS programs.
suite_packages=(
  "cmake:cmake" "ninja:ninja-build" "g++:g++" "pkg-config:pkg-config"
  "clang++:clang" "xvfb-run:xvfb" "xdotool:xdotool" "xauth:xauth"
  "nasm:nasm" "dosbox:dosbox"
)
# Libraries, checked by their pkg-config name or a header.
suite_libs=(
  "pc:libpng:libpng-dev" "pc:sdl2:libsdl2-dev"
  "file:/usr/include/gtest/gtest.h:libgtest-dev"
  "file:/usr/include/benchmark/benchmark.h:libbenchmark-dev"
  "file:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-14-dev"
)

# What only ./test needs, checked by package (a `convert` on PATH may be a stand-in):
# ImageMagick makes real files for the loaders' tests; the peers of the benchmarks.
suite_test_packages=(imagemagick liballegro4-dev libpixman-1-dev libgif-dev libsdl2-image-dev)

suite_install_packages() {
  local missing=() entry cmd pkg kind what
  for entry in "${suite_packages[@]}"; do
    cmd=${entry%%:*}; pkg=${entry#*:}
    command -v "$cmd" >/dev/null 2>&1 || missing+=("$pkg")
  done
  for entry in "${suite_libs[@]}"; do
    kind=${entry%%:*}; what=${entry#*:}; pkg=${what##*:}; what=${what%:*}
    case $kind in
      pc) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$what" || missing+=("$pkg") ;;
      file) [ -e "$what" ] || missing+=("$pkg") ;;
    esac
  done
  for pkg in "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # Keep only unique names.
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null || { echo "apt-get update failed" >&2; return 1; }
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
      || { echo "apt-get install failed for: ${missing[*]}" >&2; return 1; }
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# Builds into build/, or into SUITE_BUILD_DIR configured with SUITE_CMAKE_OPTIONS (an array).
suite_build() {
  local dir="${SUITE_BUILD_DIR:-$SUITE_ROOT/build}"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${SUITE_CMAKE_OPTIONS[@]+"${SUITE_CMAKE_OPTIONS[@]}"} >/dev/null \
      || { echo "CMake configure failed" >&2; return 1; }
  fi
  cmake --build "$dir" "$@" || { echo "Build failed" >&2; return 1; }
}
