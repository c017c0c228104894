#!/usr/bin/env bash
# Runs every benchmark program of the build, each beside its anchors, and ends with one summary
# table. Rows named "<path>/ours" and "<path>/vs:<anchor>@<goal>" pair up there: the ratio is the
# anchor's time over ours, and a goal is the ratio to reach. The present benchmark runs in its own
# Xvfb. Anchor names hold no "/". BENCH_CPU=N pins every benchmark program to core N, and that Xvfb
# to core N+1 (or BENCH_X_CPU): an X server left to roam shares cores with whatever else runs and
# makes both sides of the present rows swing by several times.
set -euo pipefail
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pin=()
xpin=()
if [ -n "${BENCH_CPU:-}" ]; then
  pin=(taskset -c "$BENCH_CPU")
  xpin=(taskset -c "${BENCH_X_CPU:-$(((BENCH_CPU + 1) % $(nproc)))}")
fi
status=0
shopt -s nullglob
for b in "$build"/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  name=$(basename "$b")
  run=("${pin[@]}" "$b")
  [ "$name" = bench_present ] && run=("${xpin[@]}" xvfb-run -a -s "-screen 0 4000x1700x24" "${run[@]}")
  echo "== $name"
  # JSON, since a CSV report requires every row to carry the same counters.
  if ! "${run[@]}" --benchmark_min_time=0.2 --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json; then
    echo "== $name FAILED"
    status=1
  fi
done

# JSON records: "name", then "real_time", then "time_unit", one field a line.
awk -F'"' '
  function ns(t, unit) { return unit == "ms" ? t * 1e6 : unit == "us" ? t * 1e3 : unit == "s" ? t * 1e9 : t }
  function shown(t) { return t >= 1e6 ? sprintf("%.2f ms", t / 1e6) : t >= 1e3 ? sprintf("%.1f us", t / 1e3) : sprintf("%.0f ns", t) }
  $2 == "name" { name = $4; next }
  $2 == "real_time" { split($3, v, /[:,]/); real = v[2] + 0; next }
  $2 == "time_unit" {
    t = ns(real, $4)
    if ((i = index(name, "/ours")) > 0) { ours[substr(name, 1, i - 1)] = t; next }
    if ((i = index(name, "/vs:")) > 0) {
      path = substr(name, 1, i - 1)
      rest = substr(name, i + 4)
      if ((j = index(rest, "/")) > 0) rest = substr(rest, 1, j - 1)
      goal = ""
      if ((j = index(rest, "@")) > 0) { goal = substr(rest, j + 1); rest = substr(rest, 1, j - 1) }
      n++; rp[n] = path; ra[n] = rest; rt[n] = t; rg[n] = goal
    }
  }
  END {
    if (n == 0) exit
    printf "\n%-58s %10s  %-28s %10s %7s  %s\n", "path", "ours", "anchor", "anchor t", "ratio", "goal"
    for (k = 1; k <= n; k++) {
      o = ours[rp[k]]
      if (o == "") { printf "%-58s %10s  %-28s %10s %7s  %s\n", rp[k], "-", ra[k], shown(rt[k]), "-", "no ours"; continue }
      r = rt[k] / o
      verdict = rg[k] == "" ? "(shown)" : (r >= rg[k] + 0 ? ">= " rg[k] " met" : ">= " rg[k] " MISSED")
      printf "%-58s %10s  %-28s %10s %6.2fx  %s\n", rp[k], shown(o), ra[k], shown(rt[k]), r, verdict
    }
  }' "$out"/*.json
exit $status
