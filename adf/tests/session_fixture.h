// A session block with a message buffer, as a front end sets one up, for the
// facility's tests.
#ifndef ADF_TESTS_SESSION_FIXTURE_H
#define ADF_TESTS_SESSION_FIXTURE_H

#include <array>
#include <cstdint>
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

    // Leaves every listing width and float precision to the session's
    // defaults (-1 asks adg_init for them).
    void default_widths()
    {
        for (int32_t *setting : {&cb.adf_c_width, &cb.adf_t_width, &cb.adf_i1_width,
                                 &cb.adf_i2_width, &cb.adf_i4_width, &cb.adf_f4_width,
                                 &cb.adf_f8_width, &cb.adf_f4_prec, &cb.adf_f8_prec})
            *setting = -1;
    }

    const ADF_ERR_BLOCK &err() const { return cb.adf_errcb; }
    std::string text() const { return std::string(buffer.data(), cb.adf_errcb.ad_emsglen); }
    std::string sqlstate() const { return std::string(cb.adf_errcb.ad_sqlstate, DB_SQLSTATE_LENGTH); }
};

#endif
