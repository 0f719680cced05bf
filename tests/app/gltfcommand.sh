#!/usr/bin/env bash
# gestura --export-gltf in a run folder with the demo content and no display: the files it
# writes, its one line, the Khronos validator's verdict on them (installed with npm under the
# build folder; skipped where npm is absent), and the failures that must leave nothing behind.
#   gltfcommand.sh BIN_FOLDER NPM_FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/runfolder.sh"
bin=$(realpath -m "$1")
npm_folder=$(realpath -m "$2")
make_run_folder "$bin"
cd "$work"
unset DISPLAY
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Runs gestura with the arguments; sets out, err and status.
run_gestura() {
  out=$(./gestura "$@" 2>stderr.txt)
  status=$?
  err=$(cat stderr.txt)
  rm -f stderr.txt
}

# The files of the folder, without the program, the libraries and the demo content.
written_files() {
  find . -newer gestura.ini -type f ! -name gestura.ini | sort | tr '\n' ' '
}

validator=
if [[ -f "$npm_folder/node_modules/gltf-validator/package.json" ]]; then
  validator=$npm_folder
elif command -v npm >/dev/null && command -v node >/dev/null; then
  mkdir -p "$npm_folder"
  if npm install --prefix "$npm_folder" --no-audit --no-fund gltf-validator >"$npm_folder/install.log" 2>&1; then
    validator=$npm_folder
  else
    fail "npm could not install gltf-validator (see $npm_folder/install.log)"
  fi
else
  echo "skipping the Khronos glTF validator: npm is not installed"
fi
validate() {
  [[ -n "$validator" ]] || return 0
  local report
  if ! report=$(NODE_PATH="$validator/node_modules" node "$here/gltfvalidate.js" "$1"); then
    fail "the validator reports on $1: $report"
  else
    echo "validator: $1: $report"
  fi
}

# Files written from here on are newer than the demo content, which is dated back an hour.
find . -type f -exec touch -d '1 hour ago' {} +
for target in character.gltf character.glb; do
  run_gestura --export-gltf "$target"
  [[ $status -eq 0 ]] || fail "$target: expected exit code 0, got $status ($err)"
  [[ $(printf '%s\n' "$out" | wc -l) -eq 1 && "$out" == "wrote $target"* ]] || fail "$target: expected one line 'wrote $target ...', got '$out'"
  [[ -z "$err" ]] || fail "$target: expected nothing on stderr, got '$err'"
  validate "$target"
done
# Side files get names that stand in the file as they are.
run_gestura --export-gltf "two words+.gltf"
[[ $status -eq 0 ]] || fail "two words+.gltf: expected exit code 0, got $status ($err)"
validate "two words+.gltf"
expected="./character.bin ./character.glb ./character.gltf ./character_shield.jpg ./character_warrior.jpg "
expected+="./two words+.gltf ./two_words_.bin ./two_words__shield.jpg ./two_words__warrior.jpg "
[[ "$(written_files)" == "$expected" ]] || fail "expected the files $expected, got $(written_files)"

# Each failure: exit code 1, one line on stderr, and no file written.
check_failure() {
  local what=$1
  shift
  local before
  before=$(written_files)
  run_gestura "$@"
  [[ $status -eq 1 ]] || fail "$what: expected exit code 1, got $status"
  [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && -n "$err" ]] || fail "$what: expected one line on stderr, got '$err'"
  [[ "$(written_files)" == "$before" ]] || fail "$what: expected no file written, got $(written_files)"
  echo "$what: $err"
}
check_failure "unknown argument" --frobnicate
check_failure "no file name" --export-gltf
check_failure "two file names" --export-gltf a.gltf b.gltf
check_failure "another extension" --export-gltf character.obj
mkdir taken.gltf taken.glb
check_failure "target is a folder (gltf)" --export-gltf taken.gltf
check_failure "target is a folder (glb)" --export-gltf taken.glb
check_failure "missing folder" --export-gltf missing/character.gltf
# A failed export leaves an earlier export whole.
cp character.gltf kept.gltf
mv objects/warrior_head.3ds objects/head.moved
check_failure "unreadable model" --export-gltf character.gltf
cmp -s character.gltf kept.gltf || fail "unreadable model: the earlier character.gltf changed"
mv objects/head.moved objects/warrior_head.3ds
leftovers=$(find . -name '*.partial*')
[[ -z "$leftovers" ]] || fail "temporary files left: $leftovers"

[[ $failures -eq 0 ]] && echo "all export checks passed"
exit $((failures > 0))
