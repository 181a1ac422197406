// The connection to the workstation program: whether it is used at all
// (the terminal's "qw", not forbidden), the hand-shake with its version
// check and the system data it reports, suspension around programs run
// from the forms, the end; and the key maps as the workstation holds them,
// with a copy of what was last sent of each entry so that only changes
// travel.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <portlayer/te.h>

#include "terminal/workstation/connection.h"

namespace {

constexpr int32_t kLevelNew = 1;     // a display program above kNewestOld
constexpr int32_t kLevelOld = 3;
// Encoded the way version_reply packs the numbers: 6, 3, 2 and 2 give 630202. That version still
// gets kLevelOld; 630203 is the first to get kLevelNew.
constexpr int64_t kNewestOld = 630202;
constexpr const char *kOwnVersion = "6.3/03";

// Set by ZRQWoqwOverrideQW and not cleared by ZRQWcClose, so once set it makes every later
// ZRQWiInit return 0 without trying.
bool forbidden = false;

// The key maps and the copies of what the workstation holds.
struct KeyShadow {
    int16_t code = 0;
    // For an operation this holds its flag byte cast to int8_t. The comparison in send_entry casts
    // the same way, so a flag of 200 is -56 on both sides and still matches.
    int8_t mode = 0;
};
struct KeyMaps {
    // Becomes true only at the end of ZRQWkmiKeyMapInit; until then setting and restoring entries
    // does nothing.
    bool active = false;
    // The four pointers refer to the caller's tables, which are not copied: send_entry reads the
    // current values through them, so the tables must stay in place until ZRQWcClose or the next
    // ZRQWkmiKeyMapInit.
    KEYMAPENT *keys = nullptr;
    KEYMAPENT *frs_keys = nullptr;
    int16_t *operations = nullptr;
    unsigned char *operation_flags = nullptr;
    // The sizes of these vectors are also the lengths of the tables, since the pointers above
    // carry none.
    std::vector<KeyShadow> key_shadows;
    std::vector<int16_t> frs_shadows;
    std::vector<KeyShadow> operation_shadows;
    // The one entry whose restore ZRQWrmeRstMapEntry has put off; ZRQWsmeSetMapEntry settles it.
    char deferred_letter = '\0';   // none
    int32_t deferred_index = 0;
};
KeyMaps maps;

int32_t send_at_once(const char *identifier, const std::string &fields = {})
{
    return qw::put(identifier, fields, QW_SEND_NOW);
}

int32_t send_resync(const char *identifier) { return qw::put(identifier, {}, QW_SEND_NOW | QW_SEND_RESYNC); }

// The decimals of a reply, each up to its separator.
bool decimals(QWMSG *message, const char *separators, int32_t *numbers)
{
    // The separators also set the count, so the array needs room for one number per separator.
    // Numbers read before a failure are already stored.
    for (std::size_t i = 0; separators[i] != '\0'; ++i)
        if (ZRQWmgdMsgGetDec(message, &numbers[i], separators[i]) != 0)
            return false;
    return true;
}

bool in_table(int32_t index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Sends one entry when it differs from what the workstation holds:
// 0 when nothing had to go, else the send's result.
int32_t send_entry(char letter, int32_t index)
{
    // An unknown letter or an index outside its table falls through all three cases and returns 0,
    // the same answer as for an unchanged entry.
    if (letter == FK_TABLE_KEYS && in_table(index, maps.key_shadows.size())) {
        KeyShadow &shadow = maps.key_shadows[static_cast<std::size_t>(index)];
        const KEYMAPENT &entry = maps.keys[index];
        if (shadow.code == entry.code && shadow.mode == entry.mode)
            return 0;
        shadow = {entry.code, entry.mode};
        return qw::put("X027", qw::fields("k,%d;%d,%d", index, entry.code, entry.mode), 0);
    }
    if (letter == FK_TABLE_OPERATIONS && in_table(index, maps.operation_shadows.size())) {
        KeyShadow &shadow = maps.operation_shadows[static_cast<std::size_t>(index)];
        const int16_t code = maps.operations[index];
        const auto flag = static_cast<int8_t>(maps.operation_flags[index]);
        if (shadow.code == code && shadow.mode == flag)
            return 0;
        shadow = {code, flag};
        return qw::put("X027", qw::fields("o,%d;%d,%d", index, code, maps.operation_flags[index]), 0);
    }
    if (letter == FK_TABLE_FRSKEYS && in_table(index, maps.frs_shadows.size())) {
        int16_t &shadow = maps.frs_shadows[static_cast<std::size_t>(index)];
        // Only the code of a forms key is compared; a change in another member of its entry does
        // not cause a send.
        const int16_t value = maps.frs_keys[index].code;
        if (shadow == value)
            return 0;
        shadow = value;
        return qw::put("X027", qw::fields("s,%d;%d,6", index, value), 0);
    }
    return 0;
}

}  // namespace

namespace qw {

Connection &connection()
{
    // Built on first use and shared by every function here, so hand-shake state and reported data
    // live in one record until the program ends.
    static Connection kept;
    return kept;
}

// Stores the reply with the given number in the connection record and returns false if it does not
// parse or the number is not handled. The display version is stored only when all its parts were
// read, while 261 and 262 fill their arrays as they go.
bool version_reply(int32_t number, QWMSG *message)
{
    Connection &state = connection();
    if (number == 260) {
        int32_t parts[4] = {};
        char text[QW_MSG_SIZE];
        // The text between the blank and the second slash is read only to get past it. From
        // "6.3/03 (abc/12)" the parts are 6, 3, 3 and 12.
        if (ZRQWmgdMsgGetDec(message, &parts[0], '.') != 0 || ZRQWmgdMsgGetDec(message, &parts[1], '/') != 0 ||
            ZRQWmgdMsgGetDec(message, &parts[2], ' ') != 0 ||
            ZRQWmgsMsgGetStr(message, text, sizeof text, '/') != 0 ||
            ZRQWmgdMsgGetDec(message, &parts[3], ')') != 0)
            return false;
        // Packs the parts so that versions compare as plain numbers: 6, 3, 3 and 12 give 600000 +
        // 30000 + 300 + 12 = 630312. The order holds while the second part is below 10 and the
        // last two are below 100.
        state.display_version = int64_t{parts[0]} * 100000 + int64_t{parts[1]} * 10000 +
                                int64_t{parts[2]} * 100 + parts[3];
        return true;
    }
    if (number == 261) {
        char text[QW_MSG_SIZE];
        if (!decimals(message, ";,,,,;", state.program_version) ||
            ZRQWmgsMsgGetStr(message, text, sizeof text, ';') != 0)
            return false;
        state.program_text = text;
        return true;
    }
    if (number == 262)
        return decimals(message, ",,,,,,,,;;,,,;", state.system_data);
    return false;
}

}  // namespace qw

// The senders and the hand-shake.

int32_t ZRQWbfsBegFormSystem()
{
    send_resync("X010");
    if (ZRQWgseGetSpecificEvent('X', 310) != nullptr)
        return 0;
    // Without the answer the begin is taken back here, which is why ZRQWiInit sends its own end
    // only after a successful begin.
    send_resync("X011");
    return 1;
}

int32_t ZRQWefsEndFormSystem() { return send_resync("X011"); }
int32_t ZRQWsfsSuspendFormSystem() { return send_resync("X012"); }
int32_t ZRQWrfsResumeFormSystem() { return send_resync("X013"); }

// The version check: the level for the display program's version, and
// whether the workstation accepts it.
static bool version_accepted()
{
    const int32_t level = qw::connection().display_version > kNewestOld ? kLevelNew : kLevelOld;
    if (send_at_once("X016", qw::fields("%d;%s", level, kOwnVersion)) != 0)
        return false;
    QWMSG *reply = ZRQWgseGetSpecificEvent('X', 316);
    int32_t accepted = 0;
    // A missing reply, one without a number and any number other than 1 all count as refusal.
    return reply != nullptr && ZRQWmgdMsgGetDec(reply, &accepted, 0) == 0 && accepted == 1;
}

// Asks for three reports in turn, handling each reply before the next request. P005 has to come
// first because version_accepted picks its level from the display version that reply stores. The
// result of creating the menus is returned, so a failure there fails the hand-shake too.
int32_t ZRQWgsiGetSysInfo()
{
    ZRQWpcPutCmd("P005", "1");
    QWMSG *reply = ZRQWgseGetSpecificEvent('P', 260);
    if (reply == nullptr || !qw::version_reply(260, reply) || !version_accepted())
        return 1;
    ZRQWpcPutCmd("P006", nullptr);
    reply = ZRQWgseGetSpecificEvent('P', 261);
    if (reply == nullptr || !qw::version_reply(261, reply))
        return 1;
    ZRQWpcPutCmd("P007", nullptr);
    reply = ZRQWgseGetSpecificEvent('P', 262);
    if (reply == nullptr || !qw::version_reply(262, reply))
        return 1;
    return ZRQWcmmCreateMacMenus();
}

extern "C" {

int32_t ZRQWiqIsQws(void) { return ZRQWqws; }

// Returns 0 also when the workstation is not wanted, is forbidden or is already connected; 1 means
// an attempt failed. Callers learn from ZRQWiqIsQws whether it is in use.
int32_t ZRQWiInit(int32_t qw)
{
    qw::Connection &state = qw::connection();
    if (forbidden || qw == 0 || state.handshake)
        return 0;
    qw::open_logs();
    bool begun = false;
    // The terminal is switched before the first message, and the state is marked as connected only
    // after the whole hand-shake. Any failure falls through to the undoing below.
    if (TErestore(TE_QW) == 0) {
        begun = ZRQWbfsBegFormSystem() == 0;
        if (begun && ZRQWgsiGetSysInfo() == 0) {
            state.handshake = true;
            state.suspended = false;
            ZRQWqws = 1;
            return 0;
        }
    }
    if (begun)
        ZRQWefsEndFormSystem();
    TErestore(TE_FORMS);
    qw::close_logs();
    return 1;
}

// Tests the hand-shake rather than ZRQWqws, so a suspended connection is closed as well. The
// message and the end go out before the terminal returns to forms mode, and resetting the maps
// drops the pointers to the caller's tables.
int32_t ZRQWcClose(const char *text)
{
    qw::Connection &state = qw::connection();
    if (!state.handshake)
        return 0;
    if (text != nullptr)
        ZRQWfmFlashMsg(text, 0);
    const int32_t result = ZRQWefsEndFormSystem();
    qw::close_forms();
    TErestore(TE_FORMS);
    qw::close_logs();
    maps = KeyMaps{};
    ZRQWqws = 0;
    state.handshake = false;
    state.suspended = false;
    return result;
}

int32_t ZRQWoqwOverrideQW(void)
{
    // After the hand-shake it is too late to forbid the connection, and 1 tells the caller so.
    if (qw::connection().handshake)
        return 1;
    forbidden = true;
    return 0;
}

int32_t ZRQWsqwSuspendQW(void)
{
    qw::Connection &state = qw::connection();
    if (ZRQWqws == 0)
        return 0;
    // The workstation is told before the terminal is switched back; ZRQWrqwResumeQW does the two
    // steps in the opposite order.
    const int32_t result = ZRQWsfsSuspendFormSystem();
    TErestore(TE_FORMS);
    ZRQWqws = 0;
    state.suspended = true;
    return result;
}

int32_t ZRQWrqwResumeQW(void)
{
    qw::Connection &state = qw::connection();
    if (!state.handshake)
        return 0;
    if (ZRQWqws != 0)
        return 1;
    if (TErestore(TE_QW) != 0)
        return 1;
    const int32_t result = ZRQWrfsResumeFormSystem();
    state.suspended = false;
    ZRQWqws = 1;
    return result;
}

// Flips only the flag, with no message and no terminal switch. During a suspension it is ignored,
// so the flag cannot come on while the terminal is still in forms mode.
int32_t ZRQWeqEnableQws(int32_t on)
{
    const qw::Connection &state = qw::connection();
    if (state.handshake && !state.suspended)
        ZRQWqws = on != 0 ? 1 : 0;
    return 0;
}

// Puts the terminal number into a name that starts with qws00 in any case, changing it in place
// and leaving the rest: for terminal 7, "qws00.map" becomes "qws07.map". Two digits fit, hence the
// range 0 to 99; other names stay untouched.
int32_t ZRQWkfnKeyFileName(char *name)
{
    const int32_t terminal = qw::connection().system_data[qw::kTerminalNumber];
    if (ZRQWqws == 0 || name == nullptr || std::strlen(name) < 5 || terminal < 0 || terminal > 99)
        return 0;
    static constexpr char kPrefix[] = "qws00";
    for (std::size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i])
            return 0;
    name[3] = static_cast<char>('0' + terminal / 10);
    name[4] = static_cast<char>('0' + terminal % 10);
    return 0;
}

int32_t ZRQWkmiKeyMapInit(KEYMAPENT *keys, int32_t key_count, KEYMAPENT *frs_keys,
                          int32_t frs_count, int16_t *operations, int32_t operation_count,
                          unsigned char *operation_flags)
{
    if (ZRQWqws == 0)
        return 0;
    if (keys == nullptr || frs_keys == nullptr || operations == nullptr || operation_flags == nullptr ||
        key_count < 0 || frs_count < 0 || operation_count < 0)
        return 1;
    try {
        maps = KeyMaps{};
        maps.key_shadows.resize(static_cast<std::size_t>(key_count));
        maps.frs_shadows.resize(static_cast<std::size_t>(frs_count));
        maps.operation_shadows.resize(static_cast<std::size_t>(operation_count));
    } catch (const std::bad_alloc &) {
        // Leaves the maps empty and inactive, so later calls for single entries do nothing instead
        // of indexing half-built copies.
        maps = KeyMaps{};
        return 1;
    }
    maps.keys = keys;
    maps.frs_keys = frs_keys;
    maps.operations = operations;
    maps.operation_flags = operation_flags;
    for (int32_t i = 0; i < key_count; ++i) {
        maps.key_shadows[static_cast<std::size_t>(i)] = {keys[i].code, keys[i].mode};
        // An unset entry is recorded but not sent; when it later gets a real code, send_entry sees
        // the difference and sends it.
        if (keys[i].code != FK_CODE_NONE)
            qw::put("X027", qw::fields("k,%d;%d,%d", i, keys[i].code, keys[i].mode), 0);
    }
    for (int32_t i = 0; i < frs_count; ++i) {
        maps.frs_shadows[static_cast<std::size_t>(i)] = frs_keys[i].code;
        if (frs_keys[i].code != -1)
            qw::put("X027", qw::fields("s,%d;%d,-1", i, frs_keys[i].code), 0);
    }
    for (int32_t i = 0; i < operation_count; ++i) {
        maps.operation_shadows[static_cast<std::size_t>(i)] = {operations[i],
                                                               static_cast<int8_t>(operation_flags[i])};
        if (operations[i] != FK_NO_OPERATION)
            qw::put("X027", qw::fields("o,%d;%d,%d", i, operations[i], operation_flags[i]), 0);
    }
    maps.active = true;
    return 0;
}

int32_t ZRQWsmeSetMapEntry(char letter, int32_t index)
{
    if (ZRQWqws == 0 || !maps.active)
        return 0;
    if (maps.deferred_letter != '\0') {
        // A restore followed by a set of the same entry needs only the final value, so the pending
        // one is dropped. After a restore of key 5, setting key 5 sends at most one message, while
        // setting key 6 first sends key 5 if it changed.
        const bool same = maps.deferred_letter == letter && maps.deferred_index == index;
        if (!same && send_entry(maps.deferred_letter, maps.deferred_index) != 0)
            return 1;
        maps.deferred_letter = '\0';
    }
    return send_entry(letter, index);
}

int32_t ZRQWrmeRstMapEntry(char letter, int32_t index)
{
    if (ZRQWqws == 0 || !maps.active)
        return 0;
    // Only the place is noted; the value is read from the table when the entry is sent, so it may
    // still change until then.
    maps.deferred_letter = letter;
    maps.deferred_index = index;
    return 0;
}

int32_t ZRQWcmtClearMapTbl(char letter)
{
    if (ZRQWqws == 0)
        return 0;
    if (letter != FK_TABLE_FRSKEYS)
        return 1;
    // Matches the cleared table: entries at -1 count as unchanged afterwards, and any other code
    // is sent again when its entry is next set.
    for (int16_t &shadow : maps.frs_shadows)
        shadow = -1;
    return qw::put("X026", "s", 0);
}

}  // extern "C"
