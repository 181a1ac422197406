/* What the units of the message reader share: the language table, the
 * parsed form of a message file and the expansion of markers; the
 * installation root comes from the portability layer. Private to the
 * reader; callers use <portlayer/er.h>. */
#ifndef MESSAGES_MESSAGE_READER_H
#define MESSAGES_MESSAGE_READER_H

#include <portlayer/er.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "installation.h"

namespace message_reader {

/* The name of a language code (its directory under <root>/files), or null
 * when the code is unknown. */
const char *language_name(int32_t code);

/* How a marker writes its parameter; `none` marks literal text. */
enum class Conversion : char { none = 0, text = 'c', decimal = 'd', hex = 'x', real = 'f' };

/* A run of literal text, or a marker taking parameter `index`. A marker's
 * `written` is the marker as it stands in the file ("%3d"), so a text with
 * too few parameters, and the unexpanded text, show it unchanged. */
struct Piece {
    Conversion conversion = Conversion::none;
    int index = 0;
    std::string written;
};

/* One message of a file, its escapes already decoded. */
struct Message {
    std::array<char, 5> sqlstate{};   /* "00000" for a plain text */
    std::vector<Piece> pieces;
    std::string unexpanded;           /* the pieces joined, markers as written */
};

/* The outcome of finding a message: a status, the message when the status
 * is 0, and, for a failure, the errno and file that describe it. */
struct Found {
    int32_t status = OK;
    const Message *message = nullptr;
    int error_number = 0;
    std::string path;
};

/* Finds `number` in the message file of its facility for `language`,
 * parsing that file on first use. The message stays valid for the life of
 * the process. */
Found find_message(int32_t number, int32_t language);

/* The message's text with each marker replaced by its parameter. */
std::string expand(const Message &message, std::span<const ER_ARGUMENT> parameters);

/* Runs the body of a C entry point so that no C++ exception leaves it: the
 * only one possible is running out of memory, which ends the process. */
template <class Body>
auto without_exceptions(Body body) noexcept {
    return body();
}

}  // namespace message_reader

#endif
