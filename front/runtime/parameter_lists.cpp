// Parameter lists of the getform and putform statements: one format of
// items and one array of variable addresses, walked item by item into a
// get or put routine (the field statements, or the table-field row
// statements' own). Put items read "name = %type", get items
// "%type = name"; putoper(name) and getoper(name) move a query operator.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

constexpr int kFormsItems = 3;            // the item parser's flags: forms system, value list
constexpr int32_t kSkippedItem = 43;      // an item that takes no field
constexpr int32_t kTransformBuffer = 2000;

const char *io_form_name() { return ZRfrmio != nullptr && ZRfrmio->rf_name != nullptr ? ZRfrmio->rf_name : ""; }

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The format, trimmed and lower-cased, and the position in it.
class Format {
public:
    explicit Format(const char *format) : text_(format)
    {
        while (!text_.empty() && text_.back() == ' ')
            text_.pop_back();
        for (char &c : text_)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    void skip(const char *characters)
    {
        while (at_ < text_.size() && std::strchr(characters, text_[at_]) != nullptr)
            ++at_;
    }
    bool done() const { return at_ >= text_.size(); }
    bool take(char c)
    {
        if (done() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }
    std::string name()
    {
        const std::size_t start = at_;
        while (!done() && name_char(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // A field name, or the one wrapped in `wrapper(...)`; `wrapped` tells
    // which.
    std::string item_name(const char *wrapper, bool &wrapped)
    {
        std::string read = name();
        wrapped = read == wrapper;
        if (wrapped) {
            skip(" ");
            take('(');
            skip(" ");
            read = name();
        }
        return read;
    }
    // The host type after "%": false when it does not parse.
    bool type(int &host_type, int &length, int &indicator)
    {
        const int used = ZRParProc(text_.c_str() + at_, &host_type, &length, &indicator, nullptr, kFormsItems);
        if (used < 0)
            return false;
        at_ += static_cast<std::size_t>(used);
        return true;
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

// One item's entries of the address array.
struct Entries {
    void *variable = nullptr;
    void *indicator = nullptr;
};

enum class Taken { item, skipped, stop };

// Takes an item's entries: a skipped item consumes them; a null variable
// (reported) or a null indicator (silently) stops the walk.
Taken take_entries(void **&arguments, int32_t type, int has_indicator, const std::string &name, Entries &entries)
{
    entries.variable = *arguments++;
    if (type == kSkippedItem) {
        if (has_indicator != 0 && entries.variable != nullptr)
            ++arguments;
        return Taken::skipped;
    }
    if (entries.variable == nullptr) {
        frs::report(E_FR_NULL_VARIABLE, io_form_name(), name.c_str());
        return Taken::stop;
    }
    if (has_indicator != 0) {
        entries.indicator = *arguments++;
        if (entries.indicator == nullptr)
            return Taken::stop;
    }
    return Taken::item;
}

int report_and_fail(int32_t msgid)
{
    frs::report(msgid, io_form_name());
    return 0;
}

}  // namespace

extern "C" {

int ZRsetparam(FRS_PUT_ROUTINE put, const char *format, void *arguments, FRS_PUT_TRANSFORM transform)
{
    if (format == nullptr || arguments == nullptr)
        return 1;
    Format walk(format);
    auto **entry = static_cast<void **>(arguments);
    bool all = true;
    for (;;) {
        walk.skip(" ,");
        if (walk.done())
            return all ? 1 : 0;
        bool wrapped = false;
        const std::string name = walk.item_name("putoper", wrapped);
        walk.skip(" )");
        if (!walk.take('='))
            return report_and_fail(E_FR_NO_EQUALS);
        walk.skip(" ");
        if (!walk.take('%'))
            return report_and_fail(E_FR_NO_PERCENT);
        int type = 0, length = 0, has_indicator = 0;
        if (!walk.type(type, length, has_indicator))
            return report_and_fail(E_FR_BAD_TYPE);
        Entries entries;
        const Taken taken = take_entries(entry, type, has_indicator, name, entries);
        if (taken == Taken::stop)
            return 0;
        if (taken == Taken::skipped)
            continue;
        void *value = transform != nullptr ? transform(type, length, entries.variable) : entries.variable;
        void *indicator = entries.indicator != nullptr && transform != nullptr
                              ? transform(ZR_HT_INTEGER, 2, entries.indicator)
                              : entries.indicator;
        if (wrapped)
            ZRputoper(1);
        if (put(name.c_str(), static_cast<short *>(indicator), 1, type, length, value) == 0)
            all = false;
    }
}

int ZRretparam(FRS_GET_ROUTINE get, const char *format, void *arguments, FRS_GET_TRANSFORM transform)
{
    if (format == nullptr || arguments == nullptr)
        return 1;
    Format walk(format);
    auto **entry = static_cast<void **>(arguments);
    for (;;) {
        walk.skip(" ,)");
        if (walk.done())
            return 1;
        if (!walk.take('%'))
            return report_and_fail(E_FR_NO_PERCENT);
        int type = 0, length = 0, has_indicator = 0;
        if (!walk.type(type, length, has_indicator))
            return report_and_fail(E_FR_BAD_TYPE);
        walk.skip(" ");
        if (!walk.take('='))
            return report_and_fail(E_FR_NO_EQUALS);
        walk.skip(" ");
        bool wrapped = false;
        const std::string name = walk.item_name("getoper", wrapped);
        Entries entries;
        const Taken taken = take_entries(entry, type, has_indicator, name, entries);
        if (taken == Taken::stop)
            return 0;
        if (taken == Taken::skipped)
            continue;
        // With a transform the value is read into a buffer that holds the
        // whole item, then handed over.
        std::vector<char> buffer;
        short indicator_buffer = 0;
        void *address = entries.variable;
        short *indicator = static_cast<short *>(entries.indicator);
        if (transform != nullptr) {
            buffer.assign(static_cast<std::size_t>(std::max(length, kTransformBuffer)), '\0');
            address = buffer.data();
            if (indicator != nullptr)
                indicator = &indicator_buffer;
        }
        if (wrapped)
            ZRgetoper(1);
        if (get(indicator, 1, type, length, address, name.c_str()) == 0)
            return 0;
        if (transform != nullptr) {
            transform(type, length, buffer.data(), entries.variable);
            if (entries.indicator != nullptr)
                transform(ZR_HT_INTEGER, 2, &indicator_buffer, entries.indicator);
        }
    }
}

int ZRrf_param(const char *format, void *arguments) { return ZRretparam(ZRgetfldio, format, arguments, nullptr); }

int ZRsf_param(const char *format, void *arguments) { return ZRsetparam(ZRputfldio, format, arguments, nullptr); }

}  // extern "C"
