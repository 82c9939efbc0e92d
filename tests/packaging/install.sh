#!/usr/bin/env bash
# cmake --install into a prefix under DESTDIR: every file where the desktop
# expects it, and the installed game plays without --data, also after the
# whole install is moved elsewhere.
#   install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/droidmaze-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" > "$work/install.log"
root="$work/root$prefix"
fail() { echo "FAIL: $*"; exit 1; }
for file in bin/droidmaze share/droidmaze/gfx/play.pcx share/droidmaze/level/earth00.dat \
    share/droidmaze/level/earth99.dat share/droidmaze/level/edit_00.dat share/droidmaze/sounds \
    share/applications/org.droidmaze.Droidmaze.desktop share/metainfo/org.droidmaze.Droidmaze.metainfo.xml \
    share/icons/hicolor/96x96/apps/org.droidmaze.Droidmaze.png share/man/man6/droidmaze.6; do
    [ -e "$root/$file" ] || fail "$file is not installed"
done
[ -x "$root/bin/droidmaze" ] || fail "bin/droidmaze is not executable"
# Nothing lands outside DESTDIR.
[ ! -e "$prefix" ] || fail "the install wrote into $prefix itself"

# The installed game plays as the built one does on the build's data.
printf '1 -\n30 Right\n' > "$work/keys"
XDG_DATA_HOME="$work/user" "$build/droidmaze" --data "$build/data" --headless --no-title --play "$work/keys" \
    --dump-state "$work/expected" > /dev/null 2>&1 || fail "the built game does not play"
play() {
    local game=$1
    env -u XDG_DATA_DIRS XDG_DATA_HOME="$work/user" "$game" --headless --no-title --play "$work/keys" \
        --dump-state "$work/dump" > "$work/out" 2>&1 || fail "$game ended with $?: $(cat "$work/out")"
    cmp -s "$work/dump" "$work/expected" || fail "$game played another game than the built one"
}
play "$root/bin/droidmaze"
# The install moved as a whole still finds its data beside its bin/.
mv "$work/root$prefix" "$work/moved"
play "$work/moved/bin/droidmaze"
# Only the program left: the XDG data folders are searched.
mkdir -p "$work/alone" "$work/xdg"
mv "$work/moved/bin/droidmaze" "$work/alone/"
mv "$work/moved/share/droidmaze" "$work/xdg/"
env XDG_DATA_DIRS="$work/nothing:$work/xdg" XDG_DATA_HOME="$work/user" "$work/alone/droidmaze" --headless \
    --no-title --play "$work/keys" > "$work/out" 2>&1 || fail "XDG_DATA_DIRS was not searched: $(cat "$work/out")"
echo "install: ok"
