-- Form "paint" in the catalogs of database db, owned by the user who runs
-- the program ({user}): one field, color, checked against a list.
insert into zr_objects values (100, 1601, 'paint', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 6, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 100);
insert into zr_fields values (0, 'color', 20, 10, 0, 10, 1, 16, 1, 2, 10, 0, 6, 'Color:', 0, 0, 0, 0, 0, 0, 0, '', 'c10', '', 'color in ["red", "green", "blue"]', 0, 0, 100);
