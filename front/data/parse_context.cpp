// The exported state of the validation-check and derivation parsers: the
// read position, the field being parsed and what the parsers note about
// it, the switches of the derivation trace and of constant evaluation, and
// the token numbers of the formula scanner.
#include "fe_forms.h"

namespace {

char empty_text[1] = "";

}  // namespace

extern "C" {

char *vl_buffer = empty_text;
FRAME *vl_curfrm = nullptr;
FLDHEAD *vl_curhdr = nullptr;
FLDTYPEINFO *vl_curtype = nullptr;
FLDHEAD *ZRFVflhdr = nullptr;
int32_t ZRFVxref = 0;
char *Lastok = nullptr;
char ZRFVfloat_str[240] = "";
int32_t vl_help = 1;
void *vl_curval = nullptr;
int32_t FDparscol = 0;

FIELD *ZRFVcfCurFld = nullptr;
int32_t ZRFVocOnlyCnst = 1;
int32_t ZRFVorcOprCnt = 0;
int32_t ZRFVodcOpdCnt = 0;
void *ZRFVddpDebugPrint = nullptr;
int32_t ZRFVcvConstVal = 0;
DB_DATA_VALUE *ZRFVdc1DbvConst = nullptr;
DB_DATA_VALUE *ZRFVdc2DbvConst = nullptr;

// In the scanner's order: integer, float, name, "(", ")", "[", "]", ".",
// string, "+", "-", "*", "/", "**", sum, max, min, avg, count, the unary
// minus's precedence, decimal.
const int16_t ZRFVdTokens[21] = {275, 276, 273, 257, 258, 271, 272, 259, 274, 266, 267,
                                 268, 269, 265, 260, 261, 262, 263, 264, 270, 277};

}  // extern "C"
