#!/usr/bin/env bash
# Fuzzes every data loader (scene, prefab, bindings, volume, Q-table), each for
# the same set time, with AddressSanitizer and UBSan:
#
#   tools/fuzz/run.sh [SECONDS] [TARGET...]     (default: 60 s, all five)
#
# With Debian's clang and its libFuzzer the targets are built in build-fuzz/
# and grow a corpus in build-fuzz/corpus/<target>/ from the shipped files;
# without them the small mutation loop of build-test/ is used. A crash stops
# that target with the sanitizer's report and leaves the input beside the
# corpus (crash-*); the script then exits with a failure. So does an input
# that runs longer than $ROVAN_FUZZ_TIMEOUT seconds (default 20: a whole stage
# loads and plays a few frames well inside it, even in a sanitizer build on a
# busy machine), kept as timeout-*.
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
timeout=${ROVAN_FUZZ_TIMEOUT:-20}
shift || true
targets=${*:-scene prefab bindings volume qtable}

seeds_of() {
  case $1 in
    scene) echo resources/scenes tools/fuzz/seeds/scene ;;
    prefab) echo resources/prefabs tools/fuzz/seeds/prefab ;;
    bindings) echo resources/input_config ;;
    *) echo "tools/fuzz/seeds/$1" ;;
  esac
}

if command -v clang++ >/dev/null && echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /tmp/rovan-libfuzzer-check.$$ 2>/dev/null; then
  rm -f /tmp/rovan-libfuzzer-check.$$
  build=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=Debug -DROVAN_SANITIZE=ON -DROVAN_LIBFUZZER=ON \
    -DROVAN_TESTS=OFF >/dev/null || exit 1
  engine=libFuzzer
else
  build=build-test
  [ -f $build/CMakeCache.txt ] || cmake -S . -B $build -DCMAKE_BUILD_TYPE=Debug -DROVAN_SANITIZE=ON >/dev/null || exit 1
  engine="mutation loop"
fi
for t in $targets; do
  cmake --build $build -j"$(nproc)" --target "fuzz_$t" >/dev/null || { echo "cannot build fuzz_$t"; exit 1; }
done

export ASAN_OPTIONS=detect_leaks=0
status=0
for t in $targets; do
  mkdir -p "$build/corpus/$t"
  corpus=$(realpath "$build/corpus/$t")   # the targets change their working directory
  echo "== $t: $seconds s, $engine"
  log=$corpus.log
  seeds=()
  for s in $(seeds_of "$t"); do seeds+=("$PWD/$s"); done
  (cd "$corpus" && "$OLDPWD/$build/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="$corpus/" "$corpus" "${seeds[@]}") >"$log" 2>&1
  result=$?
  grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units|runs in" "$log" | tail -2
  if [ $result -ne 0 ]; then
    echo "fuzz_$t FAILED (exit $result); report in $log"
    grep -m3 -E "ERROR: |runtime error|invariant broken|timeout" "$log"
    status=1
  fi
done
exit $status
