#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and the decimal-comma
# locale (de_DE.UTF-8) that the tests read numbers under; does nothing when all are present.
# --fuzz adds clang with its fuzzer and sanitizer runtime.
set -euo pipefail

packages=(cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-serialport-dev qt6-svg-dev liblzo2-dev
          libmspack-dev libgtest-dev libgmock-dev libbenchmark-dev locales console-data unifont
          fonts-liberation poppler-utils)
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
fi
test_locale="de_DE.UTF-8"

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# locale -a names it "de_DE.utf8".
if ! locale -a 2>/dev/null | grep -qix "de_DE\.utf-\?8"; then
    echo "Generating the locale $test_locale"
    "${sudo[@]}" sh -c "touch /etc/locale.gen &&
                        sed -i 's/^# *\($test_locale UTF-8\)\$/\1/' /etc/locale.gen &&
                        { grep -qx '$test_locale UTF-8' /etc/locale.gen ||
                          echo '$test_locale UTF-8' >> /etc/locale.gen; }"
    "${sudo[@]}" locale-gen
fi
