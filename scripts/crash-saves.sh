#!/usr/bin/env bash
# Kills the programs with SIGKILL at random moments while they save into their usual folders and
# checks after each kill that every file they save is whole: the one from before the save or the
# one it writes. The main program's saves (linking, area edits, settings) and the editor's Apply
# run over and over in small helpers built from the programs' code, the simulator is the program
# itself, fed with requests that change its state: after each kill its state file and journals
# must hold every change it had answered. A temporary file that a kill left is removed by
# the next start of the program that owns the folder; after a last start of each none is left.
# Everything runs below a temporary HOME.
# Not part of the tests. KILLS sets the number of kills (1000), BUILD_DIR the build (build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
kills=${KILLS:-1000}
cmake --build "$build" -j4 --target crash_mainsaves crash_editorsaves velto_sim velto_translations >/dev/null
helpers=$build/tests
simulator=$build/bin/VeltoMOC.exe

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false'
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_DATA_HOME/veltozem2
network=$XDG_DATA_HOME/veltoncb
reference=$work/reference
mkdir -p "$reference" "$network"

faults=0
declare -A leftovers=()
remaining=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

# Kills the process after a random time below $1 ms and waits for the end of every child.
killAtRandom() {
  local limit=$1 pid=$2 ms=$((RANDOM * 32768 + RANDOM))
  ms=$((ms % limit))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Prints the temporary files of the given files that lie beside them; the next start of their
# program removes them.
temporaryFiles() {
  local folder=$1 entry name base
  shift
  for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=${entry##*/}
    for base in "$@"; do
      [[ $name == "$base".saving-* ]] && echo "$entry"
    done
  done
}

# A temporary file that a kill left beside the files is counted once; anything else that is none
# of the given files is a fault.
sweep() {
  local folder=$1 entry name
  shift
  for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=${entry##*/}
    case " $* " in *" $name "*) continue ;; esac
    local base
    for base in "$@"; do
      if [[ $name == "$base".saving-* ]]; then
        leftovers[$entry]=1
        continue 2
      fi
    done
    fault "unexpected $entry"
  done
}

# After a start that was not killed no temporary file may be left.
checkNoneLeft() {
  local entry
  while read -r entry; do
    fault "left after the next start: $entry"
    remaining=$((remaining + 1))
  done < <(temporaryFiles "$@")
}

oneOf() {
  local file=$1
  shift
  local candidate
  for candidate in "$@"; do
    cmp -s "$file" "$candidate" && return 0
  done
  return 1
}

checkSettings() {
  local name
  for name in gen.cnf gui.cnf ncb.cnf; do
    oneOf "$settings/$name" "$reference/A/$name" "$reference/B/$name" || fault "$settings/$name is cut or missing"
  done
  [[ $(<"$settings/all.cnf") =~ ^\{[[:space:]]*\"timestamp\":\ \"[0-9]+\"[[:space:]]*\}$ ]] ||
    fault "$settings/all.cnf is cut or missing"
  sweep "$settings" all.cnf gen.cnf gui.cnf ncb.cnf
}

# The simulator's files beside config.net.
simulatorFiles=(veltomoc-state.json veltomoc-state.json.journal veltomoc-state.json.journal-folding)

checkNetwork() {
  oneOf "$network/config.net" "$reference/A.net" "$reference/B.net" || fault "$network/config.net is cut or missing"
  sweep "$network" config.net "${simulatorFiles[@]}"
}

# A radio network of many controllers: the simulator's state takes a while to write.
siteNetwork() {
  local devices=() id
  for ((id = 1; id <= siteSize; ++id)); do
    devices+=("{\"submaster_id\": $id}")
  done
  local IFS=,
  printf '{"net": [{"name": "COM3", "type": "lrr", "master_id": 5, "ncbs": [%s]}]}\n' "${devices[*]}"
}

# Requests that change the state of every simulated controller in turn, each of which saves it:
# the first group's watts grow from one pass over the controllers to the next, and from one round
# to the next.
changeRequests() {
  local n=0 round=$1 pass
  while pass=$((n / siteSize)) && ((pass < 200)) &&
    printf '{"cmd":"setPC","ch":%d,"id":"r%d","data":{"grNo":1,"watt":%d}}\002\n' \
      $((n % siteSize)) $n $((1000 + round % 300 * 200 + pass)); do
    n=$((n + 1))
  done 2>/dev/null
}

# Every change that the simulator answered is in its state file or its journals (a journal's last
# record may be cut: it was never answered).
checkAnswered() {
  python3 - "$network" "$work/simulator.out" "$siteSize" <<'PYTHON' || fault "an answered change is lost"
import json, os, sys
folder, output, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
ncbs = {}
generation = 0
state = os.path.join(folder, "veltomoc-state.json")
if os.path.exists(state):
    with open(state, "rb") as f:
        document = json.load(f)
    ncbs.update(document.get("ncbs", {}))
    generation = document.get("generation", 0)
for journal in ("veltomoc-state.json.journal-folding", "veltomoc-state.json.journal"):
    path = os.path.join(folder, journal)
    if os.path.exists(path):
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        for line in lines[:-1]:
            record = json.loads(line)
            # Older than the state file: a kill came between a whole save and the journals' removal.
            if record.get("generation", 0) >= generation:
                ncbs.update(record["ncbs"])
with open(output, "rb") as f:
    frames = f.read().split(b"\0")[:-1]
answered = {}
for frame in frames:
    reply = json.loads(frame)
    if reply.get("result") is True and str(reply.get("id", "")).startswith("r"):
        n = int(reply["id"][1:])
        answered[n % size] = max(answered.get(n % size, -1), n)
lost = 0
for channel, n in answered.items():
    entry = ncbs.get("5.%d" % (channel + 1), {})
    watt = (entry.get("groups") or [{}])[0].get("watt", 100)
    if watt < 1000 + int(os.environ["ROUND"]) % 300 * 200 + min(n // size, 199):
        lost += 1
sys.exit(1 if lost else 0)
PYTHON
}

# The simulator moves a state file that it cannot read aside and says so (checked at the end);
# it writes a network file only where none was.
checkSimulator() {
  local written=$1
  if [ -n "$written" ] && [ -e "$network/config.net" ] && ! cmp -s "$network/config.net" "$reference/built-in.net"; then
    fault "$network/config.net is cut"
  elif [ -z "$written" ] && ! cmp -s "$network/config.net" "$reference/site.net"; then
    fault "$network/config.net was changed"
  fi
  [ -n "$written" ] || checkAnswered
  sweep "$network" config.net "${simulatorFiles[@]}"
}

echo "Preparing in $work"
siteSize=200
siteNetwork >"$reference/site.net"
"$simulator" </dev/null >/dev/null 2>&1
cp "$network/config.net" "$reference/built-in.net"
"$helpers/crash_mainsaves" --prepare "$reference"
"$helpers/crash_editorsaves" --prepare "$reference" >/dev/null 2>&1

mainKills=$((kills * 4 / 10))
editorKills=$((kills * 3 / 10))
simulatorKills=$((kills - mainKills - editorKills))

for ((round = 0; round < mainKills; ++round)); do
  "$helpers/crash_mainsaves" "$reference" &
  killAtRandom 600 $!
  checkSettings
done 2>/dev/null
echo "main program: $mainKills kills while saving ncb.cnf, gui.cnf, gen.cnf and all.cnf"

for ((round = 0; round < editorKills; ++round)); do
  "$helpers/crash_editorsaves" 2>/dev/null &
  killAtRandom 600 $!
  checkNetwork
done 2>/dev/null
echo "network editor: $editorKills kills while applying changes to config.net"

for ((round = 0; round < simulatorKills; ++round)); do
  # Now and then the simulator starts without a network file and writes its own.
  written=
  if ((round % 5 == 0)); then
    rm -f "$network/config.net"
    written=yes
  else
    cp "$reference/site.net" "$network/config.net"
  fi
  # The watts wrap every 300 rounds: older, larger ones would hide a lost change.
  if ((round > 0 && round % 300 == 0)); then
    (cd "$network" && rm -f "${simulatorFiles[@]}")
  fi
  # $! is the simulator, the last of the pipeline.
  changeRequests "$round" | "$simulator" >"$work/simulator.out" 2>>"$work/simulator.err" &
  killAtRandom 600 $!
  ROUND=$round checkSimulator "$written"
done 2>/dev/null
# A start of each program that is not killed; the helpers start as the programs do.
"$simulator" </dev/null >/dev/null 2>>"$work/simulator.err"
"$helpers/crash_mainsaves" --start
checkNoneLeft "$settings" all.cnf gen.cnf gui.cnf ncb.cnf
"$helpers/crash_editorsaves" --start >/dev/null 2>&1
checkNoneLeft "$network" config.net "${simulatorFiles[@]}"
for aside in "$network"/veltomoc-state.json*.unreadable-*; do
  [ -e "$aside" ] && fault "a state file was cut: $aside"
done
if grep -q unreadable "$work/simulator.err"; then
  fault "the simulator could not read what it saved: $(grep -m1 unreadable "$work/simulator.err")"
fi
echo "simulator: $simulatorKills kills while saving its state (and, after every fifth start, config.net)," \
  "each answered change found again"

echo "crash-saves: $kills kills, $faults faults, ${#leftovers[@]} temporary files seen after the kills," \
  "$remaining left after the next start"
[ "$faults" -eq 0 ]
