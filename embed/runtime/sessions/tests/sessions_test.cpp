// The session list through the exported calls: the state at load, the
// choice of session ids, explicit ids, lookups by id and by connection name
// (with and without a session hook), switching, the default block and
// dropping a session with what it owns.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/session_fixture.h"

namespace {

// Runs without the Sessions fixture and checks in a child process, so it depends neither on test
// order nor on what a fixture sets up.
TEST(SessionGlobals, StateAtLoad)
{
    // The threadsafe style starts the test binary anew for the child. A merely forked child would
    // inherit the globals as earlier tests of this process left them, and the load-time values
    // could not be seen.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail inside the child would not count in the parent, so all conditions are
    // folded into one exit code: 0 when every one holds, 1 otherwise. std::_Exit leaves without
    // running exit handlers or static destructors.
    EXPECT_EXIT(
        {
            const bool fresh = ZRlbqcb == ZRsvlbqcb && ZRsvlbqcb != nullptr &&
                               ZRglbcb != nullptr && ZRglbcb->lg_sessions == nullptr &&
                               ZRglbcb->lg_session_count == 0 && ZRglbcb->lg_options == 0 &&
                               ZRLIBQgdata == &sZRLIBQgdata && ZRLQgdata() == &sZRLIBQgdata &&
                               sZRLIBQgdata.gd_forms_active == 0 &&
                               sZRLIBQgdata.gd_after_error == nullptr &&
                               ZR_copy_struct == nullptr && ZRsvlbqcb->lq_sid == 0 &&
                               ZRsvlbqcb->lq_error.err_number == 0 && ZRsvlbqcb->lq_adf == nullptr;
            std::_Exit(fresh ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Sessions, NewSessionTakesTheLowestFreePositiveId)
{
    std::vector<int32_t> one_to_64;
    for (int32_t id = 1; id <= 64; ++id)
        one_to_64.push_back(id);
    // The ids 1 to 130 without 100. Taking the highest id plus one would give 131, so the expected
    // 100 shows that a gap is found even far into the range.
    std::vector<int32_t> many;
    for (int32_t id = 1; id <= 130; ++id)
        if (id != 100)
            many.push_back(id);
    // Each row lists the ids that exist beforehand, the value passed in and the id that must come
    // back. With 1, 2 and 4 present and 0 asked, the answer is 3, not 5.
    const struct {
        const char *name;
        std::vector<int32_t> present;
        int32_t asked;
        int32_t expected;
    } cases[] = {
        {"none", {}, 0, 1},
        {"a gap", {1, 2, 4}, 0, 3},
        {"1 to 64", one_to_64, 0, 65},
        {"a gap in the third window", many, 0, 100},
        {"negative ids never count", {-2, -1, -64}, 0, 1},
        {"negative and positive", {-2, 1}, 0, 2},
        {"-98 chooses like 0", {1, 3}, ZR_SID_CHOOSE, 2},
        {"above the first window", {64, 65}, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t id : c.present)
            make(id);
        // The id travels both ways through the same variable: the request goes in, and the chosen
        // id replaces it.
        int32_t id = c.asked;
        EXPECT_EQ(ZRLQsnSessionNew(&id), 1);
        EXPECT_EQ(id, c.expected);
        ASSERT_NE(ZRglbcb->lg_sessions, nullptr);
        EXPECT_EQ(ZRglbcb->lg_sessions->lq_sid, c.expected);
        EXPECT_EQ(ZRglbcb->lg_session_count, static_cast<int32_t>(c.present.size()) + 1);
        // The list must be empty again before the next row, because each row's expected id and
        // count assume that only its own ids are present.
        reset();
    }
}

TEST_F(Sessions, NewBlockIsZeroAndFirstInTheList)
{
    // The block made last stands at the head of the list, so -2 comes before 5: the order is that
    // of creation, not of the ids.
    make(5);
    ZR_LBQ_SESSION *block = make(-2);
    EXPECT_EQ(ZRglbcb->lg_sessions, block);
    EXPECT_EQ(block->lq_next->lq_sid, 5);
    EXPECT_EQ(block->lq_dbname, nullptr);
    EXPECT_EQ(block->lq_flags, 0);
    EXPECT_EQ(block->lq_data, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);   // creating makes nothing current
}

TEST_F(Sessions, ExplicitIdInUseIsRefusedAndNothingChanges)
{
    ZR_LBQ_SESSION *first = make(1);
    make(2);
    use(first);
    // Session 1 is made current first, so that a refused creation which switched sessions would be
    // noticed. The error is expected while that block is still current.
    int32_t id = 2;
    EXPECT_EQ(ZRLQsnSessionNew(&id), 0);
    EXPECT_EQ(ZRlbqcb, first);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00BA_ID_IN_USE, ZR_GE_STATE));
    EXPECT_EQ(ZRglbcb->lg_session_count, 2);
    EXPECT_EQ(ZRglbcb->lg_sessions->lq_sid, 2);

    // After the refusal, a free id is taken as given: 7 is accepted although 3 would be the lowest
    // free one. A null pointer gives no place for an id and is answered with 0.
    id = 7;
    EXPECT_EQ(ZRLQsnSessionNew(&id), 1);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(ZRLQsnSessionNew(nullptr), 0);
}

TEST_F(Sessions, NoMemoryForTheBlock)
{
    // Set up directly before the call under test, so that the request for the new block is the one
    // that fails. The list and the count must then show no trace of the attempt.
    MEfailRequestForTest(1);
    int32_t id = 0;
    EXPECT_EQ(ZRLQsnSessionNew(&id), 0);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00BB_NO_SESSION_MEMORY, ZR_GE_NO_MEMORY));
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRglbcb->lg_session_count, 0);
}

