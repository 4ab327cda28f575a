#!/usr/bin/env bash
# Every file the headless game reads, replaced in turn on a copy of the
# assets by what may stand where a file belongs: each must end the run
# within a moment, with a failing exit status and an error that names the
# file; never a signal, never a hang. Prints the table of what each gave.
# (Sound files are read only where sound is heard, in the window; the
# platform tests feed the same kinds to the sound mix.)
#   tests/file_kinds.sh SUGARPLUM SOURCE_ASSETS BUILD_ASSETS WORK [art|no-art]
# (no-art: a build without a renderer, which decodes no art)
set -u
sugarplum=$1 source_assets=$2 build_assets=$3 work=$4 art=${5:-art}

rm -rf "$work"
mkdir -p "$work"
copy=$work/assets
cp -r "$source_assets" "$copy"
cp -r "$build_assets"/sprites.json "$build_assets"/sounds.json "$build_assets"/art "$build_assets"/sounds "$copy"/
script=$work/scene08.play
printf 'start 8\nexpect scene 8\n' >"$script"

# Far beyond the largest any reader allows, and sparse, so cheap to make.
oversized=$((64 << 20))
kinds=("symlink loop" "FIFO" "directory" "device" "empty" "oversized")

make_kind() {  # KIND PATH
  case $1 in
    "symlink loop") ln -s "$(basename "$2")" "$2" ;;
    FIFO) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    device) ln -s /dev/zero "$2" ;;
    empty) : >"$2" ;;
    oversized) truncate -s $oversized "$2" ;;
  esac
}

# What the game is asked to do with each file: play the script (which loads
# every data file and scene 8), or draw scene 8 (which decodes its art).
play=(--headless --assets "$copy" --play "$script")
shot=(--headless --assets "$copy" --screenshot "$work/shot.png" --scene 8 --after 0)
files=(scenes/catalogue.json scenes/library.json scenes/scene08.json particles.json config.json
       sprites.json sounds.json)
[ "$art" = art ] && files+=(art/bg-kitchen.png)
files+=(scenes "the script")

failures=0
table=$(printf '%-22s' file; printf ' | %-12s' "${kinds[@]}"; echo)
details=""
for file in "${files[@]}"; do
  if [ "$file" = "the script" ]; then target=$script; else target=$copy/$file; fi
  args=("${play[@]}")
  [[ $file == *.png ]] && args=("${shot[@]}")
  row=$(printf '%-22s' "$file")
  for kind in "${kinds[@]}"; do
    mv "$target" "$target.kept"
    make_kind "$kind" "$target"
    # The outer limit only catches a hang; a healthy refusal is immediate.
    # (Taken this way, the shell's own note of a killed run stays out.)
    rc=$( { timeout -s KILL 10 "$sugarplum" "${args[@]}" >"$work/out" 2>"$work/err"; echo $?; } 2>/dev/null)
    rm -rf "$target"
    mv "$target.kept" "$target"
    name=$(basename "$target")
    said=$(grep -a -m1 -F "$name" "$work/err" | tr -d '\0')
    if [ $rc -eq 137 ]; then cell="HANG"
    elif [ $rc -gt 128 ]; then cell="SIGNAL $((rc - 128))"
    elif [ $rc -eq 0 ]; then cell="PASSED"
    elif [ -z "$said" ]; then cell="UNNAMED"
    # Read whole, it would have failed too, but only after the reading.
    elif [ "$kind" = oversized ] && [ "$file" != scenes ] && [[ $said != *"too large"* ]]; then cell="READ WHOLE"
    else cell="exit $rc"
    fi
    case $cell in exit*) ;; *) failures=$((failures + 1)) ;; esac
    row+=$(printf ' | %-12s' "$cell")
    details+="$file, $kind: ${said:-$(head -c 300 "$work/err" | tr -d '\0')}"$'\n'
  done
  table+=$'\n'"$row"
done

echo "$table"
echo
echo "${details//$work\//}"
if [ $failures -gt 0 ]; then
  echo "$failures case(s) did not end in a named refusal"
  exit 1
fi
