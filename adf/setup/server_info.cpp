// Server information, session privileges and the server callbacks: answers
// read from the server block's request list, its privilege masks and the
// callbacks a server installed.
#include <array>
#include <cstring>

#include "adf_errors.h"
#include "adf_routines.h"
#include "services/dispatch.h"
#include "portlayer/cm.h"
#include "portlayer/cv.h"
#include "portlayer/st.h"
#include "types/strings/string_helpers.h"
#include "value_access.h"

namespace {

// Size of the stack buffer in adu_dbmsinfo that a request's routine writes its value into; an
// entry declaring a longer value is refused before its routine runs.
constexpr int32_t kWorkBytes = 4096;
constexpr int32_t kMaskAnswerBytes = 33;   // 32 characters and their end

// The bits of the privilege masks, searched in this order.
struct Privilege {
    const char *name;
    int32_t bit;
};
// adu_sesspriv tests the same bit against CURRENT_PRIV_MASK and MAX_PRIV_MASK, so both masks must
// share this bit layout.
constexpr std::array<Privilege, 17> kPrivileges{{
    {"AUDITOR", 0x2000},
    {"AUDIT_ALL", 0x400},
    {"CREATEDB", 0x1},
    {"INSERT_DOWN", 0x40000},
    {"INSERT_UP", 0x100000},
    {"MONITOR", 0x200000},
    {"OPERATOR", 0x200},
    {"SECURITY", 0x8000},
    {"SESSION_SECURITY_LABEL", 0x400000},
    {"TRACE", 0x10},
    {"WRITE_DOWN", 0x20000},
    {"WRITE_FIXED", 0x800000},
    {"WRITE_UP", 0x80000},
    {"MAINTAIN_AUDIT", 0x4000},
    {"MAINTAIN_USERS", 0x10000},
    {"MAINTAIN_LOCATIONS", 0x800},
    {"AUDIT_QUERYTEXT", 0x1000000},
}};

// Whether the request's characters, upper-case letters folded, name the
// entry exactly.
bool names_entry(const unsigned char *request, int32_t count, const ADF_DBMSINFO &entry)
{
    // Folding the request is enough because start-up has already lower-cased the entry names in
    // place: a request for _CPU_MS matches the entry _cpu_ms. The caller must keep count within
    // ADF_DBMSINFO_NAME, which bounds the reads of the entry's name.
    for (int32_t i = 0; i < count; ++i) {
        unsigned char ch = request[i];
        if (CM_AttrTab[ch] & CM_A_UPPER)
            ch = CM_CaseTab[ch];
        if (ch != static_cast<unsigned char>(entry.dbi_reqname[i]))
            return false;
    }
    // The entry must end where the request ends, or "_cpu" would match "_cpu_ms". A name of full
    // length may have no terminator, so that case is settled before indexing.
    return count == ADF_DBMSINFO_NAME || entry.dbi_reqname[count] == '\0';
}

// The server-function pair whose request is the entry, or null.
ADF_SERVER_FUNC *server_function_of(ADF_GLOBS &globs, const ADF_DBMSINFO *entry)
{
    // Matching is by address, since start-up stored pointers into the same request list. When a
    // list holds a name twice, the first entry has the pair and the second runs through its own
    // routine.
    for (ADF_SERVER_FUNC &pair : globs.adf_srv_funcs) {
        if (pair.adf_request == entry)
            return &pair;
    }
    return nullptr;
}

// Asks the server for a named answer into a cleared c area of 33 bytes and
// ends it after 32 characters; 0x21096 when the request fails.
DB_STATUS ask_server(ADF_CB *cb, const char *request, char (&answer)[kMaskAnswerBytes])
{
    // The name must fit the ADF_DBMSINFO_NAME characters of the buffer below; nothing here checks
    // it. The longest one passed in this file, CURRENT_PRIV_MASK, has 17.
    const auto length = static_cast<uint16_t>(std::strlen(request));
    unsigned char text[2 + ADF_DBMSINFO_NAME];
    std::memcpy(text, &length, 2);
    std::memcpy(text + 2, request, length);
    DB_DATA_VALUE request_value{text, 2 + length, DB_VCH_TYPE, 0};
    // Clearing matters for a request the server does not know: adu_dbmsinfo then writes two zero
    // bytes and reports success, and the caller reads an empty string.
    std::memset(answer, 0, sizeof answer);
    DB_DATA_VALUE answer_value{answer, kMaskAnswerBytes, DB_CHR_TYPE, 0};
    if (adu_dbmsinfo(cb, &request_value, &answer_value) != E_DB_OK)
        return adu_error(cb, E_AD1096_PRIV_REQUEST, 0);
    answer[kMaskAnswerBytes - 1] = '\0';
    return E_DB_OK;
}

// A privilege mask the server answers as a number; 0x21096 otherwise.
DB_STATUS ask_mask(ADF_CB *cb, const char *request, int32_t *mask)
{
    char answer[kMaskAnswerBytes];
    if (DB_STATUS status = ask_server(cb, request, answer); status != E_DB_OK)
        return status;
    // An empty answer means the request is unknown to the server. It is turned into an error here,
    // so that a missing mask is not taken for a mask without privileges.
    if (answer[0] == '\0' || CVal(answer, mask) != 0)
        return adu_error(cb, E_AD1096_PRIV_REQUEST, 0);
    return E_DB_OK;
}

// The text and length of a privilege name: the whole of a fixed string, the
// stored count (at most the buffer) of a counted one, trailing blanks
// dropped. 0x21097 for any other type.
DB_STATUS privilege_name(ADF_CB *cb, DB_DATA_VALUE *name, const char **text, int32_t *length)
{
    switch (name->db_datatype) {
    case DB_CHR_TYPE:
    case DB_CHA_TYPE:
        *length = name->db_length;
        break;
    case DB_TXT_TYPE:
    case DB_VCH_TYPE:
    case DB_LTXT_TYPE: {
        if (name->db_length < 2)
            return adf::internal_error(cb);
        uint16_t count = 0;
        // The count is copied out bytewise because the value need not be aligned. It is then
        // capped: a value of 10 bytes whose count says 12 gives a length of 8.
        std::memcpy(&count, name->db_data, 2);
        *length = count < name->db_length - 2 ? count : name->db_length - 2;
        break;
    }
    default:
        return adu_error(cb, E_AD1097_PRIV_NAME_TYPE, 0);
    }
    char *address = nullptr;
    if (DB_STATUS status = adu_3straddr(cb, name, &address); status != E_DB_OK)
        return status;
    // A name of nothing but blanks ends with length 0, which adu_sesspriv answers with "N".
    while (*length > 0 && address[*length - 1] == ' ')
        --*length;
    *text = address;
    return E_DB_OK;
}

// Nullable types have negative ids and so are not accepted as results here.
bool string_result(DB_DT_ID type)
{
    return type == DB_CHR_TYPE || type == DB_TXT_TYPE || type == DB_CHA_TYPE ||
           type == DB_VCH_TYPE || type == DB_LTXT_TYPE;
}

// The callback in a slot of the current server block, as its own routine
// type, or null.
template <class Routine>
Routine callback(int slot)
{
    // The slot is not range-checked, so callers must pass one of the slot constants below. Slots
    // start out empty and are filled by adg_add_fexi.
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || globs->adf_fexi == nullptr)
        return nullptr;
    // The slots hold their routines under the callbacks' generic type.
    return reinterpret_cast<Routine>(
        reinterpret_cast<void (*)()>(globs->adf_fexi->adf_fexi[slot].adf_func));
}