TEST_F(Sessions, SqlModeRecordsTheGenericNumberFirst)
{
    // In SQL mode the generic number comes first and the specific one second; the error mode set
    // further down turns the pair round again. Looking up id 0 serves as the trigger because it
    // needs no session.
    ZRlbqcb->lq_dml = ZR_DML_SQL;
    EXPECT_EQ(ZRLQfsSessionHandle(0), nullptr);
    EXPECT_EQ(error_numbers(), std::make_pair(ZR_GE_STATE, E_LQ00BC_ID_ZERO));
    ZRlbqcb->lq_error.err_mode = ZR_EM_DBMSERROR;
    EXPECT_EQ(ZRLQfsSessionHandle(0), nullptr);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00BC_ID_ZERO, ZR_GE_STATE));
}

TEST_F(Sessions, LookupById)
{
    make_all({1, -2, 3});
    for (int32_t id : {1, -2, 3})
        ASSERT_NE(ZRLQfsSessionHandle(id), nullptr) << id;
    EXPECT_EQ(ZRLQfsSessionHandle(-2)->lq_sid, -2);
    // An unknown id is an ordinary answer and records no error, whereas 0 is an error. The error
    // number is checked before the lookup of 0, which would set it.
    EXPECT_EQ(ZRLQfsSessionHandle(2), nullptr);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);

    EXPECT_EQ(ZRLQfsSessionHandle(0), nullptr);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00BC_ID_ZERO, ZR_GE_STATE));
}

