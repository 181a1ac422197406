# The pop-up that asks for a table name (owner.table, either part possibly
# a delimited name in double quotes).
form tutableprompt flags 0x81
field tablename at 1 1 data 1 13 title "Table name:" type c66
