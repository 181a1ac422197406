/* The fixture of the session tests: every test starts from the state the
 * run time has at load (no session, the default block current and empty,
 * the global block empty) and leaves it so, freeing whatever the test made.
 * Helpers make sessions with given ids and names. */
#ifndef EMBED_RUNTIME_TESTS_SESSION_FIXTURE_H
#define EMBED_RUNTIME_TESTS_SESSION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include <portlayer/me.h>
#include <portlayer/st.h>

#include "embed_errors.h"
#include "embed_session.h"

class Sessions : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Drops every session, empties the stack and clears both static blocks.
    static void reset()
    {
        ZRglbcb->lg_session_hook = nullptr;
        while (ZRglbcb->lg_sessions != nullptr)
            ZRLQsdSessionDrop(ZRglbcb->lg_sessions->lq_sid);
        while (ZRglbcb->lg_stack.st_next != nullptr)
            ZRLQspSessionPop();
        if (ZRsvlbqcb->lq_error.err_text != nullptr)
            MEfree(ZRsvlbqcb->lq_error.err_text);
        *ZRsvlbqcb = ZR_LBQ_SESSION{};
        *ZRglbcb = ZR_LBQ_GLOBAL{};
        ZRlbqcb = ZRsvlbqcb;
        MEfailRequestForTest(0);
    }

    // Creates a session with `id` (0: the run time chooses) and returns its
    // block, which heads the list.
    static ZR_LBQ_SESSION *make(int32_t id, const char *name = nullptr)
    {
        EXPECT_EQ(ZRLQsnSessionNew(&id), 1) << id;
        ZR_LBQ_SESSION *block = ZRglbcb->lg_sessions;
        if (block != nullptr && name != nullptr) {
            block->lq_dbname = ZRSTalloc(name);
            block->lq_con_name = block->lq_dbname;
        }
        return block;
    }

    static void make_all(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            make(id);
    }

    // Makes `block` current as CONNECT and SET CONNECTION do.
    static void use(ZR_LBQ_SESSION *block) { ZRLQssSwitchSession(block); }

    // The two numbers of the current block's error record.
    static std::pair<int32_t, int32_t> error_numbers()
    {
        return {ZRlbqcb->lq_error.err_number, ZRlbqcb->lq_error.err_other};
    }

    // An error text in memory that a block owns.
    static char *owned_text(const char *text) { return ZRSTalloc(text); }
};

#endif
