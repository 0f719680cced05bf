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

# Exports target with the options that follow it; expects one line on stdout that starts with
# "wrote target" and holds what: the character's height or its axes.
expect_export() {
  local target=$1 what=$2
  shift 2
  run_gestura --export-gltf "$target" "$@"
  [[ $status -eq 0 ]] || fail "$target $*: expected exit code 0, got $status ($err)"
  [[ $(printf '%s\n' "$out" | wc -l) -eq 1 && "$out" == "wrote $target"*"$what"* ]] || fail "$target $*: expected one line 'wrote $target ... $what ...', got '$out'"
  [[ -z "$err" ]] || fail "$target $*: expected nothing on stderr, got '$err'"
  validate "$target"
}
expect_export exported.gltf "1.8 m tall"
expect_export exported.glb "1.8 m tall"
# The options go before or after the file.
expect_export options.glb "2.5 m tall" --scale 2.5
run_gestura --scale 0.3 --export-gltf options.glb
[[ $status -eq 0 && "$out" == *"0.3 m tall"* ]] || fail "--scale before --export-gltf: expected 0.3 m tall, got '$out' '$err'"
expect_export options.glb "editor axes and units" --editor-axes
rm options.glb
# Side files get names that stand in the file as they are.
run_gestura --export-gltf "two words+.gltf"
[[ $status -eq 0 ]] || fail "two words+.gltf: expected exit code 0, got $status ($err)"
validate "two words+.gltf"
expected="./exported.bin ./exported.glb ./exported.gltf ./exported_shield.jpg ./exported_warrior.jpg "
expected+="./two words+.gltf ./two_words_.bin ./two_words__shield.jpg ./two_words__warrior.jpg "
[[ "$(written_files)" == "$expected" ]] || fail "expected the files $expected, got $(written_files)"

# Each failure: exit code 1, one line on stderr holding the expected text, and no file written.
check_failure() {
  local what=$1 expected=$2
  shift 2
  local before
  before=$(written_files)
  run_gestura "$@"
  [[ $status -eq 1 ]] || fail "$what: expected exit code 1, got $status"
  [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && "$err" == *"$expected"* ]] || fail "$what: expected one line on stderr with '$expected', got '$err'"
  [[ "$(written_files)" == "$before" ]] || fail "$what: expected no file written, got $(written_files)"
  echo "$what: $err"
}
usage="usage: gestura [--character FILE.gltf | FILE.glb] [--export-gltf FILE.gltf | FILE.glb [--scale METRES] [--editor-axes]]"
check_failure "unknown argument" "unknown arguments; $usage" --frobnicate
check_failure "no file name" "$usage" --export-gltf
check_failure "two file names" "$usage" --export-gltf a.gltf b.gltf
check_failure "scale without a number" "$usage" --export-gltf a.gltf --scale
check_failure "negative scale" "--scale takes a positive number of metres, not \"-1\"" --export-gltf a.gltf --scale -1
check_failure "scale not a number" "not \"tall\"; $usage" --export-gltf a.gltf --scale tall
check_failure "scale of no size" "not \"0\"" --export-gltf a.gltf --scale 0
check_failure "a scale beyond the file's numbers" "a standing height of 1e+300 m gives a scale beyond what the file can hold" --export-gltf a.glb --scale 1e300
check_failure "scale and editor axes" "exclude each other" --export-gltf a.gltf --scale 2 --editor-axes
check_failure "another extension" "not a .gltf or .glb file name: exported.obj" --export-gltf exported.obj
mkdir taken.gltf taken.glb
check_failure "target is a folder (gltf)" "cannot write taken.gltf: is a folder" --export-gltf taken.gltf
check_failure "target is a folder (glb)" "cannot write taken.glb: is a folder" --export-gltf taken.glb
check_failure "missing folder" "cannot write missing/exported.gltf: cannot make a temporary folder beside it: No such file or directory" --export-gltf missing/exported.gltf
mkdir sidetaken.bin
check_failure "a side file's name is a folder" "cannot write sidetaken.bin: is a folder" --export-gltf sidetaken.gltf
# A failed export leaves an earlier export whole.
cp exported.gltf kept.gltf
mv objects/warrior_head.3ds objects/head.moved
check_failure "missing model" "objects/warrior_head.3ds: does not exist" --export-gltf exported.gltf
cmp -s exported.gltf kept.gltf || fail "missing model: the earlier exported.gltf changed"
mv objects/head.moved objects/warrior_head.3ds

# A pose file that does not read as one is not exported.
cp gestura.ini kept.ini
printf ' 1\r\nattack1\r\nnot an angle\r\n' >gestura.ini
touch -d '1 hour ago' gestura.ini
check_failure "a misread pose file" "gestura.ini does not read as a pose file: line 3 \"not an angle\" is not an angle" --export-gltf misread.gltf
cp kept.ini gestura.ini
touch -d '1 hour ago' gestura.ini

# Angles far beyond any turn, up to the largest floats: every number of the file stays finite.
cp gestura.ini kept.ini
awk 'NR == 1 { print; next } /^ *-?[0-9.]+\r?$/ { n++; printf "%s\r\n", (n % 3 == 0 ? "-3.4e38" : n % 3 == 1 ? "3e38" : "3.4e38"); next } { print }' kept.ini >gestura.ini
expect_export huge.gltf "1.8 m tall"
expect_export huge.glb "1.8 m tall"
cp kept.ini gestura.ini
rm -f kept.ini kept.gltf huge*

# Another character, given on the command line, is exported with the same animations; one that
# cannot be posed is refused in one line.
cp "$here/../../fuzz/corpus/fuzz_character/box-root.glb" boxes.glb
expect_export boxes-anim.glb "1.8 m tall" --character boxes.glb
echo "not a character" >broken.gltf
check_failure "a character that cannot be posed" "broken.gltf is not read as glTF" --character broken.gltf --export-gltf nothing.glb
rm -f boxes.glb boxes-anim.glb broken.gltf

# Names up to the system's limit of 255 bytes: the temporary names are shortened, the side files'
# names too where they would pass it, the target's never.
long=$(printf 'a%.0s' $(seq 1 250))
expect_export "$long.gltf" "1.8 m tall"
[[ $(find . -maxdepth 1 -name "${long:0:240}*" | wc -l) -eq 4 ]] || fail "expected $long.gltf and its three side files, got $(written_files)"
expect_export "${long}b.glb" "1.8 m tall"
rm -f ./"${long:0:240}"*

leftovers=$(find . -name '*.tmp*' -o -name '*.partial*')
[[ -z "$leftovers" ]] || fail "temporary files left: $leftovers"

[[ $failures -eq 0 ]] && echo "all export checks passed"
exit $((failures > 0))
