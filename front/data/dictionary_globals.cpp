// The tables of the last dictionary check and the directory of the
// dictionary files it read.
#include "fe_dictionary.h"

extern "C" {

UG_HTAB *moduletable = nullptr;
UG_HTAB *clienttable = nullptr;
LOCATION dictfiles_loc = {};
char DD_dev[LO_NM_LEN] = "";
char DD_path[LO_MAX_PATH] = "";

}
