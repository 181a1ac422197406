// What the object system's tests against the recording stand-in of the
// run time share: a session record for user "fred" and DBA "dba" on a
// product server speaking SQL, the object system started with the test
// classes, the reports shown, and the statements sent.
#ifndef FRONT_CATALOG_OBJECTS_TESTS_OBJECT_FIXTURE_H
#define FRONT_CATALOG_OBJECTS_TESTS_OBJECT_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "base/tests/fake_embedrt/fake_embedrt.h"
#include "base/tests/recorded_errors.h"
#include "catalog/objects/objects.h"
#include "catalog/objects/tests/support/test_classes.h"
#include "catalog/tests/fake_session.h"
#include "catalog/tests/support/session_for_test.h"
#include "embed_items.h"

// The session's record as the tests want it: user fred, DBA dba, SQL.
inline void make_session(int32_t dml = UI_DML_SQL)
{
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", dml);
    UI_DBDATA &record = *ZRUIdbdata();
    std::strcpy(record.ui_user_folded, "fred");
    std::strcpy(record.ui_dba_folded, "dba");
    record.ui_is_dba = 0;
}

class ObjectTest : public FakeSession {
protected:
    void SetUp() override
    {
        FakeSession::SetUp();
        make_session();
        ZROOinit(nullptr);
        ZROOinit(test_classes::part_and_assembly());
        ZROOinit(test_classes::limit_classes());
        fake_embedrt::calls().clear();
    }

    // Whether a report with the code word was shown.
    static bool shown(const std::string &code)
    {
        return std::any_of(errors_shown.begin(), errors_shown.end(),
                           [&code](const std::string &text) { return text.find(code) != std::string::npos; });
    }

    // A new object of the class, with a temporary id and every level.
    static OO_OBJECT *made(int32_t class_id, const char *name = "thing")
    {
        const auto id = static_cast<int32_t>(
            fe::objects::send(class_id, zrOOnew, OO_NEW_TEMPORARY, name, 0, "fred", 1, "remark"));
        return id != 0 ? OOp(id) : nullptr;
    }

    RecordedErrors errors_;
};

#endif
