# The key listing of the help frames: the items of the current menu, the
# application's function keys and the forms commands, each with its key.
form keysform
field title at 0 1 type c78 flags2 0x200
table keystable at 1 0 rows 16 nolines
column command title "Command" type c18
column key title "Key" type c12
column explanation title "Explanation" type c44
