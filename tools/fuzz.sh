#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs
# each from its seed corpus in fuzz/corpus/NAME, a few at a time.
#
#   tools/fuzz.sh [--seconds N | --runs N] [--jobs N] [--build DIR] [--built] [TARGET...]
#
# --seconds N  each target runs N seconds (default 5);
# --runs N     each target runs N executions instead;
# --jobs N     targets run side by side (default 4);
# --build DIR  the build directory (default build/fuzz);
# --built      DIR is a tree configured with VRD_FUZZ=ON and built
#              already (its ctest runs the targets so): nothing is built.
# The corpus in the repository is only read: new inputs go to
# BUILD/corpus/NAME, findings to BUILD/findings/NAME. Ends with
# one line per target (its executions) and "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=5 runs="" jobs=4 build=$root/build/fuzz built=0 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --built) built=1; shift ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
# The slowest first, so that a long run keeps every job busy.
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_open_and_keys fuzz_vrdtool fuzz_language fuzz_data_file
  fuzz_help_file fuzz_config_file fuzz_state_file fuzz_system_header fuzz_key_decoder fuzz_key_script)

if [ $built = 0 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVRD_FUZZ=ON -DVRD_TESTS=OFF -DVRD_BENCH=OFF -DVRD_WERROR=ON >/dev/null
  cmake --build "$build" -j "${VRD_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
fi

run_one() {
  local name=$1 corpus=$build/corpus/$1 findings=$build/findings/$1 log=$build/logs/$1.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  # Texts of at most a few kilobytes find the readers' limits; the data
  # files need their full size of 32,818 bytes and a few more; the
  # program's run takes a data file and at most 256 keys. What the program
  # and the tool print is dropped (libFuzzer and the sanitizers report on a
  # copy of stderr).
  local options=(-max_len=40000)
  case $name in
    fuzz_open_and_keys) options=(-max_len=33074 -close_fd_mask=3) ;;
    fuzz_vrdtool) options=(-max_len=40000 -close_fd_mask=3) ;;
  esac
  if "$build/fuzz/$name" "${limit[@]}" "${options[@]}" -print_final_stats=1 -timeout=10 \
      -artifact_prefix="$findings/" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') executions, no finding"
  else
    echo "$name: FAILED (see $log; inputs in $findings)"
    return 1
  fi
}
export -f run_one
export build root seconds runs

results=$(printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || true)
echo "$results"
passed=$(grep -c 'no finding$' <<<"$results" || true)
failed=$(( ${#targets[@]} - passed ))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
