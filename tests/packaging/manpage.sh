#!/usr/bin/env bash
# The man page names every option --help lists, and formats without warnings.
#   manpage.sh GAME MANPAGE
set -euo pipefail
game=$1
page=$2
status=0
for option in $("$game" --help | grep -o -- '--[a-z-]*' | sort -u); do
    escaped=${option//-/\\-}
    if ! grep -qF -- "$escaped" "$page"; then
        echo "FAIL: $option is not in $page"
        status=1
    fi
done
if command -v man > /dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null || true)
    if [ -n "$warnings" ]; then
        echo "FAIL: $warnings"
        status=1
    fi
fi
exit $status
