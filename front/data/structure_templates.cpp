// The forms template table of structure images, its templates and the
// state of the one store or load in progress. A template's members come
// from the form records' stored-layout tables, so the image format and the
// form layer's view of the stored records are one set of facts.
#include <array>
#include <cstddef>

#include "fe_images.h"
#include "forms/stored_layout_tables.h"

extern "C" {
// These six variables hold the state of a single operation, so a second store or load begun before
// the first has ended would overwrite its base, stream and hash table.
void *ZRFSbase = nullptr;
FILE *ZRFSfp = nullptr;
void *ZRFShashtab = nullptr;
int32_t ZRFStabsize = 0;
const DSTEMPLATE *const *ZRFStemptab = nullptr;
int32_t ZRFSretstat = 0;
}

namespace {

namespace lt = fd::layout_tables;

// Record, string and array all become a plain pointer member, because what the pointer leads to is
// told by the template's entries, not by its members.
constexpr int32_t member_kind(fd::StoredKind kind)
{
    // There is no default, so a compiler can warn when a new StoredKind is left out. Members that
    // are not stored or are reserved leave the switch and become zero members.
    switch (kind) {
    case fd::StoredKind::i32:
        return DS_MEMBER_WORD;
    case fd::StoredKind::name:
        return DS_MEMBER_BYTES;
    case fd::StoredKind::record:
    case fd::StoredKind::string:
    case fd::StoredKind::array:
        return DS_MEMBER_POINTER;
    case fd::StoredKind::not_stored:
    case fd::StoredKind::reserved:
        break;
    }
    return DS_MEMBER_ZERO;
}

// Copies each row of a layout table, in order, with both its stored and its native offset and
// width. It runs at compile time, so a change in the tables reaches the templates on the next
// build.
template <std::size_t N>
constexpr std::array<DSMEMBER, N> members_of(const std::array<fd::StoredMember, N> &stored)
{
    std::array<DSMEMBER, N> members{};
    for (std::size_t i = 0; i < N; ++i)
        members[i] = {stored[i].stored_offset, stored[i].stored_width,
                      static_cast<uint32_t>(stored[i].native_offset),
                      static_cast<uint32_t>(stored[i].native_width), member_kind(stored[i].kind)};
    return members;
}

constexpr auto kFrameMembers = members_of(lt::kFrame);
constexpr auto kFieldMembers = members_of(lt::kField);
constexpr auto kSimpleMembers = members_of(lt::kSimpleField);
constexpr auto kTableMembers = members_of(lt::kTableField);
constexpr auto kHeaderMembers = members_of(lt::kHeader);
constexpr auto kTypeMembers = members_of(lt::kTypeInfo);
constexpr auto kValueMembers = members_of(lt::kValue);
constexpr auto kColumnMembers = members_of(lt::kColumn);
constexpr auto kTrimMembers = members_of(lt::kTrim);

// The one-member records: a pointer, a word, a double, a character.
constexpr DSMEMBER kPointerMember[] = {{0, 4, 0, sizeof(void *), DS_MEMBER_POINTER}};
// The numbers are stored offset and width, then native offset and width. A word is 4 bytes on both
// sides, whereas a pointer is 4 bytes in the image and sizeof(void *) in memory.
constexpr DSMEMBER kWordMember[] = {{0, 4, 0, 4, DS_MEMBER_WORD}};
constexpr DSMEMBER kDoubleMember[] = {{0, 8, 0, 8, DS_MEMBER_BYTES}};
constexpr DSMEMBER kCharMember[] = {{0, 1, 0, 1, DS_MEMBER_BYTES}};

// Offsets are those of the stored record, not of the native FRAME. Array entries carry the
// element's template id negated and record entries carry it as it is, so -1004 refers to DSfield,
// while 1009 in kTableEntries refers to DSfldval.
constexpr DSFIELDDESC kFrameEntries[] = {
    {44, DS_ARRAY, 48, -1004}, {52, DS_ARRAY, 56, -1004}, {60, DS_ARRAY, 64, -1011}, {124, DS_STRING, 0, 0}};
constexpr DSFIELDDESC kFieldEntries[] = {{4, DS_EMBEDDED, 0, 0}};
// Title, default, validation string and message, format string.
constexpr DSFIELDDESC kSimpleEntries[] = {
    {44, DS_STRING, 0, 0}, {112, DS_STRING, 0, 0}, {144, DS_STRING, 0, 0}, {148, DS_STRING, 0, 0},
    {156, DS_STRING, 0, 0}};
constexpr DSFIELDDESC kTableEntries[] = {
    {44, DS_STRING, 0, 0}, {164, DS_ARRAY, 144, -1010}, {168, DS_RECORD, 0, 1009}};
constexpr DSFIELDDESC kHeaderEntries[] = {{44, DS_STRING, 0, 0}};
// The same four strings appear in kSimpleEntries moved up by the 112 bytes of the header before
// them: 0, 32, 36 and 44 become 112, 144, 148 and 156. A change to one list needs the same change
// in the other.
constexpr DSFIELDDESC kTypeEntries[] = {
    {0, DS_STRING, 0, 0}, {32, DS_STRING, 0, 0}, {36, DS_STRING, 0, 0}, {44, DS_STRING, 0, 0}};
constexpr DSFIELDDESC kTrimEntries[] = {{24, DS_STRING, 0, 0}};
constexpr DSFIELDDESC kStringEntries[] = {{0, DS_STRING, 0, 0}};
// One entry at offset 0, for templates whose whole record is a pointer to another template's
// record.
constexpr DSFIELDDESC kToSimple[] = {{0, DS_RECORD, 0, 1005}};
constexpr DSFIELDDESC kToTable[] = {{0, DS_RECORD, 0, 1006}};
constexpr DSFIELDDESC kToTrim[] = {{0, DS_RECORD, 0, 1011}};
constexpr DSFIELDDESC kToField[] = {{0, DS_RECORD, 0, 1004}};

// Entry and member counts are deduced from the arrays, so they cannot drift from the lists.
template <std::size_t E, std::size_t M>
constexpr DSTEMPLATE make(int32_t id, int32_t size, const DSFIELDDESC (&entries)[E], uint32_t native,
                          const std::array<DSMEMBER, M> &members)
{
    // The template keeps the pointers and copies neither array, so both must have static storage,
    // as the constants above do.
    return {id, size, static_cast<int32_t>(E), 1, entries, 0, 0, native, static_cast<int32_t>(M),
            members.data()};
}

template <std::size_t M>
constexpr DSTEMPLATE plain(int32_t id, int32_t size, uint32_t native, const std::array<DSMEMBER, M> &members)
{
    return {id, size, 0, 1, nullptr, 0, 0, native, static_cast<int32_t>(M), members.data()};
}

template <std::size_t E, std::size_t M>
constexpr DSTEMPLATE single(int32_t id, int32_t size, const DSFIELDDESC (&entries)[E], uint32_t native,
                            const DSMEMBER (&members)[M])
{
    return {id, size, static_cast<int32_t>(E), 1, entries, 0, 0, native, static_cast<int32_t>(M), members};
}

}  // namespace

