// The fixture of the forms statements' tests: the fake terminal of the
// terminal tests (24 x 80, the project's xterm entry), the recording
// stand-in of the embedded run time, and forms built in code and added
// with ZRaddform. The forms system is ended after each test.
#ifndef FRONT_RUNTIME_TESTS_RUNTIME_FIXTURE_H
#define FRONT_RUNTIME_TESTS_RUNTIME_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "eqdefc.h"
#include "fake_embedrt/fake_embedrt.h"
#include "forms_control.h"
#include "forms_tables.h"
#include "forms_fixture.h"

namespace runtime_test {

using formstest::FieldSpec;

inline const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
inline const FieldSpec kAge{"age", DB_INT_TYPE, 4, "i4", 4};
inline const FieldSpec kNote{"note", DB_CHA_TYPE, 6, "c6", 6};

// What a pass of the display loop gives when the keys typed ran out first.
constexpr int32_t kInputEnded = -9999;

// The low 16 bits of a message number, as the forms error number keeps it.
constexpr int32_t error_number(int32_t msgid) { return msgid & 0xFFFF; }

class FormsRunning : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        fake_embedrt::reset();
    }

    void TearDown() override
    {
        while (ZRstkfrm != nullptr && ZRendfrm() != 0) {
        }
        ZRstkfrm = nullptr;
        ZRendforms();
        // The forms of this test go with its memory: the next test starts
        // with none added and nothing shown before.
        ZRrootfrm = ZRfrmio = nullptr;
        ZRcurtbl = nullptr;
        ZRprev = nullptr;
        ZRFRpfnPrevFormName[0] = '\0';
        ZRFRpfwp = 0;
        FormsShown::TearDown();
    }

    // A form of two updatable fields (name, age) and one display-only
    // field (note), added under its name.
    static FRAME *two_and_one(const char *name, int32_t lines = 10, int32_t columns = 40)
    {
        FRAME *frame = formstest::new_form(name, lines, columns);
        formstest::add_field(frame, kName, 1, 2, "Name");
        formstest::add_field(frame, kAge, 2, 2, "Age");
        formstest::add_field(frame, kNote, 3, 2, "Note", false, true);
        return frame;
    }

    static RUNFRM *added(const char *name) { return RTfindfrm(name); }

    // One pass of the display loop over the keys typed: its code, or
    // kInputEnded when the keys ran out first.
    static int32_t pass(const std::string &keys)
    {
        if (!keys.empty())
            type(keys);
        int32_t code = kInputEnded;
        key_test::ends_input([&] {
            ZRrunform();
            code = ZRresult;
        });
        return code;
    }
};

}  // namespace runtime_test

#endif
