// The session callback of the protocol client's tests: it records every
// operation raised, with copies of its texts, so a test can compare what
// the client reported after the fact. Shared by the fixtures of the
// writer, the reader and the connect.
#ifndef EMBED_PROTOCOL_TESTS_RECORDING_CALLBACK_H
#define EMBED_PROTOCOL_TESTS_RECORDING_CALLBACK_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "embed_protocol.h"

// One callback operation as it was raised.
struct Raised {
    int32_t operation = 0;
    bool has_record = false;
    int32_t code = 0;
    int32_t number = 0;
    int32_t severity = 0;
    std::string sqlstate;
    int32_t count = 0;
    std::string data;                 // cb_length bytes of cb_data
    std::vector<std::string> args;    // the second to fourth argument texts given
};

namespace recording {

inline std::vector<Raised> &raised()
{
    static std::vector<Raised> list;
    return list;
}

// Called after an operation is recorded, for tests that read on in the
// callback (an event).
inline std::function<void(int32_t)> &on_raise()
{
    static std::function<void(int32_t)> action;
    return action;
}

// The message numbers of the faults and local errors raised, in order.
inline std::vector<int32_t> fault_numbers()
{
    std::vector<int32_t> numbers;
    for (const Raised &r : raised())
        if (r.operation == ZR_CB_PROTOCOL || r.operation == ZR_CB_LOCAL)
            numbers.push_back(r.number);
    return numbers;
}

inline int count_of(int32_t operation)
{
    return static_cast<int>(std::count_if(raised().begin(), raised().end(),
                                          [operation](const Raised &r) { return r.operation == operation; }));
}

// The callback itself.
inline int32_t record(int32_t operation, void *record)
{
    Raised entry;
    entry.operation = operation;
    if (record != nullptr) {
        const auto &r = *static_cast<const ZR_CGC_CBREC *>(record);
        entry.has_record = true;
        entry.code = r.cb_code;
        entry.number = r.cb_number;
        entry.severity = r.cb_severity;
        if (r.cb_sqlstate != nullptr)
            entry.sqlstate.assign(r.cb_sqlstate, 5);
        entry.count = r.cb_count;
        if (r.cb_data != nullptr)
            entry.data.assign(r.cb_data, static_cast<std::size_t>(r.cb_length));
        const int extra = operation == ZR_CB_PROTOCOL || operation == ZR_CB_LOCAL
                              ? std::max(r.cb_count - 1, 0)
                              : 0;
        for (int i = 0; i < extra && i < 3; ++i)
            entry.args.emplace_back(r.cb_args[i] != nullptr ? r.cb_args[i] : "");
    }
    raised().push_back(entry);
    if (on_raise())
        on_raise()(operation);
    return 0;
}

}  // namespace recording

#endif
