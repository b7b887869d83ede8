#!/usr/bin/env bash
# Installs the Debian packages the build, the application and the tests need; only what is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    qt6-multimedia-dev
    # picture formats the thumbnail chooser offers beyond the built-in ones (TIFF, SVG)
    qt6-image-formats-plugins libqt6svg6
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavfilter-dev
    libburn-dev libisofs-dev libdvdread-dev libdvdnav-dev libfontconfig-dev
    # programs the application starts, and the ones the tests read discs back with
    ffmpeg dvdauthor mjpegtools genisoimage lsdvd
    # fonts for menus and subtitles
    fonts-dejavu-core fonts-liberation fonts-noto-cjk
    # a real X screen for screenshots
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
