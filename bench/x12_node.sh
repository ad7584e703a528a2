#!/usr/bin/env bash
# bench_x12's rate beside a JavaScript X12 parser's on the same interchange file, on one line.
#   bench/x12_node.sh <path of bench_x12> [claims] [rounds]   (5000 claims, 5 rounds when not given; needs node and npm)
set -euo pipefail
bench=${1:?the path of bench_x12}
claims=${2:-5000}
rounds=${3:-5}
command -v node >/dev/null && command -v npm >/dev/null || { echo "x12_node.sh: node and npm are needed" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/x12-node.XXXXXX")
trap 'rm -rf "$work"' EXIT
npm install --prefer-offline --prefix "$work" --no-audit --no-fund --silent x12-parser@1.3.0 >/dev/null
cat > "$work/parse.js" <<'JS'
const fs = require('fs');
const { X12parser } = require('x12-parser');
const started = process.hrtime.bigint();
let segments = 0;
fs.createReadStream(process.argv[2])
  .pipe(new X12parser())
  .on('data', () => { ++segments; })
  .on('end', () => {
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    console.log(`${segments} ${Math.round(segments / seconds)}`);
  });
JS
# Paired rounds: ours, then the JavaScript parser on the file ours just wrote; the ratio is the median of the
# rounds' ratios, so a busy moment weighs on both sides of one round.
ratios=() oursRates=() jsRates=()
for _ in $(seq 1 "$rounds"); do
  ours=$("$bench" "$claims" "$work/interchange.x12")
  read -r jsSegments jsRate < <(NODE_PATH="$work/node_modules" node "$work/parse.js" "$work/interchange.x12")
  oursRate=$(sed -n 's/.*render and parse \([0-9]*\) segments\/s.*/\1/p' <<<"$ours")
  oursSegments=$(sed -n 's/.*claims, \([0-9]*\) segments:.*/\1/p' <<<"$ours")
  [ "$jsSegments" = "$oursSegments" ] || echo "x12_node.sh: the parsers counted $oursSegments and $jsSegments segments" >&2
  oursRates+=("$oursRate") jsRates+=("$jsRate")
  ratios+=("$(awk -v a="$oursRate" -v b="$jsRate" 'BEGIN { printf "%.4f", a / b }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "x12 $claims claims, $rounds paired rounds: ours render and parse $(median "${oursRates[@]}") segments/s," \
  "x12-parser parse $(median "${jsRates[@]}") segments/s, ratio $(awk -v r="$(median "${ratios[@]}")" 'BEGIN { printf "%.2f", r }')"
