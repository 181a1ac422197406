// A session block with a message buffer, as a front end sets one up, for the
// facility's tests.
#ifndef ADF_TESTS_SESSION_FIXTURE_H
#define ADF_TESTS_SESSION_FIXTURE_H

#include <array>
#include <string>

#include "adf.h"

struct TestSession {
    ADF_CB cb{};
    std::array<char, 1000> buffer{};

    TestSession()
    {
        cb.adf_errcb.ad_errmsgp = buffer.data();
        cb.adf_errcb.ad_ebuflen = static_cast<int32_t>(buffer.size());
        cb.adf_slang = 1;
        cb.adf_exmathopt = ADX_ERR_MATHEX;
    }

    const ADF_ERR_BLOCK &err() const { return cb.adf_errcb; }
    std::string text() const { return std::string(buffer.data(), cb.adf_errcb.ad_emsglen); }
    std::string sqlstate() const { return std::string(cb.adf_errcb.ad_sqlstate, DB_SQLSTATE_LENGTH); }
};

#endif
