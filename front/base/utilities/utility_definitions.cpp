// The reader of the utility-definition file "utexe.def". A utility's line
// (its name first, then two unused fields, the characters that start its
// flags and its usage text) is followed by indented parameter lines: name,
// pattern, id, prompt text and perhaps the pattern again, tab-separated. A
// pattern is a prefix, then optionally '%', an occurrence count, a type
// letter and a suffix. FEutaopen matches the command line against the
// definitions; FEutaget hands out values and prompts for missing ones;
// ZRUGuapParse fills a table of the caller's variables. One utility is open
// at a time; the reader's state is static.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/pc.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>
#include <portlayer/st.h>
#include <portlayer/ut.h>

#include "adf.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_utilities.h"
#include "base/names/name_chars.h"

namespace {

// The largest value of the 16-bit occurrence counter. The counter goes down with each match like
// any other, so it is a very high limit and not a special case.
constexpr int32_t kManyTimes = 32767;      // occurrences of a count of 0, or of a plain flag
constexpr std::size_t kFields = 5;
constexpr int32_t kAnswerSize = 200;
// The type given to a pattern without '%', such as "-v". A file can also write it out, as in
// "-q%_", which then allows one occurrence and not many.
constexpr char kPlainFlag = '_';
// 'N' and 'n' are integers, 'F' and 'f' floats, '_' yes or no, and '?' is left to prompts. The
// rest are texts, of which 'A', 'a' and '-' keep the flag in the value. Capitals and '-' may take
// the value from the next argument, small letters need it attached.
constexpr std::string_view kTypeLetters = "SsAa-NnFf_?";

// One matched argument: its definition and value.
struct Matched {
    // Points into the reader's definitions or at kBlankDefinition, so it holds until FEutaclose.
    const FEUTA_DEF *definition;
    FEUTA_VALUE value;
};

// FEutaopen fills this state, the lookups read it, and FEutaclose puts it back to these defaults,
// apart from the program name and usage text. What the definitions point at is allocated under one
// tag and freed together.
struct Reader {
    const char *program = "";
    const char *utility = "";
    int32_t argument_count = 0;   // arguments after the program name
    // The caller's own array, not a copy, so it must stay in place while FEutaopen matches.
    char **arguments = nullptr;
    Matched *matched = nullptr;
    int32_t matched_count = 0;
    FEUTA_DEF *definitions = nullptr;
    int32_t definition_count = 0;
    // 0 means that no utility is open and there is nothing to free.
    FE_TAG tag = 0;
    // Points into the copied utility line once that has been read. While it is empty, no character
    // starts a flag.
    const char *flag_characters = "";
    char *usage = nullptr;        // kept for the process once read
    // The position the next accepted prompt gets. It starts far above the command-line positions
    // so that callers can tell the two apart.
    int32_t next_prompted = FEUTA_FIRST_PROMPTED;
};

Reader reader;

// Stands for a blank argument.
char kEmptyText[] = "";
// Gives a blank argument a definition with an empty name, so that code walking the matches can
// read the name without a null check.
const FEUTA_DEF kBlankDefinition{kEmptyText, kEmptyText, kEmptyText, kEmptyText, -1, 0, 0, 0, 'S'};

// Message arguments are passed as untyped pointers that are not const, so the cast is for their
// sake alone.
char *text_argument(const char *text) { return const_cast<char *>(text); }

[[noreturn]] void fatal(int32_t message, const char *argument)
{
    ZRUGerr(message, UG_ERR_FATAL, 1, text_argument(argument));
    // Keeps the promise of noreturn if the message call comes back. Callers rely on it and have no
    // path after a fatal end.
    PCexit(-1);
}

[[noreturn]] void fatal_count(int32_t message, int32_t count)
{
    // Numbers go to the message functions by address, unlike texts, which are passed as the
    // pointer itself.
    ZRUGerr(message, UG_ERR_FATAL, 1, &count);
    PCexit(-1);
}

void *tagged(std::size_t bytes)
{
    // The allocator takes a 32-bit size. A larger request is treated as a failed one, because the
    // cast would cut it down to a block that is too small.
    void *memory = bytes <= UINT32_MAX
                       ? FEreqmem(reader.tag, static_cast<uint32_t>(bytes), 1, nullptr)
                       : nullptr;
    if (memory == nullptr)
        ZRUGbmaBadMemoryAllocation("FEuta");
    return memory;
}

char *tagged_copy(std::string_view text)
{
    // One byte more than the text is requested and not written here, so the copy is terminated
    // only because the memory arrives cleared. Keep that in mind when changing tagged.
    auto *copy = static_cast<char *>(tagged(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

bool is_flag_character(char c)
{
    // strchr also finds the terminating null, so without the first test an empty argument would
    // count as a flag.
    return c != '\0' && std::strchr(reader.flag_characters, c) != nullptr;
}

// ---- The file -------------------------------------------------------

// One whole line of the file (its newline removed); `too_long` when it has
// FEUTA_LINE_SIZE bytes or more, of which only the start is kept.
struct Line {
    std::string text;
    bool too_long = false;
};

bool read_line(FILE *stream, Line &line)
{
    // The caller uses one Line again and again, so both the text and the mark of the line before
    // must go.
    line = Line{};
    std::array<char, FEUTA_LINE_SIZE> piece{};
    bool read_any = false;
    // A line longer than the buffer arrives in several pieces, and the one with the newline is the
    // last. At the end of the file a line without a newline is still returned.
    while (SIgetrec(piece.data(), FEUTA_LINE_SIZE, stream) == OK) {
        read_any = true;
        std::string_view part = piece.data();
        const bool ends = !part.empty() && part.back() == '\n';
        if (ends)
            part.remove_suffix(1);
        // The kept text stops at FEUTA_LINE_SIZE - 1 bytes, so this cannot go below zero. A part
        // that just fills the room already marks the line as too long, because its newline would
        // bring it to FEUTA_LINE_SIZE.
        const std::size_t room = FEUTA_LINE_SIZE - 1 - line.text.size();
        if (part.size() >= room)
            line.too_long = true;
        line.text += part.substr(0, std::min(part.size(), room));
        // The rest of a line that is too long is read as well, so the next call begins at the
        // start of a line.
        if (ends)
            break;
    }
    // False means that the stream gave nothing more. An empty line gives true with an empty text.
    return read_any;
}

// Splits a line in place into at most five fields: tabs and double quotes
// before a field are skipped; a field ends at a tab or a double quote. For
// the utility line the fifth field is the rest of the line.
std::size_t split_fields(char *line, bool utility_line, std::array<char *, kFields> &fields)
{
    std::size_t count = 0;
    char *p = line;
    while (count < kFields) {
        // A run of separators counts as one, so a field cannot be left empty: the later ones would
        // move forward. That is why unused fields hold a placeholder such as "-".
        while (*p == '\t' || *p == '"')
            ++p;
        if (*p == '\0')
            break;
        fields[count++] = p;
        // Leaves before the field is cut, so a usage text may contain tabs and double quotes.
        if (utility_line && count == kFields)
            break;
        while (*p != '\0' && *p != '\t' && *p != '"')
            ++p;
        if (*p == '\0')
            break;
        *p++ = '\0';
    }
    return count;
}

// The definition of one parameter line; false when the line is bad.
bool parse_definition(char *line, FEUTA_DEF &definition)
{
    // The fields point into the line, which is cut up in place, so the line must live as long as
    // the definition.
    std::array<char *, kFields> fields{};
    const std::size_t count = split_fields(line, false, fields);
    if (count < 2)
        return false;
    int32_t id = 0;
    // The id is optional and stays 0 when absent. It is stored in 16 bits, so a number outside
    // that range is refused here and not cut off below.
    if (count >= 3 && (CVan(fields[2], &id) != OK || id < INT16_MIN || id > INT16_MAX))
        return false;
    // A fifth field replaces the pattern in the second one, which is then ignored.
    char *pattern = count >= 5 ? fields[4] : fields[1];
    definition.name = fields[0];
    // A line without a prompt text is prompted for by its name.
    definition.prompt = count >= 4 ? fields[3] : fields[0];
    definition.id = static_cast<int16_t>(id);

    char *percent = std::strchr(pattern, '%');
    definition.prefix = pattern;
    // Without '%' the whole pattern is the prefix of a flag that takes no value.
    if (percent == nullptr) {
        if (*pattern == '\0')
            return false;
        definition.suffix = kEmptyText;
        definition.type = kPlainFlag;
        definition.occurrences = kManyTimes;
    } else {
        *percent = '\0';
        char *cursor = percent + 1;
        // The count, type letter and suffix follow one another without separators. In "-l%2S.lst"
        // one digit is found, the count is 2, the type 'S' and the suffix ".lst".
        const std::size_t digits = std::strspn(cursor, "0123456789");
        int32_t occurrences = 1;
        if (digits > 0) {
            // The digits are copied out so that CVan sees the number without the letter behind it.
            const std::string count_text(cursor, digits);
            if (CVan(count_text.c_str(), &occurrences) != OK || occurrences > kManyTimes)
                return false;
            // A count of 0 stands for many, so "%0N" takes up to 32767 integers, while "%N"
            // without a count takes one.
            if (occurrences == 0)
                occurrences = kManyTimes;
        }
        cursor += digits;
        // The letter is required after '%', so "%9" is refused just as an unknown letter is.
        if (*cursor == '\0' || kTypeLetters.find(*cursor) == std::string_view::npos)
            return false;
        definition.type = *cursor;
        definition.suffix = cursor + 1;
        definition.occurrences = static_cast<int16_t>(occurrences);
    }
    // Measured after the '%' has been overwritten with a null, so the length covers the prefix
    // alone. When both lengths are 0 the parameter is positional.
    definition.prefix_length = static_cast<int16_t>(std::strlen(definition.prefix));
    definition.suffix_length = static_cast<int16_t>(std::strlen(definition.suffix));
    return true;
}

bool starts_with_white(const std::string &text)
{
    // An empty line is not white, so it ends a utility's definitions like any other line that is
    // not indented.
    return !text.empty() && names::is_white(text[0]);
}

// The first field of a line, as split_fields finds it.
std::string_view first_field(std::string_view text)
{
    // When nothing is found the position is npos, and the minimum turns it into the length of the
    // text. A line of separators alone thus gives an empty field.
    const std::size_t start = std::min(text.find_first_not_of("\t\""), text.size());
    text.remove_prefix(start);
    return text.substr(0, std::min(text.find_first_of("\t\""), text.size()));
}

// Opens the definition file of the utility.
FILE *open_definitions(const char *utility)
{
    LOCATION location;
    char *named = nullptr;
    NMgtAt("ZR_UTEXE_DEF", &named);
    // An empty setting counts as no setting, and the installation's file is used.
    if (named != nullptr && *named != '\0') {
        if (LOfroms(LO_PATH_FILE, named, &location) != OK)
            fatal(E_UG001E_NO_DEF_FILE, UT_DEFINITION_FILE);
    } else {
        char path[LO_MAX_PATH];
        CL_ERR_DESC error{};
        if (UTdeffile(utility, path, &location, &error) != OK)
            fatal(E_UG001E_NO_DEF_FILE, UT_DEFINITION_FILE);
    }
    FILE *stream = nullptr;
    // The message names the full path here, while the failures above have no location yet and give
    // just the file name.
    if (SIopen(&location, "r", &stream) != OK)
        fatal(E_UG001E_NO_DEF_FILE, LOtos(&location));
    return stream;
}

// Reads the utility's line and its definitions.
void read_definitions(const char *utility)
{
    FILE *stream = open_definitions(utility);
    Line line;
    bool found = false;
    // Indented lines are passed over, so a parameter with the utility's name is not taken for it.
    // The first matching line wins, and lines such as comments drop out because their first field
    // differs.
    while (!found && read_line(stream, line))
        found = !starts_with_white(line.text) && first_field(line.text) == utility;
    if (!found) {
        // The stream is closed before each fatal call, since that does not return.
        SIclose(stream);
        fatal(E_UG001D_NO_UTILITY, utility);
    }
    if (line.too_long) {
        SIclose(stream);
        fatal_count(E_UG001F_BAD_DEF_LINE, 0);
    }
    std::array<char *, kFields> fields{};
    // The flag characters go on pointing into this line, so it is copied to memory that lasts
    // until the reader is closed.
    char *utility_line = tagged_copy(line.text);
    const std::size_t count = split_fields(utility_line, true, fields);
    if (count >= 4)
        reader.flag_characters = fields[3];
    // A usage text that is already there stays, because FEutaclose hands the pointer on to the
    // next reader.
    if (count >= 5 && reader.usage == nullptr)
        reader.usage = ZRSTalloc(fields[4]);

    // The definitions are the indented lines right below the utility's line. The first line that
    // is not indented ends them.
    while (read_line(stream, line) && starts_with_white(line.text)) {
        // Must come before the slot is used, because the array has room for exactly FEUTA_MAX_DEFS
        // entries.
        if (reader.definition_count == FEUTA_MAX_DEFS) {
            SIclose(stream);
            fatal_count(E_UG001B_TOO_MANY_DEFS, FEUTA_MAX_DEFS);
        }
        // The slot is filled in place and counted only after the line has proved good, so lookups
        // do not see a half-filled definition.
        FEUTA_DEF &definition = reader.definitions[reader.definition_count];
        if (line.too_long || !parse_definition(tagged_copy(line.text), definition)) {
            SIclose(stream);
            // The number shown is that of the good definitions before the bad line, so a fault in
            // the first parameter line gives 0.
            fatal_count(E_UG001F_BAD_DEF_LINE, reader.definition_count);
        }
        ++reader.definition_count;
    }
    SIclose(stream);
}

// ---- Values -----------------------------------------------------------

// Converts text into a value of the type; false when it does not convert.
// A text value is not copied yet.
bool convert(const char *text, char type, FEUTA_VALUE &value, int32_t *yes_no_status = nullptr)
{
    value = FEUTA_VALUE{};
    // The kind is set before the text is converted and stays on failure. prompt_for uses it to
    // choose the message.
    switch (type) {
    case 'N':
    case 'n':
        value.kind = FEUTA_INTEGER;
        return *text != '\0' && CVan(text, &value.value.integer) == OK;
    case 'F':
    case 'f':
        value.kind = FEUTA_FLOAT;
        return *text != '\0' && CVaf(text, '.', &value.value.number) == OK;
    case kPlainFlag: {
        int32_t status = 0;
        value.kind = FEUTA_YESNO;
        value.value.yes = ZRUGyn(text, &status);
        if (yes_no_status != nullptr)
            *yes_no_status = status;
        // Any other status means the answer was neither yes nor no, and the caller can show that
        // status as its message.
        return status == E_UG0004_ANSWER_YES || status == E_UG0005_ANSWER_NO;
    }
    default:
        value.kind = FEUTA_TEXT;
        value.value.text = const_cast<char *>(text);
        return *text != '\0';
    }
}

// A text value's own copy, which outlives the reader.
void keep_text(FEUTA_VALUE &value)
{
    // The text may still lie in a local buffer of the caller, so this must run before that buffer
    // goes. Other kinds hold their value directly and need no copy.
    if (value.kind == FEUTA_TEXT && value.value.text != nullptr &&
        (value.value.text = ZRSTalloc(value.value.text)) == nullptr)
        ZRUGbmaBadMemoryAllocation("FEuta");
}

// ---- Matching -----------------------------------------------------------

// What trying one definition on an argument gave.
enum class Try { no_match, match, error };

struct Attempt {
    Try outcome = Try::no_match;
    FEUTA_VALUE value{};
    // Becomes 2 when the value was taken from the next argument, which match_argument's caller
    // must then skip.
    int32_t consumed = 1;
    std::string text;   // the value's text, before conversion
};

void show_error(int32_t message, const char *argument)
{
    FEutaerr(message, 1, text_argument(argument));
}

// Gives no_match when a later definition may still fit, and error, with the message already shown,
// when the search must stop. A match with no occurrences left is returned without a converted
// value, and match_argument refuses it.
Attempt try_definition(const FEUTA_DEF &definition, const char *argument, const char *next)
{
    Attempt attempt;
    const std::string_view given = argument;
    const bool positional = definition.prefix_length == 0 && definition.suffix_length == 0;
    if (positional) {
        // A used-up positional definition is passed over and not reported, so that a later
        // positional one can take the argument.
        if (definition.occurrences <= 0 || is_flag_character(given.empty() ? '\0' : given[0]))
            return attempt;
        attempt.text = given;
    } else {
        // Only the start is compared and the first fitting definition in the file is taken, so a
        // longer flag must stand before a shorter one that begins the same way.
        if (!given.starts_with(definition.prefix))
            return attempt;
        const std::string_view rest =
            given.substr(static_cast<std::size_t>(definition.prefix_length));
        const char type = definition.type;
        const bool with_flag = type == 'A' || type == 'a' || type == '-';
        const bool takes_next = type == '-' || (type >= 'A' && type <= 'Z');
        if (type == kPlainFlag) {
            // Ends the whole search: with a plain "-v" defined, "-vx" is an error even if a later
            // definition has that prefix.
            if (!rest.empty()) {
                show_error(E_UG0014_UNKNOWN_FLAG, argument);
                attempt.outcome = Try::error;
                return attempt;
            }
            attempt.outcome = Try::match;
            attempt.value.kind = FEUTA_YESNO;
            attempt.value.value.yes = 1;
            return attempt;
        }
        if (!rest.empty() || !takes_next) {
            attempt.text = with_flag ? given : rest;
        } else {
            // The next argument is not taken when it starts like a flag. With '-' as a flag
            // character a negative number must therefore be attached, as in "-c-5" and not "-c
            // -5".
            if (next == nullptr || is_flag_character(next[0])) {
                show_error(E_UG0012_FLAG_NEEDS_VALUE, argument);
                attempt.outcome = Try::error;
                return attempt;
            }
            // For "-w" followed by "y" a type that keeps the flag gives "-wy", the others give
            // "y".
            attempt.text = with_flag ? std::string(given) + next : std::string(next);
            attempt.consumed = 2;
        }
        if (definition.suffix_length > 0) {
            // A wrong suffix is no error yet, so several definitions can share a prefix and differ
            // in the suffix. With "-l%2S.lst" the argument "-la.lst" leaves "a".
            if (!std::string_view(attempt.text).ends_with(definition.suffix))
                return attempt;
            attempt.text.resize(attempt.text.size() -
                                static_cast<std::size_t>(definition.suffix_length));
        }
        // Tested after prefix and suffix have fitted, so that one "-l" too many is reported as not
        // expected and not as an unknown flag.
        if (definition.occurrences <= 0) {
            attempt.outcome = Try::match;
            return attempt;
        }
    }
    // Text that does not convert leaves no_match, which lets "db" pass an integer parameter and
    // reach a text one behind it.
    if (convert(attempt.text.c_str(), definition.type, attempt.value))
        attempt.outcome = Try::match;
    return attempt;
}

void record(const FEUTA_DEF *definition, const FEUTA_VALUE &value)
{
    // There is no bounds check because FEutaopen makes room for one entry per argument, and each
    // entry uses up at least one.
    reader.matched[reader.matched_count++] = Matched{definition, value};
}

// Matches the argument at `index`; returns the arguments consumed, or 0
// after showing an error.
int32_t match_argument(int32_t index)
{
    // A null argument is treated as an empty one and recorded as blank.
    const char *raw = reader.arguments[index] != nullptr ? reader.arguments[index] : "";
    const char *next = index + 1 < reader.argument_count ? reader.arguments[index + 1] : nullptr;
    const char *argument = raw;
    while (names::is_white(*argument))
        ++argument;
    if (*argument == '\0') {
        // Blank arguments are recorded without a value, so the positions of those after them still
        // count them.
        record(&kBlankDefinition, FEUTA_VALUE{});
        return 1;
    }
    for (int32_t i = 0; i < reader.definition_count; ++i) {
        FEUTA_DEF &definition = reader.definitions[i];
        // Parameters of this type cannot be given on the command line, they are there for prompts.
        if (definition.type == '?')
            continue;
        Attempt attempt = try_definition(definition, argument, next);
        if (attempt.outcome == Try::error)
            return 0;
        if (attempt.outcome == Try::no_match)
            continue;
        if (definition.occurrences <= 0) {
            show_error(E_UG0013_NOT_EXPECTED, definition.prefix);
            return 0;
        }
        // Counted down only after the value has converted, so a definition that was merely tried
        // loses nothing.
        --definition.occurrences;
        // The attempt was returned by value, and a short string may keep its characters inside the
        // object, so the pointer set by convert is renewed before the text is copied.
        if (attempt.value.kind == FEUTA_TEXT)
            attempt.value.value.text = attempt.text.data();
        keep_text(attempt.value);
        record(&definition, attempt.value);
        return attempt.consumed;
    }
    // Reached when no definition fits. The first character decides whether the argument is called
    // an unknown flag or an unexpected value.
    show_error(is_flag_character(argument[0]) ? E_UG0014_UNKNOWN_FLAG : E_UG0013_NOT_EXPECTED,
               argument);
    return 0;
}

const FEUTA_DEF *definition_named(std::string_view name)
{
    // The first definition with the name wins when several share it.
    for (int32_t i = 0; i < reader.definition_count; ++i)
        if (name == reader.definitions[i].name)
            return &reader.definitions[i];
    return nullptr;
}

// Prompts for a parameter that was not given: 0 with the value, 1 after
// showing E_UG0010.
int32_t prompt_for(const FEUTA_DEF &definition, int32_t mode, FEUTA_VALUE &value,
                   int32_t &position)
{
    std::array<char, kAnswerSize> answer{};
    FEprompt(definition.prompt, 0, kAnswerSize, answer.data());
    bool accepted = false;
    value = FEUTA_VALUE{};
    if (answer[0] == '\0') {
        // An empty answer is accepted in this mode alone, and the value then has no kind.
        accepted = mode == FEUTA_PROMPT_EMPTY;
    } else if (definition.type == '?') {
        value.kind = FEUTA_TEXT;
        accepted = true;
    } else {
        int32_t yes_no_status = 0;
        accepted = convert(answer.data(), definition.type, value, &yes_no_status);
        if (!accepted) {
            // A text that is not empty converts, so what remains after the two number kinds is a
            // yes or no answer, whose status is itself the message.
            const int32_t message = value.kind == FEUTA_INTEGER ? E_UG0019_NOT_INTEGER
                                    : value.kind == FEUTA_FLOAT ? E_UG001A_NOT_FLOAT
                                                                : yes_no_status;
            ZRUGerr(message, UG_ERR_ERROR, 1, definition.prompt);
            // Clears the kind that convert left, so the caller does not see a refused answer as a
            // value.
            value = FEUTA_VALUE{};
        }
    }
    if (!accepted) {
        // A flag is named by its prefix, such as '-c'. A positional parameter has none and is
        // named by its prompt text.
        show_error(E_UG0010_NO_VALUE,
                   *definition.prefix != '\0' ? definition.prefix : definition.prompt);
        return 1;
    }
    // The text still points into the answer buffer, which ends with this call.
    keep_text(value);
    // Refused answers use no position. The answer is not added to the matched arguments either, so
    // asking for the same name again prompts again.
    position = reader.next_prompted++;
    return 0;
}

}  // namespace

// Reads the definitions, then matches the arguments from left to right. It returns 1 at the first
// bad argument, after showing the error, and the earlier matches can still be read. FEutaclose is
// needed in both cases, and before another utility is opened, since the tag kept here is
// overwritten.
extern "C" int32_t FEutaopen(int32_t argc, char **argv, const char *utility)
{
    reader.program = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
    reader.utility = utility != nullptr ? utility : "";
    reader.argument_count = argc > 1 && argv != nullptr ? argc - 1 : 0;
    reader.arguments = reader.argument_count > 0 ? argv + 1 : nullptr;
    reader.tag = FEbegintag();
    if (reader.tag == 0)
        ZRUGbmaBadMemoryAllocation("FEuta");
    // Room for at least one entry, so that a call without arguments does not ask for zero bytes.
    reader.matched = static_cast<Matched *>(
        tagged(sizeof(Matched) * static_cast<std::size_t>(std::max(reader.argument_count, 1))));
    // The array gets its full size at once and does not move, which the pointers kept in the
    // matched entries depend on.
    reader.definitions = static_cast<FEUTA_DEF *>(tagged(sizeof(FEUTA_DEF) * FEUTA_MAX_DEFS));
    reader.matched_count = 0;
    reader.definition_count = 0;
    read_definitions(reader.utility);
    FEendtag();
    for (int32_t index = 0; index < reader.argument_count;) {
        const int32_t consumed = match_argument(index);
        if (consumed == 0)
            return 1;
        // Moves by 2 when a flag took its value from the next argument, so that value is not
        // matched on its own.
        index += consumed;
    }
    return 0;
}

// Looks among the matched arguments first and turns to the mode only when the wanted occurrence is
// missing. Returns 0 with value and position set, or 1 when there is no value.
extern "C" int32_t FEutaget(const char *name, int32_t occurrence, int32_t mode,
                            FEUTA_VALUE *value, int32_t *position)
{
    const std::string_view wanted = name != nullptr ? name : "";
    int32_t found = -1;
    int32_t seen = 0;
    for (int32_t i = 0; i < reader.matched_count; ++i) {
        if (wanted != reader.matched[i].definition->name)
            continue;
        // A negative occurrence lets the scan run to the end, so the last match is the one that
        // stays.
        if (occurrence < 0) {
            found = i;
        } else if (seen++ == occurrence) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        *value = reader.matched[found].value;
        *position = found + 1;
        return 0;
    }
    const FEUTA_DEF *definition = definition_named(wanted);
    // A name without a definition is a mistake in the calling program and not in its arguments, so
    // it ends the process whatever the mode.
    if (definition == nullptr) {
        ZRUGfer(stderr, E_UG001C_UNDEFINED_NAME, UG_ERR_FATAL, 1,
                text_argument(name != nullptr ? name : ""));
        PCexit(-1);
    }
    if (mode == FEUTA_OPTIONAL)
        return 1;
    if (mode == FEUTA_REQUIRED) {
        FEutaerr(E_UG0015_REQUIRED_MISSING, 1, definition->prompt);
        // The exit handler is run explicitly here, because the message above is shown as an
        // ordinary error and not a fatal one.
        FEexits(nullptr);
        PCexit(1);
    }
    // Any other mode prompts. The mode is passed on because it decides whether an empty answer
    // will do.
    return prompt_for(*definition, mode, *value, *position);
}

extern "C" int32_t FEutapget(int32_t position, char **name, int32_t *id, FEUTA_VALUE *value)
{
    if (position < 1 || position > reader.matched_count)
        return 1;
    // Positions count from 1. The name handed out lies in the reader's memory and must not be used
    // after FEutaclose, whereas text values are copies.
    const Matched &entry = reader.matched[position - 1];
    *name = entry.definition->name;
    *id = entry.definition->id;
    *value = entry.value;
    return 0;
}

// Still answers after FEutaclose, which keeps this pointer. It is the caller's argv[0] and not a
// copy.
extern "C" const char *FEutaname(void) { return reader.program; }

extern "C" const char *FEutapfx(int32_t id)
{
    // Definitions without an id have the id 0, so asking for 0 gives the first of them.
    for (int32_t i = 0; i < reader.definition_count; ++i)
        if (reader.definitions[i].id == id)
            return reader.definitions[i].prefix;
    return kEmptyText;
}

extern "C" void FEutaclose(void)
{
    // Frees the definitions and the matched entries together. The tag is 0 after a close, so a
    // second close frees nothing.
    if (reader.tag != 0)
        ZRUGtagFree(reader.tag);
    // Starting from a new Reader also sets the prompt positions back and forgets the definitions,
    // so a FEutaget after this finds no name and ends the process.
    Reader fresh;
    fresh.usage = reader.usage;
    fresh.program = reader.program;
    reader = fresh;
}

extern "C" void FEutaerr(int32_t message, int32_t nargs, ...)
{
    // Cleared first, because all the slots are passed on below however few were given.
    std::array<void *, UG_MAX_ARGUMENTS> arguments{};
    const int32_t count = std::clamp<int32_t>(nargs, 0, UG_MAX_ARGUMENTS);
    va_list list;
    va_start(list, nargs);
    // Every argument is read as a pointer, so numbers must be passed by their address.
    for (int32_t i = 0; i < count; ++i)
        arguments[static_cast<std::size_t>(i)] = va_arg(list, void *);
    va_end(list);
    ZRUGfer(stdout, message, UG_ERR_ERROR, count, arguments[0], arguments[1], arguments[2],
            arguments[3], arguments[4], arguments[5], arguments[6], arguments[7], arguments[8],
            arguments[9]);
    // The utility's name comes from the reader, so this has to be called before FEutaclose for the
    // usage line to name it.
    ZRUGfer(stdout, E_UG0011_USAGE, UG_ERR_ERROR, 2, text_argument(reader.utility),
            reader.usage != nullptr ? reader.usage : kEmptyText);
}

namespace {

// Stores a value into the caller's variable of a descriptor's type; a value
// of another kind leaves the variable as it is.
void store(const UG_ARG_DESC &descriptor, const FEUTA_VALUE &value)
{
    // The type tells what the variable pointer really points at: a char pointer, a 32-bit integer
    // or a double. A table row with the wrong type would write the wrong size.
    switch (descriptor.type) {
    case DB_CHR_TYPE:
        if (value.kind == FEUTA_TEXT)
            *static_cast<char **>(descriptor.variable) = value.value.text;
        break;
    case DB_INT_TYPE:
        if (value.kind == FEUTA_INTEGER)
            *static_cast<int32_t *>(descriptor.variable) = value.value.integer;
        break;
    case DB_FLT_TYPE:
        if (value.kind == FEUTA_FLOAT)
            *static_cast<double *>(descriptor.variable) = value.value.number;
        break;
    // Any value that was found sets 1, whatever it says. Nothing here writes 0, so the caller must
    // clear the variable beforehand.
    case UG_ARG_PRESENCE:
        *static_cast<int32_t *>(descriptor.variable) = 1;
        break;
    default:
        break;
    }
}

bool is_empty_text(const FEUTA_VALUE &value)
{
    // A value of another kind counts as empty too, which covers a blank or missing answer.
    return value.kind != FEUTA_TEXT || value.value.text == nullptr || *value.value.text == '\0';
}

}  // namespace

extern "C" int32_t ZRUGuapParse(int32_t argc, char **argv, const char *utility,
                                UG_ARG_DESC *descriptors)
{
    // The values are gathered first and stored only when the whole parse
    // succeeds, so a failure leaves every variable as it was.
    struct Found {
        // Points into the caller's table, which must not change during the parse.
        const UG_ARG_DESC *descriptor;
        FEUTA_VALUE value;
    };
    std::vector<Found> found;
    int32_t result = FEutaopen(argc, argv, utility);
    // Stops at the first needed value that is missing. After a failed open it does not run at all,
    // so no prompts follow a bad command line.
    for (const UG_ARG_DESC *descriptor = descriptors;
         result == 0 && descriptor != nullptr && descriptor->name != nullptr; ++descriptor) {
        FEUTA_VALUE value{};
        int32_t position = 0;
        const bool needed = descriptor->mode == FEUTA_PROMPT;
        // Occurrence 0 asks for the first match, so repeats of an argument have no effect here. A
        // missing value fails the parse only if the mode is FEUTA_PROMPT. In the other modes the
        // variable is left alone.
        if (FEutaget(descriptor->name, 0, descriptor->mode, &value, &position) != 0)
            result = needed ? 1 : 0;
        else if (needed && descriptor->type == DB_CHR_TYPE && is_empty_text(value))
            result = 1;
        else
            found.push_back(Found{descriptor, value});
    }
    // Runs on failure as well, since FEutaopen leaves the reader open. The values gathered stay
    // good, because their texts are copies outside the reader.
    FEutaclose();
    if (result == 0)
        for (const Found &entry : found)
            store(*entry.descriptor, entry.value);
    return result;
}
