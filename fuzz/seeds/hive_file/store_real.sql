-- A store as the game makes it: 4 KiB pages, WAL.
PRAGMA page_size = 4096;
PRAGMA application_id = 1314275922;
PRAGMA user_version = 1;
PRAGMA journal_mode = WAL;
.read ../store_tables.sql
