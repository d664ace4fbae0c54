-- A database with no table at all.
PRAGMA page_size = 512;
PRAGMA user_version = 0;
