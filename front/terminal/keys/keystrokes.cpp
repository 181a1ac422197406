// Key strokes of the terminal driver: its one KEYSTROKE record, which the
// input routines fill and return (valid until the next read), the entry
// TDgetch that reads one key stroke through the input function, the
// switches of function-key macros, and the writes to the recovery file.
#include <cstdio>
#include <cstring>

#include <portlayer/sifile.h>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "formsterm/keys/recording.h"

namespace {

KEYSTROKE the_key_stroke{};

constexpr int32_t kMostCharacter = 256;   // above it a value is a code

bool recording() { return fdrecover != 0 && Rcv_disabled == 0 && fdrcvfile != nullptr; }

void write_recorded(const char *bytes, int32_t count)
{
    int32_t written = 0;
    if (SIwrite(count, bytes, &written, fdrcvfile) == 0)
        std::fflush(fdrcvfile);   // a session that dies keeps what was typed
}

}  // namespace

extern "C" {

KEYSTROKE *TDgetKS(void)
{
    the_key_stroke.code = 0;
    the_key_stroke.character = 0;
    return &the_key_stroke;
}

KEYSTROKE *TDsetKS(KEYSTROKE *record, int32_t value, int32_t mode)
{
    if (record == nullptr || (mode != 0 && mode != 1))
        return record;
    record->code = 0;
    record->character = 0;
    if (mode == 1) {
        if (value <= kMostCharacter) {
            record->character = static_cast<unsigned char>(value);
            record->second_byte = 0;
        } else {
            record->code = value;
        }
    }
    return record;
}

KEYSTROKE *TDgetch(FILE *)
{
    KEYSTROKE *key = in_func(stdin);
    if (ZRTDWS != 0 && key != nullptr && key->code == 0 && key->character == TD_BYTE_REPORT)
        key = ZRTDgiGlimrInput();
    ft::key_stroke_read(key);
    return key;
}

void TDonmacro(int32_t n)
{
    if (n >= 0 && n < TD_KEY_COUNT_PF)
        macexp[n] = 1;
}

void TDnomacro(int32_t n)
{
    if (n >= 0 && n < TD_KEY_COUNT_PF)
        macexp[n] = 0;
}

void TDrcvwrite(int32_t character)
{
    if (!recording())
        return;
    const char byte = static_cast<char>(character);
    write_recorded(&byte, 1);
}

void TDrcvstr(const char *text)
{
    if (!recording() || text == nullptr || text[0] == '\0')
        return;
    write_recorded(text, static_cast<int32_t>(std::strlen(text)));
}

}  // extern "C"
