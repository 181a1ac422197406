// What the key input's readers share: the push-back buffer INBUF with
// where each byte came from, the byte FKnxtch gave last, and the key
// stroke a byte of the push-back buffer stands for. A menu key a macro
// inserted reads back as PF1, and a time-out survives being pushed back
// (it is read again as the time-out's blank). Private to libformsrt.
#ifndef FRONT_FORMSTERM_KEY_INPUT_H
#define FRONT_FORMSTERM_KEY_INPUT_H

#include <cstdint>
#include <span>

#include "fe_keys.h"

namespace ft {

enum class Origin : unsigned char {
    plain,      // a byte as it was typed or as a macro holds it
    menu_key,   // the menu key a macro's reference to PF1 inserted
    timeout,    // a read that timed out (a blank)
};

struct Byte {
    unsigned char value = 0;
    Origin origin = Origin::plain;
};

// Pushes bytes back, the first to be read first: false, after E_TD0016,
// when they do not fit.
bool push_back(std::span<const Byte> bytes);

// The byte FKnxtch gave last, with its origin.
Byte last_byte();

// The key stroke for a byte of the input: PF1 for the menu key, else the
// key stroke as it stands.
KEYSTROKE *as_key(KEYSTROKE *key, Origin origin);

// Where the reader of the emulator's reports puts back what does not
// parse: where the input function in use reads it again.
void push_back_for_input_function(std::span<const unsigned char> bytes);

// Shows message `number` of the key input with FKmacmsg, with the number
// of the key it concerns when it names one.
void show_key_message(int32_t number);
void show_key_message(int32_t number, int32_t key_number);

}  // namespace ft

#endif
