#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $DISCWRIGHT_BUILD_DIR). CMAKE_BUILD_TYPE chooses
# the build type (RelWithDebInfo), DISCWRIGHT_CMAKE_OPTIONS adds options to the configuration
# (for example "-DDISCWRIGHT_SANITIZE=ON").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DISCWRIGHT_BUILD_DIR:-$top/build}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
read -r -a options <<< "${DISCWRIGHT_CMAKE_OPTIONS:-}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
    "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
