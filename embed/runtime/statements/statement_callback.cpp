// The session callback through which the protocol client hands the run
// time what it meets while it reads and sends: server trace text, server
// errors and messages, the texts of failed services, local faults, copy
// maps, a lost link, events and prompts, each to the part of the run time
// that takes it.
#include <array>
#include <cstdio>

#include <portlayer/me.h>
#include <portlayer/pc.h>

#include "embed_protocol.h"
#include "fe_errors.h"
#include "runtime_calls.h"

namespace {

constexpr std::size_t kMessageSize = 1001;

const char *argument(const ZR_CGC_CBREC &record, int index)
{
    if (index >= record.cb_count)
        return nullptr;
    return index == 0 ? record.cb_data : record.cb_args[index - 1];
}

// A piece of server trace text, or the end of a run of it: to the
// program's trace handler unless printtrace is on, else to the printer.
void server_trace(const ZR_CGC_CBREC &record)
{
    const bool end = record.cb_code < 0;
    DB_DATA_VALUE text{const_cast<char *>(record.cb_data), record.cb_length, DB_CHA_TYPE, 0};
    const ZR_TRACE_HANDLER handler = ZRglbcb->lg_trace_handler;
    if (handler != nullptr && (ZRglbcb->lg_options & ZR_OPT_PRINTTRACE) == 0)
        handler(end ? 1 : 0, end ? nullptr : &text);
    else
        ZRLQstpSvrTracePrint(end ? 1 : 0, end ? nullptr : &text);
}

void server_error(const ZR_CGC_CBREC *record)
{
    if (record == nullptr) {
        ZRdberr(0, 0, 0, 0, nullptr, 1);
        return;
    }
    if ((record->cb_severity & ZR_CB_ERROR_SEVERITY_MESSAGE) != 0) {
        ZRdbermsg(record->cb_number, record->cb_length, record->cb_data);
        ZRLQdaSIsetItem(1, record->cb_sqlstate);
        return;
    }
    if (record->cb_count == 1) {
        ZRsdberr(record->cb_sqlstate, record->cb_code, record->cb_number, record->cb_severity,
                 record->cb_length, record->cb_data, 1);
        return;
    }
    std::array<std::array<char, 16>, 3> numbers{};
    std::snprintf(numbers[0].data(), numbers[0].size(), "%d", record->cb_code);
    std::snprintf(numbers[1].data(), numbers[1].size(), "%d", record->cb_number);
    std::snprintf(numbers[2].data(), numbers[2].size(), "%d", record->cb_count);
    ZRlocerr(ZR_GE_PROTOCOL, E_LQ0009_ERROR_COUNT, 0, 3, numbers[0].data(), numbers[1].data(),
             numbers[2].data());
}

// The text of a failed service goes into the session's status text, which
// the next error report shows with its own.
void status_text(const ZR_CGC_CBREC &record)
{
    ZR_LBQ_ERROR &error = ZRlbqcb->lq_error;
    if (error.err_status_text == nullptr) {
        error.err_status_text =
            static_cast<char *>(ZRMEreqmem(0, ZR_STATUS_TEXT_SIZE, 1, nullptr));
        if (error.err_status_text == nullptr)
            return;
    }
    std::array<char, DB_SQLSTATE_LENGTH> sqlstate{'5', '0', '0', '0', '0'};
    ZRUGsber(sqlstate.data(), error.err_status_text, ZR_STATUS_TEXT_SIZE, record.cb_number, 0,
             record.cb_count, argument(record, 0), argument(record, 1), argument(record, 2),
             argument(record, 3));
    ZRLQdaSIsetItem(1, sqlstate.data());
}

void local_error(const ZR_CGC_CBREC &record)
{
    ZRlocerr(record.cb_code, record.cb_number, 0, record.cb_count, argument(record, 0),
             argument(record, 1), argument(record, 2), argument(record, 3));
}

void link_lost()
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    block.lq_flags |= ZR_SF_LINK_LOST;
    if ((ZRglbcb->lg_options & ZR_OPT_PROGRAMQUIT) == 0) {
        ZRlocerr(ZR_GE_PROTOCOL, E_LQ002D_LINK_LOST, 0, 0);
        return;
    }
    const char *status = block.lq_error.err_status_text;
    if (status != nullptr && status[0] != '\0') {
        ZRmsgutil(status);
        ZRmsgutil("\n");
    }
    std::array<char, kMessageSize> text{};
    ZRUGber(text.data(), static_cast<int32_t>(text.size()), E_LQ0210_LINK_LOST_QUIT, 0, 0);
    ZRmsgutil(text.data());
    ZRmsgutil("\n");
    ZRabort();
    PCexit(-1);
}

}  // namespace

extern "C" int32_t ZRhdl_gca(int32_t operation, void *data)
{
    const auto *record = static_cast<const ZR_CGC_CBREC *>(data);
    switch (operation) {
    case ZR_CB_TRACE:
        if (record != nullptr)
            server_trace(*record);
        break;
    case ZR_CB_ERROR:
        server_error(record);
        break;
    case ZR_CB_PROTOCOL:
        if (record != nullptr)
            status_text(*record);
        break;
    case ZR_CB_LOCAL:
        if (record != nullptr)
            local_error(*record);
        break;
    case ZR_CB_COPY:
        if (record != nullptr)
            ZRcopy(record->cb_code, ZRglbcb->lg_copy_handler);
        break;
    case ZR_CB_LINK_LOST:
        link_lost();
        break;
    case ZR_CB_EVENT:
        ZRLQeaEvAdd();
        break;
    case ZR_CB_PROMPT:
        ZRLQdbprompt();
        break;
    default:
        break;
    }
    return 0;
}
