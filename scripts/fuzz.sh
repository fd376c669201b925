#!/usr/bin/env bash
# Fuzzes the level file parser (fuzz/LevelFuzzer.cpp) for a bounded time. Installs what is
# missing, builds only the fuzzer (the fuzz preset, build/fuzz) and exits non-zero on any crash,
# leak, timeout or out-of-memory, keeping the input that caused it.
#   scripts/fuzz.sh            two minutes
#   scripts/fuzz.sh SECONDS    that long
# The corpus and the findings live outside the clone, in $LEDGELINE_FUZZ_DIR (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/ledgeline), so each run goes on from what the earlier ones found.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-120}"
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

work="${LEDGELINE_FUZZ_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ledgeline}"
corpus="$work/fuzz-corpus"
findings="$work/fuzz-findings"
fuzzer=build/fuzz/fuzz/ledgeline_level_fuzzer
mkdir -p "$corpus" "$findings"

LEDGELINE_WITH_FUZZ_TOOLS=1 ./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# The shipped levels are the seeds: whatever the corpus has grown to, the real files are in it.
cp assets/levels/*.json "$corpus/"

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[[ -x "$symbolizer" ]] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Marks the start, so only what this run found is reported.
run_started="$findings/.run-started"
touch "$run_started"
# Real levels are a few KiB; 64 KiB leaves room for long lists without slowing every run down.
# No input of that size takes a sound parser seconds, or gigabytes beyond what the sanitizers keep.
status=0
"$fuzzer" "$corpus" \
  -dict=fuzz/level.dict \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -timeout=5 \
  -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" \
  -print_final_stats=1 || status=$?

mapfile -t found < <(find "$findings" -maxdepth 1 -type f -newer "$run_started" ! -name '.*' | sort)
if [[ $status -ne 0 || ${#found[@]} -gt 0 ]]; then
  echo "The fuzzer failed (exit $status). Inputs kept:" >&2
  for f in "${found[@]}"; do echo "  $f" >&2; done
  echo "Replay one with: $fuzzer FILE; shrink it with: $fuzzer -minimize_crash=1 -runs=100000 FILE" >&2
  exit "$(( status != 0 ? status : 1 ))"
fi

# libFuzzer leaves behind many inputs that later, smaller ones made redundant; keeping only those
# that still add coverage stops the corpus, and every run's start, from growing without end.
compacted="$work/fuzz-corpus.compacted"
rm -rf "$compacted"
mkdir -p "$compacted"
if ! "$fuzzer" -merge=1 -max_len=65536 -timeout=5 -rss_limit_mb=2048 "$compacted" "$corpus" >/dev/null 2>&1; then
  echo "Compacting the corpus failed; $corpus is left as it was." >&2
  exit 1
fi
rm -rf "$corpus"
mv "$compacted" "$corpus"
echo "No crash, leak, timeout or out-of-memory in ${seconds} s."
echo "Corpus: $corpus ($(find "$corpus" -type f | wc -l) inputs)"
