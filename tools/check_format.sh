#!/usr/bin/env bash
# Fails when a file under src/ is not laid out as .clang-format says.
# Exits 77 (skipped) where clang-format is not installed.
#   tools/check_format.sh SOURCE_DIR
set -u
root=${1:-$(dirname "${BASH_SOURCE[0]}")/..}
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
    echo "clang-format is not installed: the layout of src/ is not checked"
    exit 77
fi
cd "$root" || exit 1
bad=0
while IFS= read -r -d '' file; do
    if ! "$format" --style=file --dry-run -Werror "$file" > /dev/null 2>&1; then
        echo "not formatted: $file (run: $format -i --style=file $file)"
        bad=1
    fi
done < <(find src -name '*.cpp' -print0 -o -name '*.h' -print0)
exit $bad
