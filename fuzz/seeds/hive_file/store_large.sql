-- A store holding a value larger than the hive reads by seeks (64 KiB), so
-- that it is read by scans that load no value a reader has no room for;
-- beside it values of the other storage classes a hand-made file may hold.
PRAGMA page_size = 512;
PRAGMA application_id = 1314275922;
PRAGMA user_version = 1;
.read ../store_tables.sql
INSERT INTO reg_values VALUES(10,'Large',3,zeroblob(65537));
INSERT INTO reg_values VALUES(10,'Number',4,12);
INSERT INTO reg_values VALUES(10,'Real',3,2.5);
INSERT INTO reg_values VALUES(10,'Text',1,'h' || char(233) || 'llo');
