// Keystroke recording for the recovery file, with the no-echo guard: while
// it is set, the bytes of a key stroke wait until the key stroke is
// complete and are written only when it is not a plain printable
// character, so that what is typed into a field that does not show it
// never reaches the file.
#include "formsterm/keys/recording.h"

#include <string>

namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstPrintable = 0x20;

bool guarded = false;
// The bytes of the key stroke under way; a key stroke's bytes are a key
// sequence or a report, so more than the push-back buffer is never held.
std::string held;

bool recording() { return fdrecover != 0 && Rcv_disabled == 0; }

void write_held()
{
    for (const char byte : held)
        TDrcvwrite(static_cast<unsigned char>(byte));
    held.clear();
}

}  // namespace

bool ft::plain_printable(const KEYSTROKE *key)
{
    return key != nullptr && key->code == 0 && key->character >= kFirstPrintable &&
           key->character != kDelete;
}

void ft::hold_no_echo_keys(bool on)
{
    guarded = on;
    held.clear();
}

void ft::record_byte(unsigned char byte)
{
    if (!recording())
        return;
    if (!guarded) {
        TDrcvwrite(byte);
        return;
    }
    if (held.size() < FK_BUFFER_SIZE)
        held += static_cast<char>(byte);
}

void ft::record_character(const KEYSTROKE *key)
{
    if (key == nullptr || key->code != 0 || !recording())
        return;
    if (!guarded || !plain_printable(key))
        TDrcvwrite(key->character);
}

void ft::key_stroke_read(const KEYSTROKE *key)
{
    if (held.empty())
        return;
    if (plain_printable(key))
        held.clear();
    else
        write_held();
}

void ft::drop_held() { held.clear(); }
