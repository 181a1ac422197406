# The create-table frame of the tables utility: the new table's name over
# the table of its columns (name, datatype, key sequence, nullable,
# default). The hidden columns "keys_set" and "default_lkey" (the handle of
# a value default) are declared when the frame starts.
form tucreatefr
field utitle at 0 1 type c78 flags2 0x200
field table at 2 1 data 2 14 title "Table name:" type c66 format c60
table attributes at 4 0 rows 12
column name title "Column" type c32 format c24
column datafmt title "Datatype" type c33
column key title "Key" type c4
column nullable title "Null" type c4
column defable title "Default" type c6
