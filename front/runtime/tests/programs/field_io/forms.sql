-- Forms in the catalogs of database db, owned by the user who runs the
-- program ({user}): "cust" with a name and an age, "search" with the age
-- to look for.
insert into zr_objects values (100, 1601, 'cust', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 100);
insert into zr_fields values (0, 'name', 20, 10, 0, 10, 1, 16, 1, 2, 10, 0, 6, 'Name:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', '', 0, 0, 100);
insert into zr_fields values (1, 'age', 30, 4, 0, 5, 1, 11, 2, 2, 5, 0, 6, 'Age:', 0, 0, 0, 0, 0, 0, 0, '', '-i5', '', '', 0, 1, 100);
insert into zr_objects values (101, 1601, 'search', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 101);
insert into zr_fields values (0, 'age', 30, 4, 0, 5, 1, 15, 1, 2, 5, 0, 10, 'Find age:', 0, 0, 0, 0, 0, 0, 0, '', '-i5', '', '', 0, 0, 101);