// These numbers must agree with the ones servers pass to adg_add_fexi: callback() casts whatever
// the slot holds to the type its caller names, so a routine in the wrong slot would be called with
// the wrong arguments.
constexpr int kRestabSlot = 0;
constexpr int kPeripheralSlot = 1;
constexpr int kAllocatedSlot = 3;
constexpr int kOverflowSlot = 4;

using PageCountRoutine = DB_STATUS (*)(int32_t *, int32_t *, int32_t, void *);

// A page count from the callback in `slot`: both arguments read as
// integers, the callback asked with the slot as its request.
DB_STATUS page_count(ADF_CB *cb, int slot, int32_t missing, int32_t failed, DB_DATA_VALUE *first,
                     DB_DATA_VALUE *second, DB_DATA_VALUE *result)
{
    auto routine = callback<PageCountRoutine>(slot);
    if (routine == nullptr)
        return adu_error(cb, missing, 0);
    int32_t a = 0;
    int32_t b = 0;
    if (!adf::read_int(first->db_data, first->db_length, &a) ||
        !adf::read_int(second->db_data, second->db_length, &b))
        return adu_error(cb, failed, 0);
    // The callback is handed the result's own memory for its count, so the result has to be a
    // 4-byte integer before the call.
    if (result->db_datatype != DB_INT_TYPE || result->db_length != 4)
        return adf::internal_error(cb);
    if (routine(&a, &b, slot, result->db_data) != 0)
        return adu_error(cb, failed, 0);
    return E_DB_OK;
}

}  // namespace

