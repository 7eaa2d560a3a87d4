#!/usr/bin/env bash
# The checkout benchmark: builds databases of 10 000 and 1 000 000 counter sales
# (five lines each) with talvo-db, then times the scan path, the sale-number
# path and a five-sale validation, embedded and through the local Firebird
# server, with our indexes (and without them, at the smallest size); then the sales list's readings,
# with our indexes; then the cash journal and the collections (cash movements
# are added to the seeded database, two a day over a year, when it has none);
# then the check of the record of money events and the preparation of a Z; then 1 to 16 stations
# validating at once through the server; then scan to
# screen and F5 to receipt through the real main window. Prints seven tables. As root; the
# server must be running with the password of /etc/talvo/TALVO.key (scripts/test.sh does both).
#   bench/run.sh [SIZES...]     default: 10000 1000000
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sizes=("${@:-10000 1000000}")
[ $# -eq 0 ] && sizes=(10000 1000000)
data=/var/lib/firebird/3.0/data/talvo-bench
mkdir -p "$data"
chown firebird:firebird "$data"

# Our own indexes; the keys stay.
drop_indexes() {
    isql-fb -q "$1" <<'SQL'
drop index IX_VENTE_CODE_BRRE; drop index IX_VENTE_NUMERO_OUVERT; drop index IX_VENTE_DATE_N_VENT; drop index IX_VENTE_NUM_GLOBAL; drop index IX_VENTE_JOUR; drop index IX_VENTE_JOUR_REMISE; drop index IX_VENTE_NUMERO_LISTE;
drop index IX_ARTICLE_VENTE; drop index IX_ARTICLE_CLE_VENTE; commit;
SQL
}

echo "| database | scan median | scan p99 | number median | number p99 | validation median | validation p99 |" \
    "bare commit median | bare commit p99 | validation / bare commit | statements | round trips | commits |" \
    "transactions | hashes | pages written | bare commit's pages | hash µs |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
# Seeded once per size and schema: a changed schema, or a change of what TALVO
# adds to it, seeds anew.
schema_id=$(cat core/data/schema.sql core/data/talvo_objects.sql | md5sum | cut -c1-8)
for size in "${sizes[@]}"; do
    seeded=$data/seeded-$size-$schema_id.fdb
    if [ ! -f "$seeded" ]; then
        echo bench | build/bin/talvo-db create "$seeded" >/dev/null
        build/bin/talvo-db seed "$seeded" --sales "$size" >&2
        chown firebird:firebird "$seeded"
    fi
    # Without our indexes only at the smallest size: every statement reads the
    # whole table then, and at a million sales that takes the best part of an hour.
    schemas=(indexed)
    [ "$size" = "${sizes[0]}" ] && schemas=(indexed plain)
    for schema in "${schemas[@]}"; do
        # A fresh copy for each run: validations use up open sales.
        for mode in embedded server; do
            copy=$data/run-$size-$schema.fdb
            cp "$seeded" "$copy"
            chown firebird:firebird "$copy"
            [ "$schema" = plain ] && drop_indexes "$copy"
            name=$copy
            [ "$mode" = server ] && name=localhost:$copy
            build/bin/checkout-bench "$name" "$size sales, $mode, $schema"
            rm -f "$copy"
        done
    done
done

echo
echo "| database | today's list median | p99 | barcode median | p99 | number median | p99 | lines median | p99 | sales today |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
    for mode in embedded server; do
        name=$data/seeded-$size-$schema_id.fdb
        [ "$mode" = server ] && name=localhost:$name
        build/bin/sales-list-bench "$name" "$size sales, $mode"
    done
done

echo
echo "| database | journal, a day, median | p99 | collections, a day, median | p99 | journal, a year, median | p99 | collections, a year, median | p99 | sales in the year |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
    for mode in embedded server; do
        name=$data/seeded-$size-$schema_id.fdb
        [ "$mode" = server ] && name=localhost:$name
        build/bin/cash-journal-bench "$name" "$size sales, $mode"
    done
done

echo
# The check of the record of money events over a year of a busy shop: a
# database of 150 000 sales, a validation event written for each ticket.
echo "| database | events | verify median (s) | slowest (s) | chain | plan of the chain's reading |"
echo "|---|---|---|---|---|---|"
year=$data/seeded-150000-$schema_id.fdb
if [ ! -f "$year" ]; then
    echo bench | build/bin/talvo-db create "$year" >/dev/null
    build/bin/talvo-db seed "$year" --sales 150000 >&2
    chown firebird:firebird "$year"
fi
copy=$data/record-150000.fdb
cp "$year" "$copy"
chown firebird:firebird "$copy"
build/bin/record-bench "$copy" "150000 sales, embedded"
build/bin/record-bench "localhost:$copy" "150000 sales, server"
rm -f "$copy"

echo
# Preparing a Z over a busy shop's day (the last 1 000 tickets) and over a
# month without a closing (the last 30 000), on the same year.
echo "| database | Z over 1 000 tickets median | p99 | Z over 30 000 tickets median | p99 | tickets | tickets |"
echo "|---|---|---|---|---|---|---|"
cp "$year" "$copy"
chown firebird:firebird "$copy"
build/bin/record-bench "$copy" "150000 sales, embedded" z
build/bin/record-bench "localhost:$copy" "150000 sales, server" z
rm -f "$copy"

echo
# Many stations on the local server, on a copy of the largest database (its
# recent sales are reopened before each run).
largest=${sizes[${#sizes[@]}-1]}
copy=$data/stations-$largest.fdb
cp "$data/seeded-$largest-$schema_id.fdb" "$copy"
chown firebird:firebird "$copy"
build/bin/stations-bench "localhost:$copy" 10

echo
# Scan to screen and F5 to receipt through the real main window (offscreen),
# on the same copy.
echo "| database | scan to screen median | p99 | F5 to receipt handed to CUPS median | p99 |"
echo "|---|---|---|---|---|"
for mode in embedded server; do
    name=$copy
    [ "$mode" = server ] && name=localhost:$copy
    QT_QPA_PLATFORM=offscreen build/bin/window-bench "$name" "$largest sales, $mode" 2>/dev/null
done
rm -f "$copy"
