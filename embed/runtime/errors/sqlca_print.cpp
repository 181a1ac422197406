// The WHENEVER actions that print or stop, as translated programs call them
// after a statement: SQLPRINT shows what the SQLCA reports (an error's text,
// a server message, the queued database events), STOP shows the error and
// ends the program, and the end of every session shows the current error.
#include <portlayer/pc.h>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kMessageCode = 700;   // a server message
constexpr int32_t kEventCode = 710;     // database events are queued
constexpr const char *kStopText = "SQL STOP.\n";

// Shows the current session's saved error text when the area's code is
// that error's: a later statement's outcome is not shown with an earlier
// error's text.
void show_saved_error(const ZRSQLCA &area)
{
    const ZR_LBQ_ERROR &error = ZRlbqcb->lq_error;
    if (area.sqlcode < 0 && area.sqlcode == -error.err_saved && error.err_text != nullptr &&
        error.err_text[0] != '\0')
        ZRmsgutil(error.err_text);
}

// Shows and frees the first queued event, marked as taken first.
void show_first_event(ZR_LBQ_SESSION &block)
{
    block.lq_event_flags |= ZR_EV_TAKEN;
    ZRLQedEvDisplay(block.lq_events);
    ZRLQefEvFree();
}

}  // namespace

extern "C" {

int ZRsqPrint(ZRSQLCA *area)
{
    if (area == nullptr)
        return 0;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (area->sqlcode < 0) {
        const char *text = block.lq_error.err_text;
        if (text != nullptr && text[0] != '\0')
            ZRmsgutil(text);
    } else if (area->sqlcode == kMessageCode) {
        ZRdbmsg_disp();
    } else if (area->sqlcode == kEventCode) {
        // Freeing takes the event off the queue; one that stays ends it.
        for (ZR_EVENT *event = block.lq_events; event != nullptr; event = block.lq_events) {
            show_first_event(block);
            if (block.lq_events == event)
                break;
        }
    }
    return 0;
}

int ZRsqStop(ZRSQLCA *area)
{
    if (ZRglbcb->lg_session_hook != nullptr)
        return 0;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    block.lq_sqlca = area;
    block.lq_dml = ZR_DML_SQL;
    if (area != nullptr) {
        if (area->sqlcode == kEventCode && block.lq_events != nullptr)
            show_first_event(block);
        show_saved_error(*area);
    }
    // The error was shown: the end of the sessions does not show it again.
    block.lq_sqlca = nullptr;
    ZRmsgutil(kStopText);
    ZRabort();
    PCexit(-1);
}

void ZRsqAbort(void)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (embed::sql_mode(block))
        show_saved_error(*block.lq_sqlca);
}

}  // extern "C"