TEST_F(Sessions, LookupByConnectionNameIsExact)
{
    ZR_LBQ_SESSION *sales = make(1, "sales");
    ZR_LBQ_SESSION *salt = make(2, "salt");
    make(3);   // no name
    // This session has both names. Once a connection name is set it alone counts, so "Conn" finds
    // the block and "db" finds nothing; "sales" has no connection name and is found by the name
    // given at creation.
    ZR_LBQ_SESSION *own = make(4, "db");
    own->lq_con_name = owned_text("Conn");
    const struct {
        const char *name;
        ZR_LBQ_SESSION *expected;
    } cases[] = {
        {"sales", sales}, {"salt", salt},  {"Conn", own},  {"conn", nullptr},
        {"db", nullptr},  {"sal", nullptr}, {"", nullptr}, {"saless", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRLQscConnNameHandle(c.name), c.expected) << c.name;
    EXPECT_EQ(ZRLQscConnNameHandle(nullptr), nullptr);
}

// A session hook that records its calls and answers as a test says.
struct HookCall {
    // The fields follow the order of the hook's arguments; the sixth argument is not kept.
    int32_t operation, subcode;
    intptr_t value1, value2;
    void *pointer;
};
std::vector<HookCall> hook_calls;
// Coded as operation * 100 + subcode: 102 refuses operation 1 with subcode 2, and 300 refuses
// operation 3 with subcode 0.
int32_t hook_refuses = 0;        // the operation answered with 1, 0 for none
int32_t hook_translation = 0;    // the id a name translates into

int32_t recording_hook(int32_t operation, int32_t subcode, intptr_t value1, intptr_t value2,
                       void *pointer, intptr_t)
{
    hook_calls.push_back({operation, subcode, value1, value2, pointer});
    // Operation 3 delivers its result through the pointer, so the id is written even when the same
    // call is then refused.
    if (operation == 3)
        *static_cast<int32_t *>(pointer) = hook_translation;
    // Stores a recognizable word at the address in value2. The later call brings 77 back as its
    // subcode, which is not 2, so the word is not written a second time.
    if (operation == 5 && subcode == 2)
        *reinterpret_cast<int32_t *>(value2) = 77;
    return operation * 100 + subcode == hook_refuses ? 1 : 0;
}

TEST_F(Sessions, HookDecidesTheLookups)
{
    ZR_LBQ_SESSION *target = make(9, "sales");
    hook_calls.clear();
    ZRglbcb->lg_session_hook = recording_hook;

    hook_refuses = 0;
    EXPECT_EQ(ZRLQfsSessionHandle(9), target);
    ASSERT_EQ(hook_calls.size(), 1u);
    EXPECT_EQ(hook_calls[0].operation, 1);
    EXPECT_EQ(hook_calls[0].subcode, 2);

    // Session 9 is still in the list; the refusal alone makes the lookup fail.
    hook_refuses = 102;
    EXPECT_EQ(ZRLQfsSessionHandle(9), nullptr);

    // By name: (1, 14), (3, name -> id), (5, 2), the lookup by id, (5, saved word).
    hook_calls.clear();
    hook_refuses = 0;
    hook_translation = 9;
    // No session bears this name, so finding the target proves that the id from the hook decides,
    // not a comparison of names.
    const char *name = "whatever the hook knows";
    EXPECT_EQ(ZRLQscConnNameHandle(name), target);
    ASSERT_EQ(hook_calls.size(), 5u);
    EXPECT_EQ(hook_calls[0].operation * 100 + hook_calls[0].subcode, 114);
    EXPECT_EQ(hook_calls[1].operation, 3);
    EXPECT_EQ(hook_calls[1].value2, reinterpret_cast<intptr_t>(name));
    EXPECT_EQ(hook_calls[2].operation * 100 + hook_calls[2].subcode, 502);
    EXPECT_EQ(hook_calls[3].operation * 100 + hook_calls[3].subcode, 102);
    EXPECT_EQ(hook_calls[4].operation, 5);
    // The word stored by the third call returns as the subcode of the last one, with the same
    // address in value2: what was saved before the lookup by id is handed back after it.
    EXPECT_EQ(hook_calls[4].subcode, 77);
    EXPECT_EQ(hook_calls[4].value2, hook_calls[2].value2);

    // "sales" is the real name of session 9, so a null result also shows that a refusal is not
    // followed by a search of the list.
    for (int32_t refusal : {114, 300}) {
        hook_refuses = refusal;
        EXPECT_EQ(ZRLQscConnNameHandle("sales"), nullptr) << refusal;
    }
}

TEST_F(Sessions, SwitchingAndTheDefaultBlock)
{
    ZR_LBQ_SESSION *one = make(1);
    ZR_LBQ_SESSION *two = make(2);
    use(one);
    EXPECT_EQ(ZRlbqcb, one);
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
    use(two);
    EXPECT_EQ(ZRlbqcb, two);

    // The default block is given leftovers first; otherwise its reset could not be told from
    // values it already had.
    ZRsvlbqcb->lq_qflags = ZR_QF_FAILED;
    ZRsvlbqcb->lq_rowcount = 12;
    ZRsvlbqcb->lq_flags = ZR_SF_LOOP | ZR_SF_COPY;
    ZRglbcb->lg_options |= ZR_OPT_PRINTQRY;
    ZRLQncsNoCurSession();
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRsvlbqcb->lq_qflags, 0);
    EXPECT_EQ(ZRsvlbqcb->lq_rowcount, -1);
    EXPECT_EQ(ZRsvlbqcb->lq_flags, ZR_SF_RESET);
    EXPECT_EQ(ZRglbcb->lg_options, ZR_OPT_PRINTQRY);   // sessions remain: only bit 0x1 goes

    use(one);
    ZRLQssSwitchSession(nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);

    reset();
    ZRglbcb->lg_options = ZR_OPT_PRINTGCA | ZR_OPT_SAVEPASSWORD | ZR_OPT_CURRENT;
    ZRLQncsNoCurSession();
    EXPECT_EQ(ZRglbcb->lg_options, 0);   // no session left: the whole word
}

