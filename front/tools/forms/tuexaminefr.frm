# The examine frame of the tables utility: a header of one table, view,
# index or synonym over the table of its columns. The two caption fields
# (stostru_bastab, ovpag_basown) hold the texts that name the storage and
# pages lines, which change with the kind; the hidden handle of a column's
# default value ("default_lkey") is declared when the table is loaded. The
# header is display-only: the cursor stays in the table of columns.
form tuexaminefr
field utitle at 0 1 type c78 flags2 0x200
field name at 2 1 data 2 14 title "Name:" type c32 flags2 0x200
field owner at 3 1 data 3 14 title "Owner:" type c32 flags2 0x200
field rtype at 4 1 data 4 14 title "Kind:" type c20 flags2 0x200
field number at 4 48 data 4 60 title "Columns:" type c6 flags2 0x200
field width at 5 1 data 5 14 title "Row width:" type c10 flags2 0x200
field rows at 5 48 data 5 60 title "Rows:" type c12 flags2 0x200
field stostru_bastab at 6 1 data 6 1 type c13 flags2 0x200
field storage at 6 14 data 6 14 type c35 flags2 0x200
field ovpag_basown at 7 1 data 7 1 type c13 flags2 0x200
field pages at 7 14 data 7 14 type c35 flags2 0x200
field journaled at 8 1 data 8 14 title "Journaled:" type c35 flags2 0x200
table attributes at 10 0 rows 10 nolines
column name title "Column" type c32 format c24
column datafmt title "Datatype" type c40 format c24
column key title "Key" type c4
column nullable title "Nulls" type c5
column defable title "Default" type c8
