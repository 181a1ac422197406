-- Form "cust" in the catalogs of database db, owned by the user who runs
-- the program ({user}): name, and a table field "lines" of four rows with
-- one column, item.
insert into zr_objects values (100, 1601, 'cust', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 12, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 100);
insert into zr_fields values (0, 'name', 20, 10, 0, 10, 1, 16, 1, 2, 10, 0, 6, 'Name:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', '', 0, 0, 100);
insert into zr_fields values (1, 'lines', 0, 4, 0, 1, 8, 12, 3, 2, 1, 3, 0, '', 0, 0, 0, 32, 0, 0, 0, '', '', '', '', 1, 1, 100);
insert into zr_fields values (0, 'item', 20, 10, 0, 10, 1, 10, 0, 1, 10, 0, 1, 'item', 1, 1, 0, 0, 0, 0, 0, '', 'c10', '', '', 2, 2, 100);
