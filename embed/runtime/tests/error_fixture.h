/* The fixture of the error, SQLCA and ending tests: the run time at its
 * load state, with one hand-made session (id 1, "db", no connection)
 * current, and the record shared with the forms system empty. Every text
 * the blocks gained is freed afterwards; a helper checks the rule that
 * decides which number an error shows first. */
#ifndef EMBED_RUNTIME_TESTS_ERROR_FIXTURE_H
#define EMBED_RUNTIME_TESTS_ERROR_FIXTURE_H

#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "runtime_calls.h"
#include "session_fixture.h"

class ErrorRoad : public Sessions {
protected:
    void SetUp() override
    {
        Sessions::SetUp();
        clear_extras();
        session_ = make(1, "db");
        use(session_);
    }
    void TearDown() override
    {
        clear_extras();
        Sessions::TearDown();
    }

    // A fresh communications area, as the run time exports it.
    static ZRSQLCA fresh_area()
    {
        ZRSQLCA area{};
        std::memcpy(area.sqlcaid, "SQLCA   ", 8);
        area.sqlcabc = 136;
        return area;
    }

    // A case of the rule that decides which number an error shows first:
    // the statement's language and dbmserror, then the numbers of the
    // error record and those of the SQLCA (0, 0: untouched).
    struct NumberCase {
        bool sql;
        bool dbmserror;
        int32_t number, other;
        int32_t sqlcode, sqlerrd0;
    };

    // For each case: `raise` makes an error in a statement of the case's
    // language (SQL into a fresh area, or DRAL) under its dbmserror
    // setting, the numbers are checked, and `after` checks and ends what
    // the case left.
    template <class Raise, class After>
    void expect_numbers(std::span<const NumberCase> cases, Raise raise, After after)
    {
        for (const NumberCase &c : cases) {
            SCOPED_TRACE(std::to_string(c.sql) + " " + std::to_string(c.dbmserror));
            ZRSQLCA area = fresh_area();
            session_->lq_error.err_mode = c.dbmserror ? ZR_EM_DBMSERROR : 0;
            if (c.sql)
                ZRsqInit(&area);
            else
                session_->lq_dml = ZR_DML_DRAL;
            raise();
            EXPECT_EQ(error_numbers(), std::make_pair(c.number, c.other));
            EXPECT_EQ(area.sqlcode, c.sqlcode);
            EXPECT_EQ(area.sqlerrd[0], c.sqlerrd0);
            after();
        }
    }

    static std::string sqlerrmc(const ZRSQLCA &area)
    {
        return std::string(area.sqlerrmc, static_cast<std::size_t>(area.sqlerrml));
    }

    // The SQLSTATE the run time keeps.
    static std::string sqlstate() { return std::string(ZRglbcb->lg_sqlstate, 5); }

    static std::string saved_text()
    {
        const char *text = ZRlbqcb->lq_error.err_text;
        return text != nullptr ? text : "";
    }

    ZR_LBQ_SESSION *session_ = nullptr;

private:
    static void clear_extras()
    {
        ZR_LBQ_ERROR &error = ZRsvlbqcb->lq_error;
        for (char **text : {&error.err_status_text, &error.err_msg_text})
            if (*text != nullptr) {
                MEfree(*text);
                *text = nullptr;
            }
        *ZRLIBQgdata = ZR_LBQ_GDATA{};
    }
};

#endif
