// Database events: the GCA_EVENT messages a server sends to a session that
// registered for an event, read wherever they arrive in a statement's
// results, queued on the session in arrival order (or shown and dropped
// when dbeventdisplay is on without a handler), handed to the event
// handler, and taken one at a time by GET DBEVENT.
#include <algorithm>
#include <array>
#include <cstdio>

#include <portlayer/me.h>

#include "embed_protocol.h"
#include "eqdefc.h"
#include "errors/message_fields.h"
#include "runtime_calls.h"

namespace {

namespace wire = embed::wire;

constexpr int32_t kVarcharCount = 2;     // the count word of a varchar value
constexpr int32_t kDateTextSize = 25;    // an event's time as text
constexpr int32_t kShownTextMax = 70;    // characters of the text the display shows
constexpr int32_t kWaitForever = -1;
constexpr int32_t kMillisecondsPerSecond = 1000;

// A 4-byte length and its bytes: up to ZR_EVENT_NAME_MAX kept in `name`
// (NUL-ended), the rest passed over.
bool read_name(embed::MessageFields &message, char (&name)[ZR_EVENT_NAME_MAX + 1])
{
    int32_t length = 0;
    if (!message.word(length) || length < 0)
        return false;
    const int32_t kept = std::min(length, ZR_EVENT_NAME_MAX);
    if (!message.bytes(name, kept) || !message.skip(length - kept))
        return false;
    name[kept] = '\0';
    return true;
}

enum class Read { done, malformed, no_memory };

// Reads the message's fields into `event`; the text is allocated.
Read read_event(ZR_CGC_CONN *conn, ZR_EVENT &event)
{
    embed::MessageFields message(conn, GCA_EVENT);
    if (!read_name(message, event.ev_name) || !read_name(message, event.ev_owner) ||
        !read_name(message, event.ev_database))
        return Read::malformed;
    wire::ValueHead time;
    if (!message.head(time) || time.type != DB_DTE_TYPE || time.length != ZR_EVENT_TIME_SIZE ||
        !message.bytes(event.ev_time, ZR_EVENT_TIME_SIZE))
        return Read::malformed;
    int32_t values = 0;
    if (!message.word(values) || values < 0 || values > 1)
        return Read::malformed;
    if (values == 0)
        return Read::done;
    wire::ValueHead text;
    wire::Byte count_bytes[kVarcharCount];
    if (!message.head(text) || text.type != DB_VCH_TYPE || text.length < kVarcharCount ||
        !message.bytes(count_bytes, kVarcharCount))
        return Read::malformed;
    const int32_t count = static_cast<uint16_t>(wire::get_i2(count_bytes));
    if (count > text.length - kVarcharCount)
        return Read::malformed;
    auto *copy = static_cast<char *>(
        ZRMEreqmem(0, static_cast<uint32_t>(count + 1), 0, nullptr));
    if (copy == nullptr)
        return Read::no_memory;
    event.ev_text = copy;
    if (!message.bytes(copy, count) || !message.skip(text.length - kVarcharCount - count))
        return Read::malformed;
    copy[count] = '\0';
    return Read::done;
}

void free_event(ZR_EVENT *event)
{
    if (event->ev_text != nullptr)
        MEfree(event->ev_text);
    MEfree(event);
}

void append(ZR_LBQ_SESSION &block, ZR_EVENT *event)
{
    ZR_EVENT **last = &block.lq_events;
    while (*last != nullptr)
        last = &(*last)->ev_next;
    *last = event;
}

// Whether GET DBEVENT must not read from the server now: a retrieve or
// procedure row loop is open, a message is being built, or a handler of
// this session runs.
bool reading_refused(const ZR_LBQ_SESSION &block)
{
    constexpr int32_t handlers = ZR_HR_MESSAGE | ZR_HR_ERROR | ZR_HR_EVENT;
    return (block.lq_flags & (ZR_SF_LOOP | ZR_SF_PROCEDURE)) != 0 ||
           (block.lq_qflags & ZR_QF_OPEN) != 0 || (ZRglbcb->lg_handler_bits & handlers) != 0;
}

// The receive's time-out: the statement's seconds in milliseconds, -1
// without limit.
int32_t wait_milliseconds(int wait)
{
    if (wait < 0)
        return kWaitForever;
    return wait > INT32_MAX / kMillisecondsPerSecond ? INT32_MAX
                                                     : wait * kMillisecondsPerSecond;
}

}  // namespace

