// qlink's driver harness: loads an SQL driver by path, binds its entries,
// keeps the records of one connection and one statement in a context, and
// records every error the driver reports through setErrorInfo. The program
// qlinkq and the driver's tests use it.
#ifndef QLINK_HARNESS_H
#define QLINK_HARNESS_H

#include <qlink/qlink.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qlink {

// The entries of a driver.
struct DriverEntries {
    int32_t (*contextZRLibInit)();
    int32_t (*contextZRLibTerm)();
    int32_t (*contextZRInit)(void *context);
    int32_t (*contextZRTerm)(void *context);
    int32_t (*contextZRConnect)(void *context);
    int32_t (*contextZRDisconnect)(void *context);
    int32_t (*contextZRCommit)(void *context);
    int32_t (*contextZRRollback)(void *context);
    int32_t (*stmtZRQuery)(void *context, int32_t query_type);
    int32_t (*stmtZRQueryInfo)(void *context);
    int32_t (*stmtZRGetDescriptors)(void *context);
    int32_t (*stmtZRGetColumns)(void *context);
    int32_t (*stmtZRClose)(void *context);
    int32_t (*stmtZRCancel)(void *context);
    int32_t (*stmtZRConvertDataToString)(void *context, QL_VALUE *value, QL_DESCRIPTOR *descriptor,
                                         char *buffer);
    int32_t (*stmtZRConvertDataFromString)(void *context, QL_VALUE *value,
                                           QL_DESCRIPTOR *descriptor, const char *text);
    int32_t (*checkErrorInfo)(void *context, void *block);
};

// A loaded driver, unloaded when it goes.
class Driver {
public:
    // dlopen with RTLD_NOW and RTLD_LOCAL (a path, or a bare name through
    // the standard search), every entry through dlsym; null with the reason
    // when it does not load or lacks an entry. contextZRLibInit is called
    // once it is loaded, contextZRLibTerm before it is unloaded.
    static std::unique_ptr<Driver> load(const std::string &path, std::string &why);
    ~Driver();
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    const DriverEntries &entries() const { return entries_; }
    const DriverEntries *operator->() const { return &entries_; }

private:
    Driver() = default;
    void *handle_ = nullptr;
    DriverEntries entries_{};
};

struct RecordedError {
    int32_t code = 0;
    std::string text;
};

// The records of one environment, connection and statement with its row
// buffer, all in one context. Tests may null a record of the context.
class Session {
public:
    Session(std::string database, std::string user = "", std::string password = "");
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    void *context() { return &context_; }
    QL_CONTEXT &records() { return context_; }

    // Sets the statement's text for the next stmtZRQuery.
    void set_query(std::string text);
    // Sizes the row buffer for the statement's descriptors: an output value
    // with storage of its descriptor's length per column.
    void prepare_row_buffer();

    // Every setErrorInfo call, in order.
    std::vector<RecordedError> errors;

    QL_ENVIRONMENT environment{};
    QL_CONNECTION connection{};
    QL_STATEMENT statement{};
    QL_ROW_BUFFER row_buffer{};

private:
    static void record(void *argument, int32_t code, const char *text);

    std::string database_, user_, password_, query_;
    std::vector<QL_VALUE> values_, api_values_;
    std::vector<unsigned char> storage_;
    std::vector<int32_t> column_flags_;
    QL_CONTEXT context_{};
};

}  // namespace qlink

#endif
