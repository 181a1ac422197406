// What the workstation tests share: the fake terminal open with the
// stand-in workstation program on its line, the two logs in a scratch
// directory, and reading them back.
#ifndef FRONT_TERMINAL_WORKSTATION_TESTS_WORKSTATION_FIXTURE_H
#define FRONT_TERMINAL_WORKSTATION_TESTS_WORKSTATION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <portlayer/te.h>

#include "fe_workstation.h"
#include "terminal/workstation/workstation.h"
#include "workstation_peer.h"

class WorkstationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char directory[] = "/tmp/zrqwtest.XXXXXX";
        ASSERT_NE(mkdtemp(directory), nullptr);
        directory_ = directory;
        setenv("QW_ERR_FILE", error_path().c_str(), 1);
        setenv("QW_LOG_FILE", log_path().c_str(), 1);
        TEfakeForTest(24, 80, 0);
        TEENV_INFO info{};
        ASSERT_EQ(TEopen(&info), 0);
        peer.attach();
    }

    void TearDown() override
    {
        ZRQWcClose(nullptr);
        peer.detach();
        // The line's letters are the process's: the next test's line
        // starts at "A" as a new connection's would.
        ZRQWpxcPutXCmd("X035", nullptr, QW_SEND_NOW | QW_SEND_RESYNC);
        qw::close_logs();
        qw::logs().error_mask = QW_ERR_MASK_START;   // the workstation may have changed them
        qw::logs().message_mask = QW_LOG_MASK_START;
        TEfakeForTest(-1, 0, 0);
        std::remove(error_path().c_str());
        std::remove(log_path().c_str());
        rmdir(directory_.c_str());
    }

    // The hand-shake done, the messages it took forgotten.
    void start()
    {
        ASSERT_EQ(ZRQWiInit(1), 0);
        ASSERT_EQ(ZRQWqws, 1);
        peer.clear();
    }

    std::string error_path() const { return directory_ + "/errors"; }
    std::string log_path() const { return directory_ + "/messages"; }

    static std::string read(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    WorkstationPeer peer;
    std::string directory_;
};

#endif
