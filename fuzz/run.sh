#!/bin/sh
# Builds the CSV fuzz target (libFuzzer + AddressSanitizer, clang++ from Debian) from the
# localisation sources only, and runs it.
#   fuzz/run.sh [SECONDS] [extra libFuzzer flags...]      (default 60 s)
#   MAX_LEN=65536 fuzz/run.sh 600                          (longest input, default 8192 bytes)
# The working corpus grows in fuzz-out/corpus (kept between runs, not committed); the committed
# seeds and the shipped asset are read as extra seed directories. Crash inputs land in fuzz-out/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-60}"
[ $# -gt 0 ] && shift
CXX="${CXX:-clang++}"
OUT=fuzz-out
mkdir -p "$OUT/corpus" "$OUT/asset"
cp assets/text/Texts.csv "$OUT/asset/Texts.csv"
"$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address -I. \
  fuzz/csv_fuzz.cpp localisation/csv_reader.cpp localisation/texts.cpp \
  -o "$OUT/csv_fuzz"
exec "$OUT/csv_fuzz" "$OUT/corpus" fuzz/seeds "$OUT/asset" \
  -dict=fuzz/csv.dict -max_len="${MAX_LEN:-8192}" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$OUT/" "$@"
