/* The fixture of the error, SQLCA and ending tests: the run time at its
 * load state, with one hand-made session (id 1, "db", no connection)
 * current, and the record shared with the forms system empty. Every text
 * the blocks gained is freed afterwards. */
#ifndef EMBED_RUNTIME_TESTS_ERROR_FIXTURE_H
#define EMBED_RUNTIME_TESTS_ERROR_FIXTURE_H

#include <cstring>
#include <string>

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
