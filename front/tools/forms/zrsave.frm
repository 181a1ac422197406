# The save-as and create frames of the catalog tools: a new or changed
# object's name, its owner and dates, and its remarks; four more fields
# for the calling tool.
form zrsave
field title at 0 1 type c78 flags2 0x200
field name title "Name:" at 2 2 data 2 17 type c32
field owner title "Owner:" at 3 2 data 3 17 type c32 flags2 0x200
field create_date title "Created:" at 4 2 data 4 17 type c25 flags2 0x200
field alter_date title "Last changed:" at 5 2 data 5 17 type c25 flags2 0x200
field short_remark title "Short remark:" at 7 2 data 7 17 type c60
field long_remark title "Long remark:" at 9 2 data 10 2 type c600 format c600.76
field xfield1 at 19 2 type c36 flags2 0x200
field xfield2 at 19 41 type c36 flags2 0x200
field xfield3 at 20 2 type c36 flags2 0x200
field xfield4 at 20 41 type c36 flags2 0x200
