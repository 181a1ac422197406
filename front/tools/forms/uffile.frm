# The pop-up that asks where to save a browse session's output: the
# browser puts the title into "title"; the name scrolls within its field.
form uffile
field title at 0 1 type varchar(50) format c50 flags2 0x200
field filename title "File name:" at 2 1 data 2 13 type varchar(261) format c38 flags2 0x40