extern "C" {

// Finds the request in the server block's list, lets its routine produce a value in the entry's
// own type in a work buffer, and has adu_ascii convert that into the caller's result.
DB_STATUS adu_dbmsinfo(ADF_CB *cb, DB_DATA_VALUE *request, DB_DATA_VALUE *result)
{
    if (request->db_length < 2 || result->db_length < 2)
        return adf::internal_error(cb);
    ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr)
        return adf::internal_error(cb);
    uint16_t count = 0;
    std::memcpy(&count, request->db_data, 2);
    // A count reaching beyond the value is refused here, not cut down as privilege_name does.
    if (count > request->db_length - 2)
        return adf::internal_error(cb);
    const auto *text = static_cast<const unsigned char *>(request->db_data) + 2;
    ADF_DBMSINFO *entry = nullptr;
    // A longer name cannot match, and comparing it would read past the entry's name field.
    if (count <= ADF_DBMSINFO_NAME) {
        for (int32_t i = 0; i < globs->adf_nreqs && entry == nullptr; ++i) {
            if (names_entry(text, count, globs->adf_reqs[i]))
                entry = &globs->adf_reqs[i];
        }
    }
    // An unknown request is no error: the result becomes a counted string of length zero.
    if (entry == nullptr) {
        std::memset(result->db_data, 0, 2);
        return E_DB_OK;
    }
    if (entry->dbi_num_inputs != 0 || entry->dbi_lenspec_rule != 7 || entry->dbi_length < 1 ||
        entry->dbi_length > kWorkBytes)
        return adf::internal_error(cb);
    // The alignment lets a request's routine store an integer or a double directly.
    alignas(8) unsigned char work[kWorkBytes];
    DB_DATA_VALUE value{work, entry->dbi_length, entry->dbi_dtr,
                        static_cast<int16_t>(entry->dbi_prec)};
    DB_STATUS status;
    // Requests that start-up paired with a server function are answered through adu_dbconst, which
    // receives the pair; the others call their own routine.
    if (ADF_SERVER_FUNC *pair = server_function_of(*globs, entry); pair != nullptr) {
        status = adu_dbconst(cb, pair, &value);
    } else {
        int32_t error = 0;
        status = entry->dbi_func(entry, nullptr, &value, &error);
    }
    if (status & 1)
        return status;
    return adu_ascii(cb, &value, result);
}

