#!/usr/bin/env bash
# Builds the Debian package from a build folder into a scratch folder, checks that it depends on
# the packages the program needs at run time and recommends fonts for every guest's name, that the
# program is built hardened, and runs lintian on it: no errors, and none of its hardening notes.
# Usage: test_debian_package.sh BUILD_FOLDER
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

build=$(cd "${1:?usage: test_debian_package.sh BUILD_FOLDER}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
    || fail "cpack: $(cat "$scratch/cpack.log")"
debs=("$scratch"/vantora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single vantora_*.deb"
deb=${debs[0]}

# The libraries it links, and the SQLite driver Qt loads as a plugin (the xcb and offscreen
# platform plugins are part of libqt6gui6).
depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libsodium23 libqt6sql6-sqlite; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package: $depends"
done
# Fonts with Chinese, Tamil and Arabic letters, without which such names print as empty boxes.
recommends=$(dpkg-deb --field "$deb" Recommends)
for package in fonts-noto-core fonts-noto-cjk; do
    [[ ", $recommends," == *[\ ,]"$package"[\ ,]* ]] || fail "the package does not recommend $package: $recommends"
done
contents=$(dpkg-deb --contents "$deb")
grep -q ' \./usr/bin/vantora$' <<<"$contents" || fail "the package holds no usr/bin/vantora"

# The program as packaged: position-independent, its relocations read-only and bound at load
# (relro, bind now), and glibc's checked functions in place of the plain ones (fortify).
dpkg-deb --extract "$deb" "$scratch/root"
program="$scratch/root/usr/bin/vantora"
# (Read whole before grep looks, as grep -q stops reading at its first match.)
header=$(readelf --file-header --program-headers --dynamic --dyn-syms --wide "$program")
grep -Eq 'Type: +DYN' <<<"$header" || fail "the program is not position-independent"
grep -q GNU_RELRO <<<"$header" || fail "the program has no read-only relocations (relro)"
grep -Eq 'BIND_NOW|\(FLAGS_1\).*\bNOW\b' <<<"$header" || fail "the program's symbols are not bound at load (-z now)"
grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$header" \
    || fail "the program calls none of glibc's checked functions (_FORTIFY_SOURCE)"

lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$scratch/lintian.log")"
cat "$scratch/lintian.log"
! grep -E 'hardening-no-(bindnow|fortify-functions|relro|pie)' "$scratch/lintian.log" \
    || fail "lintian finds the program built without hardening"
echo "PASS: $(basename "$deb") depends on $depends; lintian reports no errors"
