// The minimum and maximum value buffers that key building and histograms use
// for the open ends of a range: zero here, filled once by start-up.
#include "adf_tables.h"

char Chr_min[ADF_KEYBUF_LENGTH + 1];
char Chr_max[ADF_KEYBUF_LENGTH + 1];
char Cha_min[ADF_KEYBUF_LENGTH + 1];
char Cha_max[ADF_KEYBUF_LENGTH + 1];
char Txt_max[ADF_KEYBUF_LENGTH + 1];
char Vch_min[ADF_KEYBUF_LENGTH + 1];
char Vch_max[ADF_KEYBUF_LENGTH + 1];
char Lke_min[ADF_KEYBUF_LENGTH + 1];
char Lke_max[ADF_KEYBUF_LENGTH + 1];
char Bit_min[ADF_KEYBUF_LENGTH + 1];
char Bit_max[ADF_KEYBUF_LENGTH + 1];
