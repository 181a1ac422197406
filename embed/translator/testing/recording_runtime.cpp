// The recording run time: every call that translated programs make writes
// one line to the file named by ZR_RECRT_TRACE, the routine's name and its
// arguments (integers in decimal, texts quoted, null pointers 0, other
// pointers "ptr", routines "fn", a host value as indicator, by-address
// flag, type, length and the value at its address). Results, and the values
// that output calls store, come in order from the file named by
// ZR_RECRT_SCRIPT, one line "routine result [sqlcode=n] [value]" per call,
// where sqlcode=n leaves n in sqlca.sqlcode as the call returns (a failed
// statement, a row not found); a call without a line returns 0 and stores
// nothing.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "eqsqlda.h"

extern "C" {
// The area has C linkage, so a translated program that refers to sqlca shares this object. In this
// run time only Call::done writes to it, and only when a script line carries sqlcode=n. Other
// calls leave the previous code standing, so a script that simulates a failure needs a later
// sqlcode=0 to clear it.
ZRSQLCA sqlca = {{'S', 'Q', 'L', 'C', 'A', ' ', ' ', ' '}, 136, 0, 0, {}, {}, {}, {}, {}};
}

namespace {

// Upper bound on the texts read from an argument list that a null pointer should end; reading
// stops after this many even if no null has turned up.
constexpr int kVariadicLimit = 20;
// Counts the format itself, so QAprintf reads at most 13 - 1 = 12 values after it.
constexpr int kPaddedArguments = 13;

// A script line's word that sets sqlca.sqlcode.
constexpr const char *kSqlcodeWord = "sqlcode=";

// The script: per routine, its lines in order ("result [value]").
struct Script {
    // Tells "not read yet" from "read but empty"; without it a run that has no script would look
    // for one again at every call.
    bool loaded = false;
    // Each routine has its own queue, so only the order among lines of the same routine matters.
    // Lines for two different routines can be interleaved in any way without changing what either
    // one returns.
    std::map<std::string, std::deque<std::string>> lines;
};
Script script;

// Runs once, from the first Call::done. A variable that is unset or empty, or a file that cannot
// be opened, leaves the map empty, and every recorded call then returns 0.
void load_script()
{
    // Set before the early return, so that a missing script name also counts as loaded.
    script.loaded = true;
    const char *name = std::getenv("ZR_RECRT_SCRIPT");
    if (name == nullptr || name[0] == '\0')
        return;
    std::ifstream file(name);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string routine;
        // Skips blank lines, which have no first word to serve as a routine name.
        if (!(words >> routine))
            continue;
        std::string rest;
        // Keeps the rest of the line unparsed, with its leading blank: "ZRnextget 1 abc" is filed
        // under ZRnextget as " 1 abc". Call::done splits it later and skips that blank.
        std::getline(words, rest);
        // A line holding just the routine's name is queued as an empty entry. It still uses up one
        // call, which returns 0 and stores nothing.
        script.lines[routine].push_back(rest);
    }
}

// Returns the trace stream, or null when tracing is off; callers have to test for null.
FILE *trace_file()
{
    // The initializer runs only on the first call, so the environment is read once and the stream
    // stays open for the rest of the run. A failed open is not tried again.
    static FILE *trace = [] {
        const char *name = std::getenv("ZR_RECRT_TRACE");
        // Append mode adds to what the file already holds, so several programs run in turn can
        // share one trace; a test that wants a fresh trace has to remove the old file first.
        return name != nullptr && name[0] != '\0' ? std::fopen(name, "a") : nullptr;
    }();
    return trace;
}

// Renders exactly `length` bytes, including null bytes, as one printable token. Escaping keeps
// every call on a single trace line and makes blanks, quotes and control bytes unambiguous: a tab
// becomes \011 and a null byte \000.
std::string quoted(const char *text, std::size_t length)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        // Where plain char is signed, a byte of 0x80 or more would otherwise be negative, and the
        // octal format would print it as a long integer instead of three digits.
        const auto c = static_cast<unsigned char>(text[i]);
        // The escape character has to be escaped along with the quote, or a literal backslash
        // followed by n would read the same as a newline.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            // A backslash, three digits and the terminator take five bytes. The fixed width of
            // three digits keeps a digit that follows in the text from being read as part of the
            // escape.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Quotes a text up to its null byte, but looks at no more than `length` bytes when that is
// positive, so a full buffer without a terminator is not overrun. A length of 0 or less means no
// limit, and the text must then be terminated. The pointer must not be null; both callers test it
// first.
std::string bounded(const char *text, int length)
{
    const std::size_t room = length > 0 ? static_cast<std::size_t>(length) : SIZE_MAX;
    return quoted(text, strnlen(text, room));
}

