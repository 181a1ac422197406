// What the object system's tests against the stand-in server share: the
// tool-session fixture with the tables of the test classes made in
// database "db", a session of user "fred" (the DBA is "dba") with the
// object system started and the test classes entered, the messages each
// association sent as the server's log shows them, rows seeded straight
// into the database file, and the reports shown.
#ifndef FRONT_CATALOG_OBJECTS_TESTS_SERVER_OBJECT_SERVER_FIXTURE_H
#define FRONT_CATALOG_OBJECTS_TESTS_SERVER_OBJECT_SERVER_FIXTURE_H

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/recorded_errors.h"
#include "catalog/objects/tests/support/test_classes.h"
#include "catalog/tests/server/tool_session_fixture.h"
#include "fe_objects.h"

class ObjectServer : public ToolSessionServer {
protected:
    void SetUp() override
    {
        ToolSessionServer::SetUp();
        ASSERT_TRUE(seed(test_classes::kTablesSql));
    }

    void TearDown() override
    {
        if (open_)
            FEtmz_exit();
        ToolSessionServer::TearDown();
    }

    // Opens the tool session of fred and starts the object system.
    void open()
    {
        ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
        open_ = true;
        ZROOinit(nullptr);
        ZROOinit(test_classes::part_and_assembly());
        ZROOinit(test_classes::limit_classes());
    }

    // SQL run straight on the file of database "db".
    bool seed(const std::string &sql) { return dbserver_testing::run_sql(server().database_file("db"), sql); }

    // A zr_objects row.
    bool seed_object(int32_t id, int32_t class_id, const std::string &name, const std::string &owner = "fred",
                     const std::string &remark = "")
    {
        return seed("insert into zr_objects values (" + std::to_string(id) + ", " + std::to_string(class_id) +
                    ", '" + name + "', '" + owner + "', 0, 1, '" + remark +
                    "', 0, '2026_01_05 10:00:00 GMT', '2026_01_06 11:00:00 GMT', 0, '" + owner + "')");
    }

    // Every message the server took, as its log shows it after "< ".
    std::vector<std::string> messages() const
    {
        std::vector<std::string> all;
        std::ifstream log(scratch() / "server.log");
        for (std::string line; std::getline(log, line);)
            if (const std::size_t at = line.find("] < "); at != std::string::npos)
                all.push_back(line.substr(at + 4));
        return all;
    }
    std::vector<std::string> messages_since(std::size_t before) const
    {
        const std::vector<std::string> all = messages();
        return before < all.size() ? std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                              all.end())
                                   : std::vector<std::string>{};
    }
    // The messages since `before` that hold `text`.
    std::vector<std::string> holding(std::size_t before, const std::string &text) const
    {
        std::vector<std::string> found;
        for (const std::string &m : messages_since(before))
            if (m.find(text) != std::string::npos)
                found.push_back(m);
        return found;
    }

    static bool shown(const std::string &code)
    {
        return std::any_of(errors_shown.begin(), errors_shown.end(),
                           [&code](const std::string &text) { return text.find(code) != std::string::npos; });
    }

    RecordedErrors errors_;
    bool open_ = false;
};

#endif
