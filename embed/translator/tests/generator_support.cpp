// Host variables and argument pushes for the code-generator tests.
#include "generator_support.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <sstream>

namespace esqltest {
namespace {

// Builds host-variable symbols and turns a row's push list into calls on the generator's argument
// array. push_all splits the list, looks up V items through named, and passes keep a copy of the
// other texts. Symbols, values and texts sit in deques that only grow at the end, so the pointers
// handed out stay valid for the rest of the run.
std::deque<SYM> symbols;
std::deque<C_VALUE> values;
std::deque<std::string> texts;

const char *keep(const std::string &text) { return texts.emplace_back(text).c_str(); }

// The map is built on the first call, so a name yields the same symbol each time; an unknown name
// gives null.
SYM *named(const std::string &name)
{
    static const std::map<std::string, SYM *> known = {
        {"i4", variable("i4", 30, 4)},        {"buf", variable("buf", 32, 30, "30")},
        {"f8", variable("f8", 31, 8)},        {"ind", variable("ind", 30, 2)},
        {"seglen", variable("seglen", 30, 4)}, {"dataend", variable("dataend", 30, 4)},
    };
    const auto found = known.find(name);
    return found != known.end() ? found->second : nullptr;
}

}  // namespace

SYM *variable(const char *name, int btype, int size, const char *dims, uint16_t flags)
{
    SYM &sym = symbols.emplace_back();
    // The name is stored with its length in front: "buf" becomes a byte 3 followed by "buf".
    sym.st_name = const_cast<char *>(keep(std::string(1, static_cast<char>(std::strlen(name))) + name));
    sym.st_btype = static_cast<uint8_t>(btype);
    sym.st_dsize = size;
    sym.st_flags = flags;
    C_VALUE &value = values.emplace_back();
    value.cv_flags = 0;
    value.cv_dims = dims != nullptr ? const_cast<char *>(keep(dims)) : nullptr;
    sym.st_value = &value;
    return &sym;
}

void push_all(const std::string &pushes)
{
    std::stringstream list(pushes);
    std::string item;
    while (std::getline(list, item, '|')) {
        if (item.empty())
            continue;
        // The first character picks the kind and the rest is the value: "I5" pushes 5, a bare "S"
        // an empty string.
        const std::string value = item.substr(1);
        switch (item[0]) {
        case 'I':
            arg_int_add(std::atoi(value.c_str()));
            break;
        case 'S':
            arg_str_add(ARG_CHAR, keep(value));
            break;
        case 'R':
            arg_str_add(ARG_RAW, keep(value));
            break;
        case 'V':
            arg_var_add(named(value), keep(value));
            break;
        default:
            break;
        }
    }
}

}  // namespace esqltest
