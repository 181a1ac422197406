// A program the driver's tests run in a process of their own, so that the
// driver's load-time work (the trace, the client library's search) happens
// afresh with the environment the test gives.
//
//   bridge_probe load DRIVER [TIMES]   load and unload TIMES times (1), each
//                                      time printing "client: NAME" for the
//                                      client library that got loaded
//   bridge_probe calls DRIVER          load, call every entry on a whole
//                                      context, printing "ENTRY=CODE" and
//                                      "error CODE: TEXT" per setErrorInfo
//
// After the last unload it writes "probe: stderr open" to standard error.
#include <qlink/harness.h>

#include <clientapi/zrapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <link.h>

namespace {

int print_client(dl_phdr_info *info, size_t, void *)
{
    const char *name = std::strrchr(info->dlpi_name, '/');
    name = name != nullptr ? name + 1 : info->dlpi_name;
    if (std::strcmp(name, "libxqapi.so") == 0 || std::strcmp(name, "libzrapi.so") == 0)
        std::printf("client: %s\n", name);
    return 0;
}

void print_calls(const qlink::DriverEntries &driver)
{
    qlink::Session session("db", "user", "secret");
    void *context = session.context();
    session.set_query("select 1");
    session.connection.connection_handle = &session;   // a handle, so no call returns at once
    session.connection.transaction_handle = &session;
    session.statement.statement_handle = &session;
    QL_VALUE value{};
    QL_DESCRIPTOR descriptor{};
    char buffer[QL_CONVERT_BUFFER_SIZE] = {};
    ZRAPI_GENPARM block{};
    const std::pair<const char *, int32_t> results[] = {
        {"contextZRInit", driver.contextZRInit(context)},
        {"contextZRConnect", driver.contextZRConnect(context)},
        {"stmtZRQuery", driver.stmtZRQuery(context, 0)},
        {"stmtZRQueryInfo", driver.stmtZRQueryInfo(context)},
        {"stmtZRGetDescriptors", driver.stmtZRGetDescriptors(context)},
        {"stmtZRGetColumns", driver.stmtZRGetColumns(context)},
        {"stmtZRConvertDataToString", driver.stmtZRConvertDataToString(context, &value, &descriptor, buffer)},
        {"stmtZRConvertDataFromString", driver.stmtZRConvertDataFromString(context, &value, &descriptor, "1")},
        {"stmtZRClose", driver.stmtZRClose(context)},
        {"stmtZRCancel", driver.stmtZRCancel(context)},
        {"contextZRCommit", driver.contextZRCommit(context)},
        {"contextZRRollback", driver.contextZRRollback(context)},
        {"contextZRDisconnect", driver.contextZRDisconnect(context)},
        {"checkErrorInfo", driver.checkErrorInfo(context, &block)},
        {"contextZRTerm", driver.contextZRTerm(context)},
    };
    for (const auto &[name, code] : results)
        std::printf("%s=%d\n", name, code);
    for (const qlink::RecordedError &error : session.errors)
        std::printf("error %d: %s\n", error.code, error.text.c_str());
    session.connection.connection_handle = nullptr;
    session.connection.transaction_handle = nullptr;
    session.statement.statement_handle = nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "load") != 0 && std::strcmp(argv[1], "calls") != 0)) {
        std::fprintf(stderr, "usage: bridge_probe load|calls DRIVER [TIMES]\n");
        return 2;
    }
    const int times = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int i = 0; i < times; ++i) {
        std::string why;
        auto driver = qlink::Driver::load(argv[2], why);
        if (driver == nullptr) {
            std::printf("not loaded: %s\n", why.c_str());
            return 1;
        }
        dl_iterate_phdr(print_client, nullptr);
        if (std::strcmp(argv[1], "calls") == 0)
            print_calls(driver->entries());
        std::fflush(stdout);
    }
    std::fprintf(stderr, "probe: stderr open\n");
    return 0;
}
