-- A store of a later version than this program knows.
PRAGMA page_size = 512;
PRAGMA application_id = 1314275922;
PRAGMA user_version = 2;
.read ../store_tables.sql
