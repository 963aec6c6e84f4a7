#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; only what is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git curl time
  libcurl4-openssl-dev nlohmann-json3-dev libpng-dev libsqlite3-dev
  libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev libzip-dev zip
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg libsndfile1-dev
  libbullet-dev
  libcairo2-dev libharfbuzz-dev libfreetype-dev fonts-thai-tlwg
  libgtest-dev libgmock-dev libbenchmark-dev imagemagick
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
