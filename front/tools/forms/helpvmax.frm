# The list of a field's valid values, shown as a pop-up; the help sizes it
# to the field and the number of values, and declares the hidden column
# that points back at each value.
form helpvmax
table helptable at 0 0 rows 8 notitles nolines
column text type c78
