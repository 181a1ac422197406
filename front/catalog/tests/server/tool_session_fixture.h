// What the tool-session tests against the stand-in server share: a server
// with its log, databases of either catalog profile with DBA "dba", what
// the client sent as the log shows it, the run time's items, and the rows
// of a database file.
#ifndef FRONT_CATALOG_TESTS_SERVER_TOOL_SESSION_FIXTURE_H
#define FRONT_CATALOG_TESTS_SERVER_TOOL_SESSION_FIXTURE_H

#include <server_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "eqdefc.h"
#include "fe_catalog.h"

using Sent = std::vector<std::string>;

class ToolSessionServer : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.log_file = (scratch() / "server.log").string();
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "dba"));
        ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway", "dba"));
    }

    // What each association sent, in order, by association number: a
    // statement's text, or the name of another message ("GCA_COMMIT").
    std::map<int, Sent> sent_by_association() const
    {
        std::map<int, Sent> sent;
        std::ifstream log(scratch() / "server.log");
        for (std::string line; std::getline(log, line);) {
            const std::size_t open = line.find(" [");
            const std::size_t arrow = line.find("] < ");
            if (open == std::string::npos || arrow == std::string::npos)
                continue;
            const int association = std::stoi(line.substr(open + 2, arrow - open - 2));
            const std::string message = line.substr(arrow + 4);
            const std::size_t text = message.find(" text=\"");
            if (message.rfind("GCA_QUERY", 0) == 0 && text != std::string::npos) {
                std::string statement = message.substr(text + 7);
                statement = statement.substr(0, statement.find("\\x00\""));
                sent[association].push_back(statement);
            } else {
                sent[association].push_back(message.substr(0, message.find(' ')));
            }
        }
        return sent;
    }

    // Everything sent: association by association, each in order.
    Sent sent() const
    {
        Sent all;
        for (const auto &[association, messages] : sent_by_association())
            all.insert(all.end(), messages.begin(), messages.end());
        return all;
    }

    // The statements sent since `before` (a count from sent()).
    Sent sent_since(std::size_t before) const
    {
        const Sent all = sent();
        return before < all.size() ? Sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()) : Sent{};
    }

    static int item(int code)
    {
        int value = 0;
        ZRLQisInqSqlio(nullptr, 1, 30, sizeof value, &value, code);
        return value;
    }

    // A statement of the test's own on the current session.
    static int run(const char *text)
    {
        ZRsqInit(nullptr);
        ZRwritio(0, nullptr, 1, 32, 0, text);
        ZRsyncup(nullptr, 0);
        return item(2);
    }

    // The first column of each row `query` gives in database `name`.
    std::vector<std::string> column(const char *name, const std::string &query)
    {
        std::vector<std::string> values;
        for (const auto &row : dbserver_testing::database_rows(server().database_file(name), query))
            values.push_back(row.at(0).value_or("NULL"));
        return values;
    }
};

#endif
