// The lines of a copy file as every writer and reader sees them: the
// header and its check, the object, component, graph and encoded-object
// lines, the record-type names and codes and the kinds of line, and the
// tokenizer that splits a line at its TABs.
#include <cstring>

#include <portlayer/cv.h>
#include <portlayer/er.h>
#include <portlayer/si.h>
#include <portlayer/st.h>

#include "fe_copyutil.h"
#include "fe_errors.h"
#include "fe_start.h"

namespace {

// Selects bits 8 to 11 of a negated component code, the part cu_kindof returns as the kind of
// line.
constexpr int32_t kKindBits = 0xf00;

// Scans the table up to its CU_NOTYPE sentinel, so CU_NOTYPE itself is never found and gives null
// like any unknown code.
const CU_RECTYPE_NAME *entry_of(int32_t code)
{
    for (const CU_RECTYPE_NAME *entry = zrCUntrNameToRectype; entry->code != CU_NOTYPE; ++entry)
        if (entry->code == code)
            return entry;
    return nullptr;
}

// The code's name, or null after E_CU0001 naming the routine.
const char *name_for(int32_t code, const char *routine)
{
    const char *name = ZRCUrtnRectypeToName(code);
    if (name == nullptr)
        ZRUGerr(E_CU0001_UNKNOWN_RECTYPE, UG_ERR_ERROR, 2, &code, routine);
    return name;
}

// A null text becomes an empty field, which keeps the number of TABs on a line, and so the place
// of the later fields, unchanged.
const char *or_empty(const char *text) { return text != nullptr ? text : ""; }

}  // namespace

