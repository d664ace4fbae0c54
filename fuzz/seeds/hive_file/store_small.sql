-- A store on the smallest page size.
PRAGMA page_size = 512;
PRAGMA application_id = 1314275922;
PRAGMA user_version = 1;
.read ../store_tables.sql
