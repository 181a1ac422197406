-- Form "cust" in the catalogs of database db, owned by the user who runs
-- the program ({user}): name, age (checked "age > 0") and a display-only
-- note.
insert into zr_objects values (100, 1601, 'cust', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 6, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 100);
insert into zr_fields values (0, 'name', 20, 10, 0, 10, 1, 16, 1, 2, 10, 0, 6, 'Name:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', '', 0, 0, 100);
insert into zr_fields values (1, 'age', 30, 4, 0, 5, 1, 11, 2, 2, 5, 0, 6, 'Age:', 0, 0, 0, 0, 0, 0, 0, '', '-i5', '', 'age > 0', 0, 1, 100);
insert into zr_fields values (-1, 'note', 20, 10, 0, 10, 1, 16, 3, 2, 10, 0, 6, 'Note:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', '', 0, 2, 100);
