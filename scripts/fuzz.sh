#!/usr/bin/env bash
# Runs the fuzz targets: the coverage-guided ones of the file readers (fuzz/) and the
# operator-sequence fuzzer of the main window (bedienung); every target one after the other, or
# only the one named, each for the given seconds (default 60) with a single job.
#
# File readers: installs clang with its fuzzer runtime when missing (apt-get, Debian 12), builds
# the targets in build/fuzz, starts each from the valid files that the program's writers make and
# prints per target the inputs run, the inputs per second and what was found. What a target found
# stays in build/fuzz/found/<name> (the input that failed, to be kept as a fixture in the reader's
# mutation test); the corpus that grew in build/fuzz/corpus/<name> is used by the next run.
#
# bedienung: the whole program on the sample layout, headless, driven by random operator
# sequences (typing, the four buttons, the symbols' clicks and menus, push-button commands,
# closing texts, time passing) among the program's big actions (operation off and on, "Alles
# schliessen", the loads, the basic position, the editor's stores and deletes) and the control
# thread's own work (a train run's route, a stop detector, a push-button pair on the board), that
# check the rules of the command line after every action
# (tests/support/app/operator_fuzzer.h). Built with the sanitizers in the test build build/test
# of scripts/test.sh (the packages of scripts/deps.sh installed when missing); random seeds, each a
# fresh program with 100 sequences, until the time is up. The first broken rule ends the run and
# is printed with its seed, the actions up to it and the command that replays it
# (build/test/bedienung.log); keep the seed as a row of the table in
# tests/app/test_operator_fuzzer.cpp.
#
#   bash scripts/fuzz.sh                  every target, 60 seconds each
#   bash scripts/fuzz.sh all 600          every target, ten minutes each
#   bash scripts/fuzz.sh layout 300       the layout data file for five minutes
#   bash scripts/fuzz.sh bedienung 600    operator sequences for ten minutes
#   bash scripts/fuzz.sh hilfe            this text
#
# Targets: layout, betriebsdaten, umsetzen, inifile, zeilendatei, zuglauf, bildfpl, convert,
# tastenbefehle (the push-button tables of the layout data file), aufzeichnung (a saved recording
# of the flight recorder, replayed headless), bedienung.
#
# One input of a file reader that runs longer than VAREX_FUZZ_TIMEOUT seconds (default 5) counts
# as a hang: libFuzzer reports it and ends that target's run, and the input stays in
# found/<name> (timeout-...). VAREX_FUZZ_JOBS=<n> limits the builds to n jobs (all cores
# otherwise).
#
# Exit status 1 when a target found something, 2 for a wrong argument.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(layout betriebsdaten umsetzen inifile zeilendatei zuglauf bildfpl convert tastenbefehle
    aufzeichnung bedienung)
only="${1:-all}"
seconds="${2:-60}"
timeout="${VAREX_FUZZ_TIMEOUT:-5}"
case "$only" in
hilfe | -h | --help)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 0
    ;;
all) ;;
*)
    if [[ ! " ${targets[*]} " == *" $only "* ]]; then
        echo "Unbekanntes Ziel: $only (all oder eines von: ${targets[*]})" >&2
        exit 2
    fi
    targets=("$only")
    ;;
esac
for number in "$seconds" "$timeout"; do
    if [[ ! "$number" =~ ^[1-9][0-9]*$ ]]; then
        echo "Keine Sekundenzahl: $number (eine ganze Zahl ab 1)" >&2
        exit 2
    fi
done

readers=()
for t in "${targets[@]}"; do
    [ "$t" = bedienung ] || readers+=("$t")
done
jobs="${VAREX_FUZZ_JOBS:-$(nproc)}"

