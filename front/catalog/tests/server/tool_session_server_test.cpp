// The tool session against the stand-in server through the run time.
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "eqdefc.h"
#include "fe_catalog.h"

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;

class ToolSessionServer : public ServerTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.log_file = (scratch() / "server.log").string();
        return options;
    }
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "dba"));
    }
    std::vector<std::string> log_lines()
    {
        std::vector<std::string> lines;
        std::ifstream log(scratch() / "server.log");
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(ToolSessionServer, Opens)
{
    ASSERT_EQ(FEtamris("db", "-ufred", nullptr), 0);
    int session = 0;
    ZRLQisInqSqlio(nullptr, 1, 30, 4, &session, 11);
    EXPECT_EQ(session, -2);
    FEtmz_exit();
    for (const std::string &line : log_lines())
        std::printf("%s\n", line.c_str());
}

}  // namespace
