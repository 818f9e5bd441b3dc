#!/usr/bin/env bash
# Seeds for the settings-store fuzz target, written to OUT_DIR: the save the
# game makes after a level, and small SQLite files that are nearly ours, each
# wrong in one way, so the fuzzer starts from every way of opening one.
#
#   fuzz/make_store_seeds.sh OUT_DIR GAME_BINARY
set -euo pipefail
out=$1
game=$2
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The real thing: one level played by the bot, saved as the game saves.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	"$game" --headless --scene Level1 --autoplay --data-dir "$scratch/game" > /dev/null
cp "$scratch/game/settings.db" "$out/game_settings.db"

ours="CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
coins="INSERT INTO settings VALUES ('TotalCoins', 120), ('BuyCrt1', 1), ('BuyCrt2', 2);"

# NAME SQL: a fresh database made by running SQL in it.
seed_db() {
	rm -f "$out/$1.db"
	sqlite3 "$out/$1.db" "$2" > /dev/null
}
seed_db empty_table "$ours"
seed_db coins "$ours $coins"
seed_db small_pages "PRAGMA page_size=512; $ours $coins"
seed_db wal_mode "PRAGMA journal_mode=WAL; $ours $coins"
seed_db huge_value "$ours INSERT INTO settings VALUES ('TotalCoins', 9223372036854775807);"
seed_db text_values "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT); INSERT INTO settings VALUES ('TotalCoins', 'lots');"
seed_db no_primary_key "CREATE TABLE settings (key TEXT, value INTEGER);"
seed_db other_table "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"
seed_db view "CREATE TABLE kept (key TEXT, value INTEGER); CREATE VIEW settings AS SELECT key, value FROM kept;"
seed_db refuses_writes "$ours $coins
CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END;
CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END;"

# Files that are not databases at all.
: > "$out/empty_file.db"
printf 'not a database\n' > "$out/text_file.db"
head -c 100 "$out/coins.db" > "$out/header_only.db"
