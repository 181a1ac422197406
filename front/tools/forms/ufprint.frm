# The pop-up that asks how to print a browse session's output. The
# printer's initial value stands for the installation's default printer.
form ufprint
field title at 0 1 type varchar(50) format c50 flags2 0x200
field printer title "Printer:" at 2 1 data 2 13 type varchar(261) format c38 flags2 0x40 default "default"
field copies title "Copies:" at 3 1 data 3 13 type i4 format i6 default "1"
field filename title "File name:" at 4 1 data 4 13 type varchar(261) format c38 flags2 0x40