// The value of a host variable, by host type.
std::string value_at(int type, int length, const void *address)
{
    // Comes before any look at the type, so a null address gives a bare 0 for every type, while an
    // empty text gives a pair of quotes.
    if (address == nullptr)
        return "0";
    const auto *bytes = static_cast<const char *>(address);
    switch (type) {
    // An integer whose width is `length` bytes; any length other than 1, 2 or 8 is read as four
    // bytes. The copies through memcpy avoid relying on the address being aligned for the integer
    // type.
    case 30: {
        int64_t value = 0;
        switch (length) {
        // Going through signed char makes the byte 0xFF come out as -1 rather than 255, whatever
        // the sign of plain char.
        case 1: value = static_cast<signed char>(bytes[0]); break;
        case 2: { int16_t v; std::memcpy(&v, bytes, 2); value = v; break; }
        case 8: std::memcpy(&value, bytes, 8); break;
        default: { int32_t v; std::memcpy(&v, bytes, 4); value = v; break; }
        }
        return std::to_string(value);
    }
    // A length of 4 selects a float, and anything else, 0 included, reads eight bytes as a double.
    case 31: {
        double value = 0;
        if (length == 4) {
            float f;
            std::memcpy(&f, bytes, 4);
            value = f;
        } else {
            std::memcpy(&value, bytes, 8);
        }
        char text[40];
        // This format keeps six significant digits, so 1234567.0 is recorded as 1.23457e+06 and
        // values that differ only beyond the sixth digit look the same in the trace.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // Both types are read as texts that end at a null byte, with `length` as the limit when it is
    // positive.
    case 32:
    case 53:
        return bounded(bytes, length);
    // Takes the full length without looking for a terminator, so trailing blanks and embedded null
    // bytes show in the trace. With no positive length the result is an empty quoted text.
    case 20:
        return quoted(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
    // The layout is a two-byte count in the machine's byte order followed by the data, and
    // `length` covers both parts. The count is capped by the room: with length 12 there is room
    // for 10 bytes, so a count of 15 records 10.
    case 21:
    case 24: {
        uint16_t count;
        std::memcpy(&count, bytes, 2);
        const std::size_t room = length > 2 ? static_cast<std::size_t>(length - 2) : 0;
        return quoted(bytes + 2, count < room ? count : room);
    }
    // Records a fixed word for this type without reading the memory behind the address.
    case 44:
        return "dbv";
    // With an unknown type the layout is unknown too, so the address is not followed.
    default:
        return "?";
    }
}

// Stores a script value into an output host variable.
void store(const std::string &text, short *indicator, int type, int length, void *address)
{
    // The word null stands for a null value: the indicator becomes -1 and the variable keeps its
    // old contents. Without an indicator nothing changes. As a result a script cannot store the
    // text "null" itself.
    if (text == "null") {
        if (indicator != nullptr)
            *indicator = -1;
        return;
    }
    // Done ahead of the address test, so a call with an indicator but no variable still gets its
    // indicator cleared.
    if (indicator != nullptr)
        *indicator = 0;
    if (address == nullptr)
        return;
    auto *bytes = static_cast<char *>(address);
    switch (type) {
    // Mirrors the widths of value_at, with four bytes for any length other than 1, 2 or 8. Text
    // that does not start with a number is stored as 0, and a value too wide keeps its low bytes,
    // so 300 in one byte becomes 44.
    case 30: {
        const int64_t value = std::strtoll(text.c_str(), nullptr, 10);
        if (length == 1) { const auto v = static_cast<signed char>(value); std::memcpy(bytes, &v, 1); }
        else if (length == 2) { const auto v = static_cast<int16_t>(value); std::memcpy(bytes, &v, 2); }
        else if (length == 8) { std::memcpy(bytes, &value, 8); }
        else { const auto v = static_cast<int32_t>(value); std::memcpy(bytes, &v, 4); }
        break;
    }
    // Uses the same choice of width as value_at: a float for length 4, otherwise eight bytes.
    case 31: {
        const double value = std::strtod(text.c_str(), nullptr);
        if (length == 4) { const auto v = static_cast<float>(value); std::memcpy(bytes, &v, 4); }
        else { std::memcpy(bytes, &value, 8); }
        break;
    }
    case 32: {
        // A length of 0 leaves the room to the program, as the run time does.
        std::size_t count = text.size();
        // One byte has to stay free for the terminator, hence the comparison with >=: "abcdef"
        // into length 5 is stored as "abcd" and a null byte.
        if (length > 0 && count >= static_cast<std::size_t>(length))
            count = static_cast<std::size_t>(length) - 1;
        std::memcpy(bytes, text.data(), count);
        bytes[count] = '\0';
        break;
    }
    // Fixed width without a terminator: the text is cut or padded with blanks to fill the length
    // exactly, so "ab" into length 5 becomes "ab" and three blanks. A length of 0 or less writes
    // nothing.
    case 20: {
        const std::size_t room = length > 0 ? static_cast<std::size_t>(length) : 0;
        const std::size_t count = text.size() < room ? text.size() : room;
        std::memcpy(bytes, text.data(), count);
        std::memset(bytes + count, ' ', room - count);
        break;
    }
    // Writes the count and then the data, the layout value_at reads back. "abc" into length 12
    // stores the count 3 and three bytes, and the bytes after them keep their old contents. A
    // length of 2 or less leaves no room for data, yet the two-byte count of 0 is still written.
    case 21:
    case 24: {
        const std::size_t room = length > 2 ? static_cast<std::size_t>(length - 2) : 0;
        const auto count = static_cast<uint16_t>(text.size() < room ? text.size() : room);
        std::memcpy(bytes, &count, 2);
        std::memcpy(bytes + 2, text.data(), count);
        break;
    }
    // Other types get no value, though their indicator has already been set to 0 above.
    default:
        break;
    }
}

// One call being recorded.
class Call {
public:
    // Keeps the name pointer without copying it, so the text must outlive the object; the __func__
    // array that CALL passes lasts for the whole program. The trace line starts with the same name
    // that later selects the script queue.
    explicit Call(const char *name) : name_(name), line_(name) {}

    // Like the other recorders it returns the object itself, so a routine's chain reads from left
    // to right in the order the words appear on the line.
    Call &i(long value) { return word(std::to_string(value)); }
    Call &d(double value)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%g", value);
        return word(text);
    }
    // A null pointer gives a bare 0 and an empty text gives a pair of quotes, so the trace tells
    // the two apart. The limit of 0 means the text must be terminated.
    Call &s(const char *text) { return word(text != nullptr ? bounded(text, 0) : "0"); }
    // The address itself is left out because it can change from run to run, which would make
    // traces impossible to compare.
    Call &p(const void *pointer) { return word(pointer != nullptr ? "ptr" : "0"); }
    Call &f(ZR_HANDLER_ROUTINE routine) { return word(routine != nullptr ? "fn" : "0"); }
    // The ampersand separates an indicator that holds 0, written &0, from an absent one, written
    // 0. For output calls this is the value before the call stores anything.
    Call &indicator(const short *ind) { return word(ind != nullptr ? "&" + std::to_string(*ind) : "0"); }

    // A host value passed in, and the type, length and value alone.
    Call &in(short *ind, int by_address, int type, int length, const void *address)
    {
        // The flag is only recorded; the address is followed either way and must point at the
        // value. An int variable holding 7, passed by address without an indicator as type 30 and
        // length 4, gives "0 1 30 4 7".
        return indicator(ind).i(by_address).value(type, length, address);
    }
    Call &value(int type, int length, const void *address)
    {
        i(type).i(length);
        return word(value_at(type, length, address));
    }

    // A host value the call stores into; the value comes from the script.
    Call &out(short *ind, int by_address, int type, int length, void *address)
    {
        // Only remembers the target; done() fills it in later. That lets a routine go on recording
        // arguments after the output variable. There is one slot, so a second out() in the same
        // chain would replace the first.
        out_ = {true, ind, type, length, address};
        indicator(ind).i(by_address).i(type).i(length);
        // The variable's current contents are not read, since a program may well pass an output
        // variable it has not yet set.
        return word(address != nullptr ? "out" : "0");
    }

    // Writes the line and returns the script's result.
    int done()
    {
        if (FILE *trace = trace_file(); trace != nullptr) {
            std::fprintf(trace, "%s\n", line_.c_str());
            // Pushes the line out at once, so the trace still shows the last call made if the
            // program then aborts.
            std::fflush(trace);
        }
        if (!script.loaded)
            load_script();
        auto found = script.lines.find(name_);
        // Covers both a routine the script does not name and one whose lines are used up.
        // sqlca.sqlcode keeps whatever an earlier call left there.
        if (found == script.lines.end() || found->second.empty())
            return 0;
        // Has to be a copy, because pop_front destroys the queued string.
        const std::string entry = found->second.front();
        found->second.pop_front();
        std::istringstream words(entry);
        long result = 0;
        // If the entry does not start with a number the result is 0 and the stream stays failed,
        // so the read below yields no value either.
        words >> result;
        std::string value;
        // Drops the blanks before the value but keeps those inside and after it, so a scripted
        // text can contain spaces.
        std::getline(words >> std::ws, value);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The entry "0 sqlcode=100 abc" returns 0, sets sqlca.sqlcode to 100 and
        // leaves "abc" as the value to store.
        if (value.rfind(kSqlcodeWord, 0) == 0) {
            std::istringstream status(value.substr(std::strlen(kSqlcodeWord)));
            status >> sqlca.sqlcode;
            std::getline(status >> std::ws, value);
        }
        // An empty value leaves both the variable and its indicator untouched, which is different
        // from the word null.
        if (out_.wanted && !value.empty())
            store(value, out_.indicator, out_.type, out_.length, out_.address);
        return static_cast<int>(result);
    }

private:
    // Puts the blank in front of each word, so a line never ends in a stray blank.
    Call &word(const std::string &text)
    {
        line_ += ' ';
        line_ += text;
        return *this;
    }

    struct Output {
        // Set by out() even when the address is null, so that the indicator can still be updated.
        bool wanted = false;
        short *indicator = nullptr;
        int type = 0;
        int length = 0;
        void *address = nullptr;
    };

    const char *name_;
    std::string line_;
    Output out_;
};

// Takes the name of the function it is expanded in, so it must stand directly in the body of each
// run-time routine; in a shared helper it would record the helper's name. Renaming a routine
// therefore changes its trace lines and the name that scripts must use.
#define CALL Call(__func__)

// A list of texts ended by a null pointer.
void texts_until_null(Call &call, va_list list)
{
    // The null that ends the list is not recorded. The caller starts and ends the list, and after
    // this loop may do nothing with it except end it.
    for (int i = 0; i < kVariadicLimit; ++i) {
        const char *text = va_arg(list, const char *);
        if (text == nullptr)
            break;
        call.s(text);
    }
}

// A fixed set of N cells handed out in turn, so that a value can be passed by address without
// anyone having to free it. A returned pointer keeps its value until N further stores have been
// made.
template <class T, std::size_t N>
class Ring {
public:
    T *store(T value)
    {
        T *cell = &cells_[next_];
        // Wraps back to the first cell: with N = 16 the index goes from 15 to 0, and the 17th
        // store overwrites the first.
        next_ = (next_ + 1) % N;
        *cell = value;
        return cell;
    }

private:
    std::array<T, N> cells_{};
    std::size_t next_ = 0;
};

// Integers and doubles rotate separately, so up to 16 of each can be in use at once, for example
// within the arguments of one call.
Ring<int, 16> integer_cells;
Ring<double, 16> double_cells;

}  // namespace

