// The keystroke recovery file: whether keys are being recorded, whether
// recording is suspended for a while, and the open file's name, location
// and stream.
#include <portlayer/lo.h>

#include "fe_keys.h"

extern "C" {

int32_t fdrecover = 0;
int32_t Rcv_disabled = 0;
char *fdrcvname = nullptr;
LOCATION fdrcvloc = {};
FILE *fdrcvfile = nullptr;

}
