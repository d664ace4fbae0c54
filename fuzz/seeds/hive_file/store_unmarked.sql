-- A store from before stores were marked with an application id.
PRAGMA page_size = 512;
PRAGMA user_version = 1;
.read ../store_tables.sql
