-- Form "orders" in the catalogs of database db, owned by the user who runs
-- the program ({user}): table field "lines" of 5 display rows without row
-- lines (item, qty, price and total, derived as qty * price) and the
-- simple field "sum", derived as the sum of total over every row.
insert into zr_objects values (100, 1601, 'orders', '{user}', 0, 1, '', 0, '', '', 0, '');
insert into zr_forms values (40, 14, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 100);
insert into zr_fields values (0, 'lines', 0, 5, 0, 4, 9, 34, 1, 2, 1, 3, 0, '', 0, 0, 0, 32, 0, 0, 0, '', '', '', '', 1, 0, 100);
insert into zr_fields values (0, 'item', 20, 10, 0, 10, 1, 10, 0, 1, 10, 0, 1, 'Item', 1, 1, 0, 0, 0, 0, 0, '', 'c10', '', '', 2, 1, 100);
insert into zr_fields values (1, 'qty', 30, 4, 0, 5, 1, 5, 0, 12, 5, 0, 12, 'Qty', 12, 1, 0, 0, 0, 0, 0, '', '-i5', '', '', 2, 2, 100);
insert into zr_fields values (2, 'price', 30, 4, 0, 6, 1, 6, 0, 18, 6, 0, 18, 'Price', 18, 1, 0, 0, 0, 0, 0, '', '-i6', '', '', 2, 3, 100);
insert into zr_fields values (3, 'total', 30, 4, 0, 8, 1, 8, 0, 25, 8, 0, 25, 'Total', 25, 1, 0, 0, 2048, 0, 0, '', '-i8', '', 'lines.qty * lines.price', 2, 4, 100);
insert into zr_fields values (1, 'sum', -30, 5, 0, 8, 1, 13, 11, 2, 8, 0, 5, 'Sum:', 0, 0, 0, 0, 2048, 0, 0, '', '-i8', '', 'sum(lines[*].total)', 0, 5, 100);