extern "C" {

// Turns a plain value into an address that the by-address routines can follow. It makes no Call,
// so it writes no trace line and uses no script line; the same goes for ZRLQdbl.
int *ZRLQint(int value) { return integer_cells.store(value); }
double *ZRLQdbl(double value) { return double_cells.store(value); }
int ZRsqGdInit(short host_type, void *address) { return CALL.i(host_type).p(address).done(); }

int ZRf_(void) { return CALL.done(); }
int ZRflush(const char *file, int line) { return CALL.s(file).i(line).done(); }
int ZRnexec(void) { return CALL.done(); }
int ZRnextget(void) { return CALL.done(); }
int ZRputdomio(short *ind, int byref, int type, int len, const void *addr)
{ return CALL.in(ind, byref, type, len, addr).done(); }
// The format is recorded as text, but the address array only as present or absent; its elements
// are not followed or filled in.
int ZRparret(const char *format, void *addresses) { return CALL.s(format).p(addresses).done(); }
int ZRparset(const char *format, void *addresses) { return CALL.s(format).p(addresses).done(); }
int ZRgetdomio(short *ind, int byref, int type, int len, void *addr)
{ return CALL.out(ind, byref, type, len, addr).done(); }
int ZRretinit(const char *file, int line) { return CALL.s(file).i(line).done(); }
int ZRsexec(void) { return CALL.done(); }
int ZRsyncup(const char *file, int line) { return CALL.s(file).i(line).done(); }
int ZRtupget(void) { return CALL.done(); }
int ZRwritio(int trim, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.i(trim).in(ind, byref, type, len, addr).done(); }
int ZRxact(int code) { return CALL.i(code).done(); }
int ZRvarstrio(short *ind, int byref, int type, int len, const void *addr)
{ return CALL.in(ind, byref, type, len, addr).done(); }
int ZRbreak(void) { return CALL.done(); }
int ZRerrtest(void) { return CALL.done(); }
int ZRexit(void) { return CALL.done(); }
int ZRexExec(int kind, const char *name, int id1, int id2) { return CALL.i(kind).s(name).i(id1).i(id2).done(); }
int ZRexDefine(int kind, const char *name, int id1, int id2) { return CALL.i(kind).s(name).i(id1).i(id2).done(); }
int ZRutsys(int operation, const char *name, const char *value) { return CALL.i(operation).s(name).s(value).done(); }
// The variable argument list cannot be read inside one chained expression, so the Call is kept in
// a local object that the helper extends. The CALL macro still expands here and picks up this
// routine's name.
int ZRtmzopen(int host_language, ...)
{
    Call call = CALL;
    call.i(host_language);
    va_list list;
    va_start(list, host_language);
    texts_until_null(call, list);
    va_end(list);
    return call.done();
}

int ZRLQssSetSqlio(int item, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.i(item).in(ind, byref, type, len, addr).done(); }
// The item comes after the output variable, as in the parameter list. This works because out()
// only notes the target, and the value is stored when done() runs.
int ZRLQisInqSqlio(short *ind, int byref, int type, int len, void *addr, int item)
{ return CALL.out(ind, byref, type, len, addr).i(item).done(); }
// The handler is recorded as present or absent and is not kept or called, so a script cannot make
// it run.
int ZRLQshSetHandler(int kind, ZR_HANDLER_ROUTINE routine) { return CALL.i(kind).f(routine).done(); }
int ZReqiqio(short *ind, int byref, int type, int len, void *addr, const char *item)
{ return CALL.out(ind, byref, type, len, addr).s(item).done(); }
int ZReqstio(const char *item, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(item).in(ind, byref, type, len, addr).done(); }
int ZRLQesEvStat(int mode, int wait) { return CALL.i(mode).i(wait).done(); }

int ZRLQpriProcInit(int kind, const char *name) { return CALL.i(kind).s(name).done(); }
int ZRLQprvProcValio(const char *name, int by_reference, short *ind, int byref, int type, int len,
                     const void *addr)
{ return CALL.s(name).i(by_reference).in(ind, byref, type, len, addr).done(); }
int ZRLQprsProcStatus(void) { return CALL.done(); }
int ZRLQprvProcGTTParm(const char *name, const char *table) { return CALL.s(name).s(table).done(); }
int ZRLQldh_LoDataHandler(int mode, short *ind, ZR_HANDLER_ROUTINE handler, void *user_data)
{ return CALL.i(mode).indicator(ind).f(handler).p(user_data).done(); }
// The three addresses are recorded as plain pointers, not as output targets. The call leaves all
// of them unchanged, and a script line can supply just the result and sqlcode.
int ZRLQlgd_LoGetData(int flags, int type, int len, void *addr, int max_length, int *segment_length,
                      int *data_end)
{ return CALL.i(flags).i(type).i(len).p(addr).i(max_length).p(segment_length).p(data_end).done(); }
// Uses value() rather than in(), because this call has neither an indicator nor a by-address flag
// to record.
int ZRLQlpd_LoPutData(int flags, int type, int len, const void *addr, int segment_length, int data_end)
{ return CALL.i(flags).value(type, len, addr).i(segment_length).i(data_end).done(); }
int ZRLQled_LoEndData(void) { return CALL.done(); }

int ZRcsRetrieve(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsOpen(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsQuery(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsGetio(short *ind, int byref, int type, int len, void *addr)
{ return CALL.out(ind, byref, type, len, addr).done(); }
int ZRcsClose(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsDelete(const char *table, const char *name, int id1, int id2)
{ return CALL.s(table).s(name).i(id1).i(id2).done(); }
int ZRcsReplace(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsERetrieve(void) { return CALL.done(); }
int ZRcsParGet(const char *format, void *arguments) { return CALL.s(format).p(arguments).done(); }
int ZRcsERplace(const char *name, int id1, int id2) { return CALL.s(name).i(id1).i(id2).done(); }
int ZRcsRdO(int mode, const char *text) { return CALL.i(mode).s(text).done(); }

// Descriptors are noted only as present or absent, here and in the other routines that take one;
// the variables they describe are neither read nor filled.
int ZRcsDaGet(int language, struct SQLDA *sqlda) { return CALL.i(language).p(sqlda).done(); }
int ZRsqConnect(int host_language, const char *target, const char *s1, const char *s2,
                const char *s3, const char *s4, const char *s5, const char *s6, const char *s7,
                const char *s8, const char *s9, const char *s10, const char *s11, const char *s12,
                const char *s13)
{
    Call call = CALL;
    call.i(host_language).s(target);
    // Stops at the first null, so the trailing null arguments do not appear on the line, and a
    // text placed after a null would be left out as well.
    for (const char *text : {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13}) {
        if (text == nullptr)
            break;
        call.s(text);
    }
    return call.done();
}
int ZRsqDisconnect(void) { return CALL.done(); }
int ZRsqFlush(const char *file, int line) { return CALL.s(file).i(line).done(); }
// Whichever area is passed, a scripted sqlcode goes to the global sqlca of this run time.
int ZRsqInit(void *sqlca_area) { return CALL.p(sqlca_area).done(); }
int ZRsqStop(struct ZRSQLCA *sqlca_area) { return CALL.p(sqlca_area).done(); }
int ZRsqUser(const char *user) { return CALL.s(user).done(); }
int ZRsqPrint(struct ZRSQLCA *sqlca_area) { return CALL.p(sqlca_area).done(); }
int ZRsqMods(int code) { return CALL.i(code).done(); }
int ZRsqParms(int operation, const char *name, int type, const char *text, int value)
{ return CALL.i(operation).s(name).i(type).s(text).i(value).done(); }
int ZRsqTPC(int high, int low) { return CALL.i(high).i(low).done(); }
// The scripted result is dropped because the routine returns nothing, but the call still uses up a
// script line, and that line can still set sqlca.sqlcode.
void ZRLQsidSessID(int id) { CALL.i(id).done(); }
int ZRsqlcdInit(void *sqlca_area, void *sqlcode) { return CALL.p(sqlca_area).p(sqlcode).done(); }
void ZRLQcnConName(const char *name) { CALL.s(name).done(); }
int ZRsqExImmed(const char *text) { return CALL.s(text).done(); }
int ZRsqExStmt(const char *name, int using_descriptor) { return CALL.s(name).i(using_descriptor).done(); }
int ZRsqDaIn(int language, struct SQLDA *sqlda) { return CALL.i(language).p(sqlda).done(); }
int ZRsqPrepare(int language, const char *name, void *sqlda, int using_names, const char *text)
{ return CALL.i(language).s(name).p(sqlda).i(using_names).s(text).done(); }
int ZRsqDescribe(int language, const char *name, void *sqlda, int using_names)
{ return CALL.i(language).s(name).p(sqlda).i(using_names).done(); }

int ZRTBcaClmAct(const char *table, const char *column, int entry, int code)
{ return CALL.s(table).s(column).i(entry).i(code).done(); }
int ZRactcomm(int command, int code) { return CALL.i(command).i(code).done(); }
int ZRFRafActFld(const char *field, int entry, int code) { return CALL.s(field).i(entry).i(code).done(); }
int ZRnmuact(const char *text, const char *explanation, int validate, int activate, int code)
{ return CALL.s(text).s(explanation).i(validate).i(activate).i(code).done(); }
int ZRactscrl(const char *table, int direction, int code) { return CALL.s(table).i(direction).i(code).done(); }
int ZRaddform(void *frame) { return CALL.p(frame).done(); }
int ZRchkfrm(void) { return CALL.done(); }
int ZRclrflds(void) { return CALL.done(); }
int ZRclrscr(void) { return CALL.done(); }
int ZRdispfrm(const char *form, const char *mode) { return CALL.s(form).s(mode).done(); }
// The answer is the output variable, so the value on the script line plays the part of what the
// user types.
int ZRprmptio(int no_echo, const char *prompt, short *ind, int byref, int type, int len, void *answer)
{ return CALL.i(no_echo).s(prompt).out(ind, byref, type, len, answer).done(); }
int ZRendforms(void) { return CALL.done(); }
int ZRendfrm(void) { return CALL.done(); }
int ZRendmu(void) { return CALL.done(); }
int ZRfmdatio(short *ind, int byref, int type, int len, void *addr, const char *name)
{ return CALL.out(ind, byref, type, len, addr).s(name).done(); }
int ZRfldclear(const char *field) { return CALL.s(field).done(); }
int ZRfnames(void) { return CALL.done(); }
int ZRforminit(const char *form) { return CALL.s(form).done(); }
int ZRforms(int language) { return CALL.i(language).done(); }
int ZRfsinqio(short *ind, int byref, int type, int len, void *addr, const char *attribute)
{ return CALL.out(ind, byref, type, len, addr).s(attribute).done(); }
int ZRfssetio(const char *attribute, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(attribute).in(ind, byref, type, len, addr).done(); }
int ZRfsetio(const char *form) { return CALL.s(form).done(); }
int ZRgetoper(int flag) { return CALL.i(flag).done(); }
int ZRgtqryio(short *ind, int byref, int type, int len, void *addr, const char *field)
{ return CALL.out(ind, byref, type, len, addr).s(field).done(); }
int ZRhelpfile(const char *subject, const char *file) { return CALL.s(subject).s(file).done(); }
int ZRinitmu(void) { return CALL.done(); }
int ZRinqset(const char *object, ...)
{
    Call call = CALL;
    call.s(object);
    va_list list;
    va_start(list, object);
    texts_until_null(call, list);
    va_end(list);
    return call.done();
}
int ZRmessage(const char *text) { return CALL.s(text).done(); }
int ZRmuonly(void) { return CALL.done(); }
int ZRputoper(int flag) { return CALL.i(flag).done(); }
int ZRredisp(void) { return CALL.done(); }
int ZRrescol(const char *table, const char *column) { return CALL.s(table).s(column).done(); }
int ZRresfld(const char *field) { return CALL.s(field).done(); }
int ZRresnext(void) { return CALL.done(); }
int ZRgetfldio(short *ind, int byref, int type, int len, void *addr, const char *field)
{ return CALL.out(ind, byref, type, len, addr).s(field).done(); }
int ZRretval(void) { return CALL.done(); }
int ZRrf_param(const char *format, void *arguments) { return CALL.s(format).p(arguments).done(); }
int ZRrunform(void) { return CALL.done(); }
int ZRrunmu(int on_form) { return CALL.i(on_form).done(); }
int ZRputfldio(const char *field, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(field).in(ind, byref, type, len, addr).done(); }
int ZRsf_param(const char *format, void *arguments) { return CALL.s(format).p(arguments).done(); }
int ZRsleep(int seconds) { return CALL.i(seconds).done(); }
int ZRvalfld(const char *field) { return CALL.s(field).done(); }
int ZRnfrskact(int key, const char *explanation, int validate, int activate, int code)
{ return CALL.i(key).s(explanation).i(validate).i(activate).i(code).done(); }
int ZRprnscr(const char *file) { return CALL.s(file).done(); }
// All three names are always recorded, with 0 for a null one, so the line has a fixed number of
// words, unlike that of ZRsqConnect.
int ZRiqset(int object, int row, const char *name1, const char *name2, const char *name3)
{ return CALL.i(object).i(row).s(name1).s(name2).s(name3).done(); }
int ZRiqfsio(short *ind, int byref, int type, int len, void *addr, int attribute, const char *name,
             int row)
{ return CALL.out(ind, byref, type, len, addr).i(attribute).s(name).i(row).done(); }
int ZRstfsio(int attribute, const char *name, int row, short *ind, int byref, int type, int len,
             const void *addr)
{ return CALL.i(attribute).s(name).i(row).in(ind, byref, type, len, addr).done(); }
int ZRresmu(void) { return CALL.done(); }
// The first argument is recorded in spite of its name, so a change in what the translator
// generates for it shows in the trace.
int ZRfrshelp(int ignored, const char *subject, const char *file)
{ return CALL.i(ignored).s(subject).s(file).done(); }
int ZRnestmu(void) { return CALL.done(); }
int ZRrunnest(void) { return CALL.done(); }
int ZRendnest(void) { return CALL.done(); }
int ZRFRtoact(int timeout, int code) { return CALL.i(timeout).i(code).done(); }
int ZRFRitIsTimeout(void) { return CALL.done(); }
int ZRFRgpcontrol(int operation, int unused) { return CALL.i(operation).i(unused).done(); }
int ZRFRgpsetio(int option, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.i(option).in(ind, byref, type, len, addr).done(); }
int ZRFRreResEntry(void) { return CALL.done(); }
int ZRFRInternal(int flag) { return CALL.i(flag).done(); }
int ZRFRsaSetAttrio(int attribute, const char *column, short *ind, int byref, int type, int len,
                    const void *addr)
{ return CALL.i(attribute).s(column).in(ind, byref, type, len, addr).done(); }
int ZRFRaeAlerterEvent(int code) { return CALL.i(code).done(); }
int ZRFRgotofld(int direction) { return CALL.i(direction).done(); }
int ZRputctrl(int code) { return CALL.i(code).done(); }
int ZRFRsqDescribe(int language, int is_form, const char *form, const char *table, const char *mode,
                   struct SQLDA *sqlda)
{ return CALL.i(language).i(is_form).s(form).s(table).s(mode).p(sqlda).done(); }
int ZRFRsqExecute(int fixed_char, int is_form, int is_put, struct SQLDA *sqlda)
{ return CALL.i(fixed_char).i(is_form).i(is_put).p(sqlda).done(); }

int ZRtbact(const char *form, const char *table, int load) { return CALL.s(form).s(table).i(load).done(); }
int ZRtbinit(const char *form, const char *table, const char *mode)
{ return CALL.s(form).s(table).s(mode).done(); }
int ZRtbsetio(int code, const char *form, const char *table, int row)
{ return CALL.i(code).s(form).s(table).i(row).done(); }
int ZRtbsmode(const char *mode) { return CALL.s(mode).done(); }
int ZRtclrcol(const char *column) { return CALL.s(column).done(); }
int ZRtclrrow(void) { return CALL.done(); }
int ZRtcogetio(short *ind, int byref, int type, int len, void *addr, const char *column)
{ return CALL.out(ind, byref, type, len, addr).s(column).done(); }
int ZRtcoputio(const char *column, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(column).in(ind, byref, type, len, addr).done(); }
int ZRtcolval(const char *column) { return CALL.s(column).done(); }
int ZRtdata(void) { return CALL.done(); }
int ZRtdatend(void) { return CALL.done(); }
int ZRtdelrow(int in_data_set) { return CALL.i(in_data_set).done(); }
int ZRtfill(void) { return CALL.done(); }
int ZRthidecol(const char *column, const char *type) { return CALL.s(column).s(type).done(); }
int ZRtinsert(void) { return CALL.done(); }
int ZRtrc_param(const char *format, void *variables) { return CALL.s(format).p(variables).done(); }
int ZRtsc_param(const char *format, void *variables) { return CALL.s(format).p(variables).done(); }
int ZRtscroll(int unused, int record) { return CALL.i(unused).i(record).done(); }
int ZRtunend(void) { return CALL.done(); }
int ZRtunload(void) { return CALL.done(); }
int ZRtvalrow(void) { return CALL.done(); }
int ZRtvalval(int flag) { return CALL.i(flag).done(); }
int ZRTBceColEnd(void) { return CALL.done(); }

int ZRG4acArrayClear(int object) { return CALL.i(object).done(); }
int ZRG4rrRemRow(int object, int row) { return CALL.i(object).i(row).done(); }
int ZRG4irInsRow(int object, int row, int row_object, int row_state, int flags)
{ return CALL.i(object).i(row).i(row_object).i(row_state).i(flags).done(); }
int ZRG4drDelRow(int object, int row) { return CALL.i(object).i(row).done(); }
int ZRG4srSetRow(int object, int row, int row_object) { return CALL.i(object).i(row).i(row_object).done(); }
int ZRG4grGetRow(short *ind, int byref, int type, int len, void *addr, int object, int row)
{ return CALL.out(ind, byref, type, len, addr).i(object).i(row).done(); }
int ZRG4ggGetGlobal(short *ind, int byref, int type, int len, void *addr, const char *name, int kind)
{ return CALL.out(ind, byref, type, len, addr).s(name).i(kind).done(); }
int ZRG4sgSetGlobal(const char *name, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(name).in(ind, byref, type, len, addr).done(); }
int ZRG4gaGetAttr(short *ind, int byref, int type, int len, void *addr, const char *name)
{ return CALL.out(ind, byref, type, len, addr).s(name).done(); }
int ZRG4saSetAttr(const char *name, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(name).in(ind, byref, type, len, addr).done(); }
int ZRG4chkobj(int object, int kind, int row, int access)
{ return CALL.i(object).i(kind).i(row).i(access).done(); }
int ZRG4udUseDscr(int language, int direction, struct SQLDA *sqlda)
{ return CALL.i(language).i(direction).p(sqlda).done(); }
int ZRG4fdFillDscr(int object, int language, struct SQLDA *sqlda)
{ return CALL.i(object).i(language).p(sqlda).done(); }
int ZRG4icInitCall(const char *name, int kind) { return CALL.s(name).i(kind).done(); }
int ZRG4vpValParam(const char *name, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.s(name).in(ind, byref, type, len, addr).done(); }
// The value is stored during this call itself, so the script line belongs to this routine and not
// to ZRG4ccCallComp.
int ZRG4bpByrefParam(short *ind, int byref, int type, int len, void *addr, const char *name)
{ return CALL.out(ind, byref, type, len, addr).s(name).done(); }
int ZRG4rvRetVal(short *ind, int byref, int type, int len, void *addr)
{ return CALL.out(ind, byref, type, len, addr).done(); }
int ZRG4ccCallComp(void) { return CALL.done(); }
int ZRG4i4Inq4GL(short *ind, int byref, int type, int len, void *addr, int object, int code)
{ return CALL.out(ind, byref, type, len, addr).i(object).i(code).done(); }
int ZRG4s4Set4GL(int object, int code, short *ind, int byref, int type, int len, const void *addr)
{ return CALL.i(object).i(code).in(ind, byref, type, len, addr).done(); }
int ZRG4seSendEvent(int object) { return CALL.i(object).done(); }

// The QA routines record their text; QAprintf also the values its format
// takes (%d an int, %s a text, %f a double).
int QAmessage(const char *text, ...) { return CALL.s(text).done(); }
// Records the text alone; values passed after it are not read, so they do not appear in the trace.
int QAprompt(const char *text, ...) { return CALL.s(text).done(); }
int QAprintf(const char *format, ...)
{
    Call call = CALL;
    call.s(format);
    va_list list;
    va_start(list, format);
    int taken = 0;
    // A null format is recorded as 0 above and scanned here as an empty text. The limit ends the
    // scan after 12 values.
    for (const char *c = format != nullptr ? format : ""; *c != '\0' && taken < kPaddedArguments - 1; ++c) {
        // A percent sign at the very end has no conversion letter, and skipping it keeps the step
        // below from moving onto the terminator.
        if (*c != '%' || c[1] == '\0')
            continue;
        // Moves past the conversion letter as well, so "%%d" is taken as a literal percent sign
        // followed by the letter d and reads no argument.
        switch (*++c) {
        case 'd': call.i(va_arg(list, int)); ++taken; break;
        case 's': call.s(va_arg(list, const char *)); ++taken; break;
        // A float passed through a variable argument list arrives as a double, so this one type
        // serves for both.
        case 'f': call.d(va_arg(list, double)); ++taken; break;
        // Reads no argument. Formats need the bare forms %d, %s and %f, because the value of
        // something like %5d would not be taken and the next conversion would read it instead.
        default: break;
        }
    }
    va_end(list);
    return call.done();
}

}  // extern "C"
