// The library's state: its connections with their statements and error
// lists, the transaction record of each connection, and the calls still to
// be finished by ZRapi_wait. Handles given out are the addresses of these
// objects, and every handle a caller passes back is looked up before use.
#ifndef CLIENTAPI_LIBRARY_H
#define CLIENTAPI_LIBRARY_H

#include <clientapi/zrapi.h>

#include "codec.h"
#include "link.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrapi {

struct Connection;

struct ErrorEntry {
    int32_t type = ZRAPI_GE_ERROR;
    ServerError error;
};

// The errors of the last call on a connection or one of its statements,
// read back one by one.
struct ErrorList {
    std::vector<ErrorEntry> entries;
    size_t next = 0;
    void clear()
    {
        entries.clear();
        next = 0;
    }
};

struct Transaction {
    Connection *connection;
};

struct Statement {
    Connection *connection = nullptr;
    bool finished = false;                   // its response has been read
    Response response;
    bool described = false;                  // a row description came
    int32_t row_size = 0;
    std::vector<ColumnDescription> columns;
    std::vector<ZRAPI_DESCRIPTOR> descriptors;
    std::string unread;                      // row bytes received and not yet given
    std::string rows;                        // the rows last given: the values point here
};

struct Connection {
    Link link;
    bool connected = false;
    bool failed = false;                     // the association is unusable
    bool transaction_open = false;
    Transaction transaction{this};
    ErrorList errors;
    std::vector<std::unique_ptr<Statement>> statements;
    Statement *active = nullptr;             // the statement whose result is unread
};

// A call that ZRapi_wait finishes.
struct Pending {
    ZRAPI_GENPARM *common;
    Connection *connection;
    std::function<int32_t()> work;           // its status
};

struct Library {
    bool initialized = false;
    std::vector<std::unique_ptr<Connection>> connections;
    std::deque<Pending> pending;
};

Library &library();

Connection *find_connection(void *handle);
Statement *find_statement(void *handle);
Connection *find_transaction(void *handle);
ErrorList *find_error_list(void *handle);

}  // namespace zrapi

#endif