// Answers "Y" for a privilege in the current mask, "R" for one found just in the maximum mask, and
// "N" otherwise. For OPERATOR (0x200), a current mask of 0x1 and a maximum mask of 0x201 give "R".
DB_STATUS adu_sesspriv(ADF_CB *cb, DB_DATA_VALUE *name, DB_DATA_VALUE *result)
{
    const char *text = nullptr;
    int32_t length = 0;
    if (DB_STATUS status = privilege_name(cb, name, &text, &length); status != E_DB_OK)
        return status;
    if (!string_result(result->db_datatype))
        return adu_error(cb, E_AD1096_PRIV_REQUEST, 0);
    const Privilege *found = nullptr;
    for (const Privilege &privilege : kPrivileges) {
        if (length > 0 && ZRSTbcompare(privilege.name, 0, text, length, 1) == 0) {
            found = &privilege;
            break;
        }
    }
    // An unknown name keeps this answer without the server being asked, so it succeeds even where
    // the masks are unavailable.
    const char *answer = "N";
    if (found != nullptr) {
        int32_t mask = 0;
        if (DB_STATUS status = ask_mask(cb, "CURRENT_PRIV_MASK", &mask); status != E_DB_OK)
            return status;
        if (mask & found->bit) {
            answer = "Y";
        } else {
            if (DB_STATUS status = ask_mask(cb, "MAX_PRIV_MASK", &mask); status != E_DB_OK)
                return status;
            answer = (mask & found->bit) ? "R" : "N";
        }
    }
    return adu_movestring(cb, answer, 1, result);
}

// Passes the flag through when the server answers TABLE_STATISTICS with "Y", else stores 0. A
// server that does not know the request gives an empty answer and hence 0, not an error.
DB_STATUS adu_zrtblstat(ADF_CB *cb, DB_DATA_VALUE *flag, DB_DATA_VALUE *result)
{
    int32_t value = 0;
    if (!adf::read_int(flag->db_data, flag->db_length, &value) || result->db_length != 4)
        return adf::internal_error(cb);
    char answer[kMaskAnswerBytes];
    if (DB_STATUS status = ask_server(cb, "TABLE_STATISTICS", answer); status != E_DB_OK)
        return status;
    adf::store<int32_t>(result->db_data, answer[0] == 'Y' ? value : 0);
    return E_DB_OK;
}

DB_STATUS adu_restab(ADF_CB *cb, DB_DATA_VALUE *owner, DB_DATA_VALUE *table, DB_DATA_VALUE *result)
{
    using Routine = DB_STATUS (*)(void *, void *, void *);
    auto routine = callback<Routine>(kRestabSlot);
    if (routine == nullptr)
        return adu_error(cb, E_AD2100_NO_RESTAB, 0);
    // The callback gets bare data addresses without types or lengths, so it must know the layout
    // of the three values itself.
    if (routine(owner->db_data, table->db_data, result->db_data) != 0)
        return adu_error(cb, E_AD2101_RESTAB_FAILED, 0);
    return E_DB_OK;
}

DB_STATUS adu_allocated_pages(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                              DB_DATA_VALUE *result)
{
    return page_count(cb, kAllocatedSlot, E_AD2102_NO_ALLOC_PAGES, E_AD2103_ALLOC_PAGES_FAILED,
                      first, second, result);
}

DB_STATUS adu_overflow_pages(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                             DB_DATA_VALUE *result)
{
    return page_count(cb, kOverflowSlot, E_AD2104_NO_OVFL_PAGES, E_AD2105_OVFL_PAGES_FAILED, first,
                      second, result);
}

// There is no session block to record an error in, so an empty slot yields a plain E_DB_ERROR;
// otherwise the callback's status is returned unchanged.
DB_STATUS adu_peripheral(int32_t operation, ADU_PERIPH_REQUEST *request)
{
    auto routine = callback<ADP_PERIPH_FUNC>(kPeripheralSlot);
    if (routine == nullptr)
        return E_DB_ERROR;
    return routine(operation, request);
}

}  // extern "C"