TEST_F(Sessions, DropFreesTheBlockAndWhatItOwns)
{
    ZR_LBQ_SESSION *block = make(3, "shop");
    block->lq_con_name = owned_text("named");
    block->lq_with_text = owned_text("with");
    block->lq_error.err_msg_text = owned_text("message");
    block->lq_error.err_status_text = owned_text("status");
    block->lq_rdesc.rd_names =
        static_cast<ZR_COLUMN_NAME *>(ZRMEreqmem(0, sizeof(ZR_COLUMN_NAME), 1, nullptr));
    block->lq_adf = static_cast<ADF_CB *>(ZRMEreqmem(0, sizeof(ADF_CB), 1, nullptr));
    // The addresses are collected before the drop, since the block's fields cannot be read once it
    // is released.
    const std::vector<void *> owned = {block->lq_dbname, block->lq_con_name,
                                       block->lq_with_text, block->lq_error.err_msg_text,
                                       block->lq_error.err_status_text, block->lq_rdesc.rd_names,
                                       block->lq_adf, block};
    make(4);
    use(block);

    ZRLQsdSessionDrop(99);   // no such session
    EXPECT_EQ(ZRglbcb->lg_session_count, 2);

    ZRLQsdSessionDrop(3);
    // Freeing each address again is the probe: the allocator no longer knows it. No new block may
    // be requested before this loop, as it could be given one of these addresses.
    for (void *pointer : owned)
        EXPECT_EQ(MEfree(pointer), ME_NOT_ALLOCATED);   // released already
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
    EXPECT_EQ(ZRglbcb->lg_sessions->lq_sid, 4);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);   // the dropped block was current
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
}

TEST_F(Sessions, DropKeepsTheErrorInTheDefaultBlock)
{
    ZR_LBQ_SESSION *failed = make(1);
    ZR_LBQ_SESSION *other = make(2);
    use(failed);
    failed->lq_error.err_number = 0x9700ba;
    failed->lq_error.err_other = ZR_GE_STATE;
    failed->lq_error.err_severity = 3;
    // This text belongs to the block being dropped. It must still be readable through the default
    // block afterwards, so carrying over the bare pointer would not be enough.
    failed->lq_error.err_text = owned_text("E_LQ00BA the session id is in use");
    failed->lq_error.err_text_size = 40;
    ZRLQsdSessionDrop(1);
    const ZR_LBQ_ERROR &kept = ZRsvlbqcb->lq_error;
    EXPECT_EQ(kept.err_number, 0x9700ba);
    EXPECT_EQ(kept.err_other, ZR_GE_STATE);
    EXPECT_EQ(kept.err_severity, 3);
    ASSERT_NE(kept.err_text, nullptr);
    EXPECT_STREQ(kept.err_text, "E_LQ00BA the session id is in use");

    // Without an error number the default block keeps what it had.
    use(other);
    ZRLQsdSessionDrop(2);
    EXPECT_EQ(ZRsvlbqcb->lq_error.err_number, 0x9700ba);
    EXPECT_EQ(ZRglbcb->lg_session_count, 0);
}

TEST_F(Sessions, DroppingAnotherSessionLeavesTheCurrentOne)
{
    ZR_LBQ_SESSION *stays = make(1);
    make(2);
    use(stays);
    // Session 2 was made last and heads the list, so this also covers removing the first entry:
    // the head moves on to session 1, which stays current.
    ZRLQsdSessionDrop(2);
    EXPECT_EQ(ZRlbqcb, stays);
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, stays);
    EXPECT_EQ(stays->lq_next, nullptr);
}

}  // namespace
