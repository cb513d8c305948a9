#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one libFuzzer harness for a while on a scratch copy of its seed corpus.
#   run_fuzzer.sh <harness> <seed folder> <scratch folder> <seconds>
# A crash leaves its input in the scratch folder (crash-*) and fails with the fuzzer's status.
set -eu
harness=$1 seeds=$2 scratch=$3 seconds=$4
rm -rf "$scratch"
mkdir -p "$scratch/corpus"
cp "$seeds"/* "$scratch/corpus/"
# One input that takes longer than this under the sanitizers counts as a hang.
exec "$harness" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/corpus"
