-- Form "watch" in the catalogs of database db, owned by the user who runs
-- the program ({user}): a name and a city.
insert into zr_objects values (100, 1601, 'watch', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 100);
insert into zr_fields values (0, 'name', 20, 10, 0, 10, 1, 16, 1, 2, 10, 0, 6, 'Name:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', '', 0, 0, 100);
insert into zr_fields values (1, 'city', 20, 12, 0, 12, 1, 18, 2, 2, 12, 0, 6, 'City:', 0, 0, 0, 0, 0, 0, 0, '', 'c12', '', '', 0, 1, 100);
