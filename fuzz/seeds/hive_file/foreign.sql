-- Another program's database.
PRAGMA page_size = 512;
CREATE TABLE notes(t TEXT);
INSERT INTO notes VALUES('keep');