if [ ${#readers[@]} -gt 0 ]; then
    # --- clang, its fuzzer and sanitizer runtimes, cmake and ninja -----------------------------
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    updated=0
    install() {
        if [ $updated -eq 0 ]; then
            $sudo apt-get update -qq
            updated=1
        fi
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@"
    }
    missing=()
    for p in clang cmake ninja-build g++; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] || install "${missing[@]}"
    # The fuzzer runtime comes in its own package (libclang-rt-<version>-dev).
    if ! clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a | grep -q /; then
        version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n1)
        install "libclang-rt-${version}-dev"
    fi

    # --- build ------------------------------------------------------------------------------------
    build=build/fuzz
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DVAREX_FUZZ=ON -DVAREX_NO_QT=ON -DVAREX_TESTS=OFF -DVAREX_BENCH=OFF -DVAREX_WERROR=OFF \
        >/dev/null
    cmake --build "$build" -j "$jobs" --target "${readers[@]/#/fuzz_}"
fi

if [[ " ${targets[*]} " == *" bedienung "* ]]; then
    # --- the whole program with the sanitizers: the test build of scripts/test.sh --------------
    bash scripts/deps.sh
    bedienung_build=build/test
    cmake -S . -B "$bedienung_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVAREX_SANITIZE=ON \
        >/dev/null
    cmake --build "$bedienung_build" -j "$jobs" --target bedienung_fuzz
fi

# --- run --------------------------------------------------------------------------------------------
found_any=0
summary=()
for t in "${targets[@]}"; do
    if [ "$t" = bedienung ]; then
        program="$bedienung_build/tests/bedienung_fuzz"
        log="$bedienung_build/bedienung.log"
        mkdir -p "$bedienung_build/tmp/bedienung"
        echo "== bedienung: $seconds s"
        set +e
        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8 \
            TMPDIR="$PWD/$bedienung_build/tmp/bedienung" "$program" "$seconds" >"$log" 2>&1
        status=$?
        set -e
        if [ $status -eq 0 ]; then
            line="bedienung: $(sed -n 's/^bedienung: //p' "$log" | tail -n1)"
        else
            found_any=1
            seed=$(sed -n 's/^GEFUNDEN: Seed //p' "$log" | head -n1)
            if [ -n "$seed" ]; then
                rule=$(grep -m1 'verletzt' "$log" | sed 's/^Seed [0-9]*, //')
                line="bedienung: GEFUNDEN: Seed $seed ($rule); Bericht in $log, nachvollziehen: $program --seed $seed"
            else
                what=$(grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error|Failure' "$log" || true)
                line="bedienung: GEFUNDEN: ${what:-Abbruch, siehe $log}"
            fi
        fi
        echo "$line"
        summary+=("$line")
        continue
    fi
    program="$build/fuzz/fuzz_$t"
    corpus="$build/corpus/$t"
    found="$build/found/$t"
    seeds="$build/seeds/$t"
    mkdir -p "$corpus" "$found"
    rm -rf "$seeds"
    VAREX_FUZZ_SEEDS="$seeds" "$program" >/dev/null
    log="$build/$t.log"
    echo "== $t: $seconds s"
    set +e
    ASAN_OPTIONS=detect_leaks=1 "$program" "$corpus" "$seeds" -max_total_time="$seconds" \
        -timeout="$timeout" -print_final_stats=1 -artifact_prefix="$found/" >"$log" 2>&1
    status=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    if [ -z "$runs" ]; then
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n1 | grep -o '[0-9]*' || true)
    fi
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
    if [ $status -eq 0 ]; then
        line="$t: ${runs:-?} Eingaben (${rate:-?} je Sekunde), nichts gefunden"
    else
        found_any=1
        what=$(grep -m1 -E 'VAREX-FEHLER|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' "$log" || true)
        line="$t: ${runs:-?} Eingaben, GEFUNDEN: ${what:-Abbruch, siehe $log} (Eingabe in $found)"
    fi
    echo "$line"
    summary+=("$line")
done

echo
echo "Zusammenfassung (${seconds} s je Ziel):"
printf '  %s\n' "${summary[@]}"
exit $found_any
