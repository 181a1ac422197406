# The main frame of the tables utility: its title over the list of the
# database's tables, views, indexes and synonyms; the hidden kind code
# "ictype" is declared when the list is loaded.
form tutopfr
field utitle at 0 1 type c78 flags2 0x200
table tbllist at 2 0 rows 16 nolines
column table title "Name" type c32
column owner title "Owner" type c32 format c24
column type title "Kind" type c12
