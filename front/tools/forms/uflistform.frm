# The list of catalog object names the tools offer to pick from. Its
# heights describe ten rows; the picker shortens it for fewer names.
form uflistform
field title at 0 0 type varchar(40) format c40 flags2 0x200
table list at 2 0 rows 10 notitles nolines
column name type varchar(32) format c32
