#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need; only what is missing.
set -euo pipefail
packages=(
  g++ binutils cmake ninja-build pkg-config
  libglfw3-dev libx11-dev libglew-dev libfreetype-dev rapidjson-dev libstb-dev libimgui-dev
  libsdl2-dev libsndfile1-dev googletest libgtest-dev libbenchmark-dev
  # Every program a test starts: the virtual X server (Xvfb, xvfb-run), a window manager for the
  # tests that run the game as a desktop frames it, a hand for the keys, clicks and sizes
  # (xdotool, over XTest), another program's window (xmessage), a mount namespace of a test's own
  # (unshare, util-linux), clang for the suite's build of a libFuzzer program, and nm (binutils)
  # for the layer test's look at the objects' symbols.
  xvfb xauth mesa-utils libgl1-mesa-dri libxtst6
  openbox xdotool x11-utils util-linux
  clang libclang-rt-14-dev
  fonts-bebas-neue fonts-dejavu-core
  # The live-heap profile of scripts/measure-memory.sh.
  heaptrack
  # Benchmark-only peers (bench_PeerBench), never linked into the game.
  libbox2d-dev libboost-graph-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