extern "C" {
// With constinit the build fails unless the template is complete before any code runs, so
// constructors in other files can use it.
constinit const DSTEMPLATE DSframe = make(1003, 172, kFrameEntries, sizeof(FRAME), kFrameMembers);
constinit const DSTEMPLATE DSfield = make(1004, 8, kFieldEntries, sizeof(FIELD), kFieldMembers);
// The stored size is header 112 + type 56 + value 20 = 188, the sizes given to DSfldhdr, DSfldtype
// and DSfldval.
constinit const DSTEMPLATE DSregfld = make(1005, 188, kSimpleEntries, sizeof(SIMPLEFLD), kSimpleMembers);
constinit const DSTEMPLATE DSpregfld = single(0, 4, kToSimple, sizeof(void *), kPointerMember);
constinit const DSTEMPLATE DStblfld = make(1006, 196, kTableEntries, sizeof(TABLEFLD), kTableMembers);
constinit const DSTEMPLATE DSptblfld = single(1, 4, kToTable, sizeof(void *), kPointerMember);
constinit const DSTEMPLATE DSfldhdr = make(1007, 112, kHeaderEntries, sizeof(FLDHEAD), kHeaderMembers);
constinit const DSTEMPLATE DSfldtype = make(1008, 56, kTypeEntries, sizeof(FLDTYPEINFO), kTypeMembers);
constinit const DSTEMPLATE DSfldval = plain(1009, 20, sizeof(FLDVALUE), kValueMembers);
// A column is a header and a type without a value, 112 + 56 = 168. Its strings sit where a simple
// field's do, so it can share kSimpleEntries.
constinit const DSTEMPLATE DSfldcol = make(1010, 168, kSimpleEntries, sizeof(TFCOLUMN), kColumnMembers);
constinit const DSTEMPLATE DStrim = make(1011, 28, kTrimEntries, sizeof(TRIM), kTrimMembers);
// Written out by position because plain() takes a std::array and single() requires entries, and
// this record has neither.
constinit const DSTEMPLATE DSi4 = {13, 4, 0, 1, nullptr, 0, 0, 4, 1, kWordMember};
constinit const DSTEMPLATE DSf8 = {5, 8, 0, 1, nullptr, 0, 0, 8, 1, kDoubleMember};
constinit const DSTEMPLATE DSchar = {6, 1, 0, 1, nullptr, 0, 0, 1, 1, kCharMember};
constinit const DSTEMPLATE DSstring = single(8, 4, kStringEntries, sizeof(char *), kPointerMember);

// This template and the next three are not in kDSTab, so a search of FdDStab does not find ids
// 1015 to 1018.
constinit const DSTEMPLATE DSptrim = single(1015, 4, kToTrim, sizeof(void *), kPointerMember);
constinit const DSTEMPLATE DSspecial = single(1018, 4, kToTrim, sizeof(void *), kPointerMember);
constinit const DSTEMPLATE DSpfield = single(1016, 4, kToField, sizeof(void *), kPointerMember);
constinit const DSTEMPLATE DStable = single(1017, 4, kToField, sizeof(void *), kPointerMember);

const DSTEMPLATE *const ZRDSstring = &DSstring;
const DSTEMPLATE *const ZRDSchar = &DSchar;
const DSTEMPLATE *const ZRDSf8 = &DSf8;
const DSTEMPLATE *const ZRDSi4 = &DSi4;
}

namespace {
// The order is not by id: 0 follows 1005 and 1 follows 1006, so a binary search on the id would
// fail.
constexpr const DSTEMPLATE *kDSTab[] = {&DSframe, &DSfield, &DSregfld,
                                        &DSpregfld, &DStblfld, &DSptblfld, &DSfldhdr, &DSfldtype,
                                        &DSfldval, &DSfldcol, &DStrim, &DSi4, &DSf8, &DSchar, &DSstring};
}

// The 15 is written by hand and must be changed together with kDSTab.
extern "C" constinit const DSTEMPTAB FdDStab = {15, kDSTab};
