// The repeat queries of the copy utility and of the application catalog
// manager, with the id pair each is kept under by the server. The pairs
// are ours to choose; they must differ from each other and from every
// pair the system's other repeat queries use, which the checks below
// hold at compile time.
#ifndef FRONT_CATALOG_COPYUTIL_COPY_QUERIES_H
#define FRONT_CATALOG_COPYUTIL_COPY_QUERIES_H

#include <array>
#include <cstdint>

#include "catalog/objects/object_statements.h"

namespace fe::copyutil {

using fe::objects::RepeatQuery;

// Copy-out.
inline constexpr RepeatQuery kFindObjectUserFirst{"cuwrutil1", 28801, 20451};
// First ids run without a gap from 28801 here to 28840 at the end of kManagerQueries, which begins
// at 28821. None of the pairs in kOtherPairs has a first id in that range, so a clash could only
// come from a number repeated within this header.
inline constexpr RepeatQuery kFindObjectDbaFirst{"cuwrutil2", 28802, 7313};
inline constexpr RepeatQuery kLongRemark{"cuwrutil3", 28803, 16604};
inline constexpr RepeatQuery kFormRow{"cufrmout1", 28804, 30417};
inline constexpr RepeatQuery kFieldRows{"cufrmout2", 28805, 2291};
inline constexpr RepeatQuery kTrimRows{"cufrmout3", 28806, 25870};
inline constexpr RepeatQuery kJoindefRows{"cujdout1", 28807, 11206};
inline constexpr RepeatQuery kVzknameRows{"cuvnmout1", 28808, 19783};
inline constexpr RepeatQuery kReportRow{"curepout1", 28809, 5149};
inline constexpr RepeatQuery kReportCommands{"curepout2", 28810, 28132};
inline constexpr RepeatQuery kGraphUserFirst{"cumzwout1", 28811, 13542};
inline constexpr RepeatQuery kGraphDbaFirst{"cumzwout2", 28812, 22977};
inline constexpr RepeatQuery kGraphCommands{"cumzwout3", 28813, 9068};
// Deleting an object for replacement.
inline constexpr RepeatQuery kDeleteObject{"cudelete1", 28814, 17265};
// ZRCUdoDeleteObject runs this straight after kDeleteObject with the same object id, so that the
// remark rows go with the object's own row.
inline constexpr RepeatQuery kDeleteRemark{"cudelete2", 28815, 3980};
// Copy-in.
inline constexpr RepeatQuery kObjectExists{"cuobjexi1", 28816, 26711};
inline constexpr RepeatQuery kGraphExists{"cuobjexi2", 28817, 14498};
inline constexpr RepeatQuery kDeleteGraph{"cuaddobj1", 28818, 8357};
inline constexpr RepeatQuery kDeleteGraphCommands{"cuaddobj2", 28819, 31064};
inline constexpr RepeatQuery kCompiledForm{"cfcomp1", 28820, 6625};
// The application catalog manager.
inline constexpr RepeatQuery kManagerQueries[] = {
    {"iamfadd1", 28821, 12093},  {"iamdpad1", 28822, 24761},  {"iamdpad2", 28823, 4418},
    {"iamdpad3", 28824, 18806},  {"iamdmint1", 28825, 29377}, {"iamdmint2", 28826, 10740},
    {"iamdmchk1", 28827, 21905}, {"iamcdel12", 28828, 1557},  {"iamcdel21", 28829, 27330},
    {"iamoid1", 28830, 15718},   {"iamoid2", 28831, 8894},    {"iamcread1", 28832, 23462},
    {"iamcread2", 28833, 5983},  {"iamratt1", 28834, 30871},  {"iamratt2", 28835, 12640},
    {"iamratt3", 28836, 19254},  {"iamratt4", 28837, 2736},   {"iamratt5", 28838, 26019},
    {"iamfutil1", 28839, 9531},  {"iamfutil2", 28840, 17748},
};

namespace detail {

// Only the two numbers are kept here, because pairs_unique() compares nothing else; a query's name
// plays no part in the check.
struct IdPair {
    int32_t id1;
    int32_t id2;
};

// The pairs of the system's other repeat queries and cursors.
inline constexpr IdPair kOtherPairs[] = {
    {28720, 5627},  {28401, 26163}, {28404, 23288}, {28405, 13111}, {28660, 23215}, {28402, 15322},
    {28403, 1049},  {28406, 31662}, {28590, 3223},  {28591, 16054}, {28417, 31435}, {28488, 22071},
    {28473, 29559}, {28474, 3190},  {28475, 16117}, {28529, 18011}, {29004, 15123}, {28790, 28503},
    {28604, 31731}, {28605, 3698},  {28630, 23143}, {28590, 9275},  {28616, 12779}, {28618, 14074},
    {28619, 25385}, {28620, 28792}, {28621, 19943}, {28513, 24075}, {28514, 1370},  {28515, 31433},
};

// Gathers the named queries and the manager's into one array at compile time: 20 named ones and
// the 20 of kManagerQueries make 40. A query declared above but not listed here is not checked at
// all, so a new constant must be added to this list as well.
inline constexpr auto kOwnQueries = [] {
    std::array<RepeatQuery, 20 + std::size(kManagerQueries)> all{
        kFindObjectUserFirst, kFindObjectDbaFirst, kLongRemark,     kFormRow,       kFieldRows,
        kTrimRows,            kJoindefRows,        kVzknameRows,    kReportRow,     kReportCommands,
        kGraphUserFirst,      kGraphDbaFirst,      kGraphCommands,  kDeleteObject,  kDeleteRemark,
        kObjectExists,        kGraphExists,        kDeleteGraph,    kDeleteGraphCommands, kCompiledForm};
    // Must equal the number of named queries in the initializer, as must the 20 in the array's
    // size. With 21 names and this still at 20, the first manager query would overwrite the last
    // name and that one would drop out of the check unnoticed.
    std::size_t at = 20;
    for (const RepeatQuery &query : kManagerQueries)
        all[at++] = query;
    return all;
}();

// A clash needs both numbers to be equal. A first id may repeat, as 28590 does in kOtherPairs with
// 3223 and with 9275. The pairs of kOtherPairs are not compared with each other, only with this
// header's own.
constexpr bool pairs_unique()
{
    for (std::size_t i = 0; i < kOwnQueries.size(); ++i) {
        // Starting at i + 1 compares each two queries once and keeps a query from being matched
        // with itself, which would fail every time.
        for (std::size_t j = i + 1; j < kOwnQueries.size(); ++j)
            if (kOwnQueries[i].id1 == kOwnQueries[j].id1 && kOwnQueries[i].id2 == kOwnQueries[j].id2)
                return false;
        for (const IdPair &other : kOtherPairs)
            if (kOwnQueries[i].id1 == other.id1 && kOwnQueries[i].id2 == other.id2)
                return false;
    }
    return true;
}

// Stands in the header, so a clashing pair stops the compilation of each unit that includes it
// rather than showing up when a query runs.
static_assert(pairs_unique(), "two repeat queries share an id pair");

}  // namespace detail

}  // namespace fe::copyutil

#endif
