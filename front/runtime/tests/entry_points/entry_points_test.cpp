// The alternate entry points, each resolved by name in libformsrt and
// called with arguments that differ from one another: every one must reach
// its statement once, with its arguments in order, and give back (and, for
// a wrapper, store) the statement's result. The statements are this
// program's recording stand-ins, which take the library's place.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "eqdefc.h"
#include "forms_control.h"
#include "forms_tables.h"
#include "forms_entry_points.h"

namespace {

struct Call {
    std::string statement;
    std::vector<uint64_t> arguments;
};

std::vector<Call> calls;
// The number rises with each recorded call, so a result left from an earlier call cannot pass for
// the current one.
int next_result = 40;

template <typename T>
uint64_t word(T value)
{
    // Pointers are compared by address, not by the text they point to. Integers are widened with
    // their sign, so -1 gives the same word whatever its original width.
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uint64_t>(static_cast<int64_t>(value));
}

template <typename... A>
int note_call(const char *statement, A... arguments)
{
    calls.push_back({statement, {word(arguments)...}});
    // Incrementing first leaves next_result equal to the value just returned, which is what the
    // checks compare with after the call.
    return ++next_result;
}

// The argument at `position`, of its parameter's type, unlike any other.
template <typename T>
T distinct(std::size_t position)
{
    // Position 0 gives 0x10000 or 101, position 1 gives 0x10100 or 102, so swapped arguments show
    // up. The addresses are not real and may only be recorded, not read through.
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<uintptr_t>(0x10000 + 0x100 * position));
    else
        return static_cast<T>(101 + position);
}

void *library()
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so no second load
    // can hide a missing link. The lookup runs once, on first use.
    static void *handle = dlopen(FORMSRT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    return handle;
}

template <typename F>
F *resolved(const std::string &name)
{
    // An unknown name gives null, which the callers check. The type F is taken on trust here, so
    // it has to come from the header's declaration.
    return reinterpret_cast<F *>(dlsym(library(), name.c_str()));
}

// The unnamed function pointer is there only so that A can be deduced from it; the call itself
// goes through the address found by name. The index sequence supplies each argument's position.
template <typename... A, std::size_t... I>
void check_forwarder(const char *statement, const std::string &name, int (*)(A...), std::index_sequence<I...>)
{
    // All entry points share one test, so the trace is what names the failing one.
    SCOPED_TRACE(name);
    auto *entry = resolved<int(A...)>(name);
    // A failed assertion leaves only this helper, and the remaining entry points are still
    // checked.
    ASSERT_NE(entry, nullptr);
    calls.clear();
    const int result = entry(distinct<A>(I)...);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].statement, statement);
    EXPECT_EQ(calls[0].arguments, (std::vector<uint64_t>{word(distinct<A>(I))...}));
    EXPECT_EQ(result, next_result);
}

// The leading int32_t pointer is kept out of A, since the wrapper uses it to store the result and
// must not pass it on to the statement.
template <typename... A, std::size_t... I>
void check_wrapper(const char *statement, const std::string &name, int (*)(int32_t *, A...),
                   std::index_sequence<I...>)
{
    SCOPED_TRACE(name);
    auto *entry = resolved<int(int32_t *, A...)>(name);
    ASSERT_NE(entry, nullptr);
    calls.clear();
    // Results count upward from 41, so -1 still being there means that nothing was stored.
    int32_t stored = -1;
    const int result = entry(&stored, distinct<A>(I)...);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].statement, statement);
    EXPECT_EQ(calls[0].arguments, (std::vector<uint64_t>{word(distinct<A>(I))...}));
    EXPECT_EQ(result, next_result);
    EXPECT_EQ(stored, next_result);
}

template <typename... A>
void forwarder(const char *statement, const std::string &name, int (*entry)(A...))
{
    check_forwarder(statement, name, entry, std::index_sequence_for<A...>{});
}

template <typename... A>
void wrapper(const char *statement, const std::string &name, int (*entry)(int32_t *, A...))
{
    check_wrapper(statement, name, entry, std::index_sequence_for<A...>{});
}

}  // namespace

// The recording statements, with the declarations of the headers.
#define STAND_IN(family, statement, wrapper, parameters, arguments) \
    int ZR##statement parameters { return note_call(#statement, ZR_ENTRY_PARAMETERS arguments); }
#define STAND_IN0(family, statement, wrapper) \
    int ZR##statement(void) { return note_call(#statement); }

extern "C" {

// C linkage gives these definitions the plain names that the library's entry points call.
ZR_FORMS_ENTRY_POINTS(STAND_IN, STAND_IN0)

int ZRinqset(const char *object, ...)
{
    // The names up to the null pointer, as the statement reads them; the
    // record is padded to six words.
    std::vector<uint64_t> arguments{word(object)};
    // The size is tested before va_arg, so at most five names are read after the object. A null
    // object does not stop the reading; only a null name does.
    va_list list;
    va_start(list, object);
    for (const char *name; arguments.size() < 6 && (name = va_arg(list, const char *)) != nullptr;)
        arguments.push_back(word(name));
    va_end(list);
    // Three arguments a, b and c are recorded as a, b, c, 0, 0, 0, so each record can be compared
    // whole.
    arguments.resize(6, 0);
    calls.push_back({"inqset", arguments});
    return ++next_result;
}

}  // extern "C"

