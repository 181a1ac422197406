// Ending sessions as the server sees it: the end of a session releases its
// association, a statement still open is interrupted first, ending every
// session releases each, and the exit routine that the first connect
// registers releases the sessions a program leaves open when it exits.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "connect_session_fixture.h"

extern "C" void ZRabort(void);   // the run time's end of every session

namespace {

using testpeer::Golden;
using testpeer::Step;

// Sessions of a program against scripted peers, as CONNECT makes them.
class EndingSessions : public connect_testing::ConnectStatement {};

std::vector<uint32_t> types_after_the_session(const testpeer::Record &record)
{
    std::vector<uint32_t> types;
    bool after = false;
    for (const testpeer::Message &m : record.messages) {
        if (after)
            types.push_back(m.type);
        after = after || m.type == GCA_MD_ASSOC;
    }
    return types;
}

TEST_F(EndingSessions, EndingASessionReleasesItsAssociation)
{
    testpeer::Peer &p = peer({Step::expect(GCA_RELEASE)});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRexit(), 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(types_after_the_session(p.wait()), std::vector<uint32_t>{GCA_RELEASE});
}

TEST_F(EndingSessions, AStatementStillOpenIsInterruptedBeforeTheRelease)
{
    testpeer::Peer &p = peer({Step::expect(GCA_ATTENTION),
                              Step::send(GCA_IACK, Golden().i4(0).bytes()),
                              Step::expect(GCA_RELEASE)});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRwritio(0, nullptr, 1, 32, 0, "insert into t values (1)");
    ASSERT_NE(ZRlbqcb->lq_qflags & ZR_QF_OPEN, 0);
    ZRexit();
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    const testpeer::Record &record = p.wait();
    EXPECT_EQ(types_after_the_session(record),
              (std::vector<uint32_t>{GCA_ATTENTION, GCA_RELEASE}));
    for (const testpeer::Message &m : record.messages) {
        if (m.type == GCA_ATTENTION) {
            EXPECT_EQ(m.data, Golden().i4(0).bytes());   // a statement, not a loop
        }
    }
}

TEST_F(EndingSessions, EndingEverySessionReleasesEachAssociation)
{
    testpeer::Peer &first = peer({Step::expect(GCA_RELEASE)});
    sql_connect("one");
    testpeer::Peer &second = peer({Step::expect(GCA_RELEASE)});
    sql_connect("two");
    ASSERT_EQ(ZRglbcb->lg_session_count, 2);
    ZRabort();
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    for (testpeer::Peer *p : {&first, &second})
        EXPECT_EQ(types_after_the_session(p->wait()), std::vector<uint32_t>{GCA_RELEASE});
}

TEST_F(EndingSessions, TheExitRoutineReleasesTheSessionsAProgramLeavesOpen)
{
    // The child is made before the peer's thread starts, so it does not
    // inherit a lock another thread holds; it learns the peer's address
    // through a pipe.
    int address_pipe[2];
    ASSERT_EQ(pipe(address_pipe), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(address_pipe[1]);
        std::array<char, 128> address{};
        if (read(address_pipe[0], address.data(), address.size() - 1) <= 0)
            _exit(2);
        setenv("ZR_DBMS_SERVER", address.data(), 1);
        sql_connect("mydb");
        std::exit(sqlca_.sqlcode == 0 && (ZRglbcb->lg_exit_bits & 2) != 0 ? 0 : 1);
    }
    close(address_pipe[0]);
    testpeer::Peer &p = peer({Step::expect(GCA_RELEASE)});
    const std::string address = p.address();
    EXPECT_EQ(write(address_pipe[1], address.data(), address.size()),
              static_cast<ssize_t>(address.size()));
    close(address_pipe[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(types_after_the_session(p.wait()), std::vector<uint32_t>{GCA_RELEASE});
}

}  // namespace