extern "C" {

// zrcuChkHdr reads back the word, format number and reader level in this order; it does not look
// at the time that follows them.
void cu_wrhdr(const char *word, FILE *file)
{
    SIfprintf(file, "%s\t%d\t%d\t%s\n", or_empty(word), CU_FORMAT_NUMBER, CU_READER_LEVEL, UGcat_now());
}

// Returns 0 for a usable header, 1 for a malformed one, 3 for a format below CU_FORMAT_NUMBER and
// 4 for a reader level above CU_READER_LEVEL. The line is cut up in place by cu_gettok, so it must
// be writable and cannot be checked a second time.
int32_t zrcuChkHdr(const char *word, char *line, int32_t *format, int32_t *level)
{
    *format = 0;
    *level = 0;
    const char *first = cu_gettok(line);
    if (first == nullptr || std::strcmp(first, or_empty(word)) != 0)
        return 1;
    const char *format_text = cu_gettok(nullptr);
    if (format_text == nullptr || CVan(format_text, format) != 0)
        return 1;
    const char *level_text = cu_gettok(nullptr);
    if (level_text == nullptr || CVan(level_text, level) != 0)
        return 1;
    // A higher format number is not refused by itself; the level the file asks for decides whether
    // this reader can take it.
    if (*format < CU_FORMAT_NUMBER)
        return 3;
    if (*level > CU_READER_LEVEL)
        return 4;
    return 0;
}

// The texts go out unaltered, so the caller must have ruled out TABs and newlines, which would
// shift or end the fields when cu_gettok splits the line.
int32_t cu_wrobj(int32_t code, int32_t level, const char *name, const char *short_remark,
                 const char *long_remark, FILE *file)
{
    const char *type = name_for(code, "cu_wrobj");
    if (type == nullptr)
        return E_CU0001_UNKNOWN_RECTYPE;
    SIfprintf(file, "%s:\t%d\t%s\t%s\t%s\n", type, level, or_empty(name), or_empty(short_remark),
              or_empty(long_remark));
    return 0;
}

int32_t cu_wrcomp(int32_t code, FILE *file)
{
    const char *type = name_for(code, "cu_wrcomp");
    if (type == nullptr)
        return E_CU0001_UNKNOWN_RECTYPE;
    SIfprintf(file, "%s:\n", type);
    return 0;
}

int32_t cu_wrmzw(int32_t code, const char *name, const char *owner, FILE *file)
{
    const char *type = name_for(code, "cu_wrmzw");
    if (type == nullptr)
        return E_CU0001_UNKNOWN_RECTYPE;
    SIfprintf(file, "%s:\t%s\t%s\n", type, or_empty(name), or_empty(owner));
    return 0;
}

int32_t cu_wrenc(const char *name, int32_t code, int32_t class_id, int32_t width, FILE *file)
{
    const char *type = name_for(code, "cu_wrenc");
    if (type == nullptr)
        return E_CU0001_UNKNOWN_RECTYPE;
    SIfprintf(file, "%s:\t%s\t%ld\t%d\n", type, or_empty(name), static_cast<long>(class_id), width);
    return 0;
}

// The line has no colon, so cu_rectype answers CU_NOTYPE for it and a reader has to recognise it
// separately.
int32_t cu_wrend(FILE *file)
{
    SIfprintf(file, "END\n");
    return 0;
}

const char *ZRCUrtnRectypeToName(int32_t code)
{
    const CU_RECTYPE_NAME *entry = entry_of(code);
    return entry != nullptr ? entry->name : nullptr;
}

// Null means either an unknown code or an entry without a message. The cast only suits the return
// type; treat the text as read-only.
char *ZRCUrtoRectypeToObjname(int32_t code)
{
    const CU_RECTYPE_NAME *entry = entry_of(code);
    if (entry == nullptr || entry->message == 0)
        return nullptr;
    return const_cast<char *>(ERget(entry->message));
}

int32_t cu_rectype(const char *line)
{
    if (line[0] == '\t')
        return CU_DETAIL;
    for (const CU_RECTYPE_NAME *entry = zrCUntrNameToRectype; entry->code != CU_NOTYPE; ++entry) {
        const auto length = static_cast<std::size_t>(entry->length);
        // The length test comes first so that a short line is not read past its end. The colon
        // test stops a name from matching a longer word that begins with it.
        if (strnlen(line, length) == length &&
            ZRSTbcompare(entry->name, entry->length, line, entry->length, 0) == 0 && line[length] == ':')
            return entry->code;
    }
    return CU_NOTYPE;
}

int32_t cu_kindof(int32_t code)
{
    // Object codes are zero or positive and component codes negative: -0x203, for instance, is
    // negated to 0x203 and masked to kind 0x200.
    if (code >= 0)
        return CU_KIND_OBJECT;
    const int32_t kind = -code & kKindBits;
    return kind != 0 ? kind : CU_NOTYPE;
}

// Pass the line on the first call and null for each later token. The position is static, so only
// one line can be split at a time. Unlike strtok it keeps empty fields: "a\t\tb\n" gives "a", "",
// "b" and then null.
char *cu_gettok(char *line)
{
    // The position after the last TAB; null once the line is used up.
    static char *position = nullptr;
    if (line != nullptr)
        position = line;
    if (position == nullptr)
        return nullptr;
    char *token = position;
    char *end = token + std::strcspn(token, "\t\n");
    // The next position has to be settled before the delimiter is overwritten, because only a TAB
    // means that another token follows.
    position = *end == '\t' ? end + 1 : nullptr;
    *end = '\0';
    return token;
}

// Drops the first token, which on a detail line is the empty text before the leading TAB:
// "\t5\tabc\n" fills "5", "abc" and null. The array needs room for that null, and the return value
// points at it, so subtracting the start gives the count. The tokens point into the line and last
// only as long as it does.
char **cu_filtoks(char *line, char **array)
{
    cu_gettok(line);
    for (char *token = cu_gettok(nullptr); token != nullptr; token = cu_gettok(nullptr))
        *array++ = token;
    *array = nullptr;
    return array;
}

// Tells whether entry n repeats one of the entries before it, compared by exact case; entry 0
// never does.
int32_t cu_inarray(char **array, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (std::strcmp(array[i], array[n]) == 0)
            return 1;
    return 0;
}

}  // extern "C"
