# The catalog list of a tool: the objects of one class, by name, with
# their owners and short remarks; the catalog routines add the hidden
# columns of the catalog rows.
form zrcatalog
field title at 0 1 type c78 flags2 0x200
table cattable at 2 0 rows 10 nolines
column name title "Name" type c32 format c22
column owner title "Owner" type c32 format c14
column short_remark title "Short Remark" type c60 format c38