namespace {

// The address serves only to carry the declared type, while the string is what gets looked up in
// the library.
#define CHECK_P(statement, wrapper_name) forwarder(#statement, "ZRp" #statement, &ZRp##statement);
#define CHECK_X(statement, wrapper_name) wrapper(#statement, "ZRX" #wrapper_name, &ZRX##wrapper_name);
#define CHECK_PX(statement, wrapper_name) CHECK_P(statement, wrapper_name) CHECK_X(statement, wrapper_name)
// The family is pasted into the macro name, so a row marked PX runs CHECK_PX and checks both a
// forwarder and a wrapper.
#define CHECK(family, statement, wrapper, parameters, arguments) CHECK_##family(statement, wrapper)
#define CHECK0(family, statement, wrapper) CHECK_##family(statement, wrapper)

TEST(EntryPoints, EachReachesItsStatementOnceWithItsArgumentsInOrder)
{
    // With glibc a null handle would make dlsym search the whole program instead of the library,
    // so the test stops here.
    ASSERT_NE(library(), nullptr) << dlerror();
    // ZRFRsaSetAttri does not follow the ZRp naming, so it is checked by hand after the table.
    ZR_FORMS_ENTRY_POINTS(CHECK, CHECK0)
    forwarder("FRsaSetAttrio", "ZRFRsaSetAttri", &ZRFRsaSetAttri);
}

TEST(EntryPoints, TheFamiliesHaveTheirMembers)
{
    // The entry points with variable arguments are counted by hand; the table adds the rest.
    int forwarders = 1;   // ZRpinqset
    int wrappers = 2;     // ZRXiqset, ZRXinqset
#define TALLY_P ++forwarders;
#define TALLY_X ++wrappers;
#define TALLY_PX ++forwarders; ++wrappers;
#define TALLY(family, statement, wrapper, parameters, arguments) TALLY_##family
#define TALLY0(family, statement, wrapper) TALLY_##family
    // The table has to supply 85 forwarders and 32 wrappers for these totals, so a row added or
    // removed changes the numbers below.
    ZR_FORMS_ENTRY_POINTS(TALLY, TALLY0)
    EXPECT_EQ(forwarders, 86);
    EXPECT_EQ(wrappers, 34);
    EXPECT_EQ(dlsym(library(), "ZRMFfrs"), nullptr);
}

TEST(EntryPoints, TheVariableArgumentsAreReadAsFarAsTheCountSays)
{
    const char *a = "a", *b = "b", *c = "c", *d = "d", *e = "e";
    const uint64_t none = 0;
    int32_t stored = 0;
    struct Case {
        int count;
        std::vector<uint64_t> passed;
    };
    // The count says how many names to take, and the others arrive as null. A count of 9 is held
    // to the five names that exist.
    const Case inqset_cases[] = {
        {5, {word(a), word(b), word(c), word(d), word(e), none}},
        {2, {word(a), word(b), none, none, none, none}},
        {0, {none, none, none, none, none, none}},
        {9, {word(a), word(b), word(c), word(d), word(e), none}},
    };
    for (const Case &test : inqset_cases) {
        calls.clear();
        EXPECT_EQ(ZRXinqset(&stored, test.count, a, b, c, d, e), next_result);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arguments, test.passed) << test.count;
        EXPECT_EQ(stored, next_result);
    }
    // Here the count includes the two integers: 3 means 7, 2 and one name. With a count of 1 both
    // integers are still passed, and with 6 the fourth name does not reach the statement.
    const Case iqset_cases[] = {
        {6, {7, 2, word(a), word(b), word(c)}},
        {3, {7, 2, word(a), none, none}},
        {1, {7, 2, none, none, none}},
    };
    for (const Case &test : iqset_cases) {
        calls.clear();
        EXPECT_EQ(ZRXiqset(&stored, test.count, 7, 2, a, b, c, d), next_result);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].statement, "iqset");
        EXPECT_EQ(calls[0].arguments, test.passed) << test.count;
    }
    // The forwarder passes the names up to the null pointer that ends them.
    calls.clear();
    // The cast gives the terminator the pointer type that va_arg reads.
    ZRpinqset(a, b, c, static_cast<const char *>(nullptr));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<uint64_t>{word(a), word(b), word(c), none, none, none}));
    calls.clear();
    // A shorter list after a longer one shows that no name is carried over.
    ZRpinqset(a, static_cast<const char *>(nullptr));
    EXPECT_EQ(calls[0].arguments, (std::vector<uint64_t>{word(a), none, none, none, none, none}));
}

}  // namespace
