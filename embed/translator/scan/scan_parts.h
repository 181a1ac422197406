/* What the scanner's units share, private to them: the character classes,
 * the recognisers of words, numbers, strings, operators and comments, and
 * the host-code hooks of C and C++. */
#ifndef EMBED_TRANSLATOR_SCAN_PARTS_H
#define EMBED_TRANSLATOR_SCAN_PARTS_H

#include <cstdint>
#include <string>
#include <string_view>

#include <portlayer/cm.h>

namespace scan {

inline uint16_t attributes(char c) { return CM_AttrTab[static_cast<unsigned char>(c)]; }
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_digit(char c) { return (attributes(c) & CM_A_DIGIT) != 0; }
inline bool is_alnum(char c) { return (attributes(c) & (CM_A_ALPHA | CM_A_DIGIT)) != 0; }
inline bool is_name_start(char c) { return (attributes(c) & CM_A_NMSTART) != 0; }
inline bool is_name_char(char c) { return (attributes(c) & (CM_A_NMSTART | CM_A_NMCHAR)) != 0; }
inline bool is_hex(char c) { return (attributes(c) & CM_A_HEX) != 0; }

/* Whether `text` starts with the lower-case `word`, upper-case letters
 * folded. */
inline bool starts_folded(const char *text, std::string_view word)
{
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if ((attributes(c) & CM_A_UPPER) != 0)
            c = static_cast<char>(CM_CaseTab[static_cast<unsigned char>(c)]);
        if (c != word[i])
            return false;   // also at the end of the text
    }
    return true;
}

/* The operator class: printable characters that are neither blanks nor
 * name characters. */
inline bool is_operator(char c)
{
    return c != ' ' && (attributes(c) & CM_A_PRINT) != 0 && !is_name_char(c);
}

/* The longest word and label the scanner keeps. */
constexpr std::size_t kWordMax = 64;
constexpr std::size_t kLabelMax = 63;

/* A copy of `text` in the current local string table. */
const char *store(std::string_view text);

/* The recognisers start at the scan pointer and move it past what they
 * read. They return true with a token (its terminal in `token`, its text
 * in yylval), or false when the text gave none (a comment, a character
 * skipped after an error). */
bool word(int32_t mode, int32_t &token);
bool number(int32_t &token);
bool operator_or_string(int32_t mode, int32_t &token);

/* True from an EXEC prefix until the statement's first token has been
 * delivered: only that word can be a statement word of another prefix. */
extern bool first_statement_word;

/* Skips blanks and comments from the scan pointer, reading lines while a
 * block comment runs over them. */
void skip_blanks_and_comments();

/* Host-code hooks of C and C++. */

/* Forgets an open host comment or string (at a new file or include). */
void host_reset();

/* True while a host comment or string is open from an earlier line. */
bool host_open();

/* The end of the host statement that starts at `text`, a part of the
 * current line: the start of the rest of the line when more than blanks
 * and comments follow the first ";", "{", ")" or ":" outside strings and
 * comments, else null (the whole line is host code). The comment and
 * string states carry over to the next line. */
char *host_end(char *text);

/* A C label at `text`: a name, blanks and ":". Sets `label` to the name
 * and the colon and `after` to what follows; false when there is none. */
bool host_label(const char *text, std::string &label, const char *&after);

}  // namespace scan

#endif
