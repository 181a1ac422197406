# The pop-up of the tables utility that edits or shows the default value of
# one column: the text scrolls within its field.
form tudefval flags 0x81
field defval at 1 1 data 1 16 title "Default value:" type c1501 format c50 flags2 0x40