extern "C" {

void ZRLQefEvFree(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if ((block.lq_event_flags & ZR_EV_TAKEN) == 0 || block.lq_events == nullptr)
        return;
    ZR_EVENT *event = block.lq_events;
    block.lq_events = event->ev_next;
    block.lq_event_flags &= ~ZR_EV_TAKEN;
    free_event(event);
}

void ZRLQedEvDisplay(ZR_EVENT *event)
{
    if (event == nullptr)
        return;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    std::array<char, kDateTextSize + 1> date{};
    if (block.lq_adf != nullptr || ZRLQasAdfcbSetup() == 0) {
        DB_DATA_VALUE time{event->ev_time, ZR_EVENT_TIME_SIZE, DB_DTE_TYPE, 0};
        ZR_HOST_VALUE host{ZR_HT_CSTRING, kDateTextSize, date.data(), nullptr};
        if (ZRlbqcb->lq_adf == nullptr || adh_dbcvtev(ZRlbqcb->lq_adf, &time, &host) != 0)
            date[0] = '\0';
    }
    std::array<char, 5 * ZR_EVENT_NAME_MAX + kDateTextSize + kShownTextMax + 80> shown{};
    const char *format = event->ev_text != nullptr
                             ? "\nEVENT NAME: %s\nOWNER:      %s\nDATABASE:   %s\nDATE:       "
                               "%s\nTEXT:       %.70s\n"
                             : "\nEVENT NAME: %s\nOWNER:      %s\nDATABASE:   %s\nDATE:       "
                               "%s\n";
    std::snprintf(shown.data(), shown.size(), format, event->ev_name, event->ev_owner,
                  event->ev_database, date.data(), event->ev_text);
    ZRmsgutil(shown.data());
}

void ZRLQeaEvAdd(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_CGC_CONN *conn = block.lq_cgc;
    if ((block.lq_qflags & ZR_QF_ENDING) != 0 || conn == nullptr)
        return;
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    const bool display = (block.lq_event_flags & ZR_EV_DISPLAY) != 0;
    const bool handler = global.lg_event_handler != nullptr;
    const bool show_only = display && !handler;

    ZR_EVENT shown_only{};
    ZR_EVENT *event = &shown_only;
    if (!show_only) {
        event = static_cast<ZR_EVENT *>(ZRMEreqmem(0, sizeof(ZR_EVENT), 1, nullptr));
        if (event == nullptr) {
            ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00C5_NO_EVENT_MEMORY, 0, 0);
            return;
        }
    }
    conn->cg_msg_flags |= ZR_CGM_HOLD_EVENTS;
    const Read read = read_event(conn, *event);
    bool queued = false;
    if (read == Read::done) {
        if (display)
            ZRLQedEvDisplay(event);
        if (!show_only) {
            append(block, event);
            queued = true;
        }
    }
    conn->cg_msg_flags &= ~ZR_CGM_HOLD_EVENTS;
    if (!queued) {
        if (event == &shown_only) {
            if (shown_only.ev_text != nullptr)
                MEfree(shown_only.ev_text);
        } else {
            free_event(event);
        }
    }
    if (read == Read::malformed) {
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ00C6_BAD_EVENT, 0, 0);
        return;
    }
    if (read == Read::no_memory) {
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00C5_NO_EVENT_MEMORY, 0, 0);
        return;
    }
    if (handler) {
        ZR_HANDLER routine = global.lg_event_handler;
        embed::run_guarded(ZR_HR_EVENT, [routine] {
            ZRLQesEvStat(-1, 0);
            routine();
        });
    }
    if (!display)
        ZRsqEvSetCode();
}

int ZRLQesEvStat(int mode, int wait)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    const int32_t language = block->lq_dml;
    if (mode == 1)
        block->lq_dml = ZR_DML_SQL;
    if ((block->lq_event_flags & ZR_EV_TAKEN) != 0)
        ZRLQefEvFree();
    if (mode == 0 && ZRqry_start(GCA_EVENT, 0, 0, "get dbevent") != 0) {
        block->lq_dml = ZR_DML_DRAL;
        return 0;
    }
    if (block->lq_events == nullptr) {
        if (reading_refused(*block)) {
            if (wait != 0) {
                ZRlocerr(ZR_GE_STATE, E_LQ00C7_NO_EVENT_WAIT, 0, 0);
                block->lq_event_flags |= ZR_EV_FAILED;
            }
        } else {
            block->lq_rowcount = -1;
            if (ZRcgc_event_read(block->lq_cgc, wait_milliseconds(wait)) != 0)
                block->lq_event_flags |= ZR_EV_FAILED;
        }
    }
    // A handler run on the way may have changed the current block.
    block = ZRlbqcb;
    if ((block->lq_event_flags & ZR_EV_FAILED) != 0)
        block->lq_event_flags &= ~ZR_EV_FAILED;
    else if (block->lq_events != nullptr)
        block->lq_event_flags |= ZR_EV_TAKEN;
    if (mode == 0) {
        if (embed::sql_mode(*block))
            ZRsqEvSetCode();
        block->lq_dml = ZR_DML_DRAL;
    } else if (mode == 1) {
        block->lq_dml = language;
    }
    return 0;
}

}  // extern "C"
