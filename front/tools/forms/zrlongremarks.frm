# The long-remark frame of the catalog tools: one object's long remark.
form zrlongremarks
trim 0 2 "Long remark"
field long_remark at 2 2 data 2 2 type c600 format c600.76
