// The fixture of the form layer's tests: a memory tag of its own for each
// test, freed at its end; the run-time stand-in, the last error and the
// traversal state put back; and the errors the form layer shows recorded
// through the error hook.
#ifndef FRONT_FORMS_TESTS_FORMS_FIXTURE_H
#define FRONT_FORMS_TESTS_FORMS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_embedrt/fake_embedrt.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "form_builder.h"
#include "recorded_errors.h"

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tag_ = FEbegintag();
        fake_embedrt::reset();
        ZRFDsterr(0);
        reset_traversal();
    }

    void TearDown() override
    {
        reset_traversal();
        FEendtag();
        ZRUGtagFree(tag_);
    }

    // The message codes of the errors shown since the last look.
    static std::vector<std::string> codes_shown() { return error_codes_shown(); }

    RecordedErrors recorded_;

private:
    static void reset_traversal()
    {
        frcurfrm = nullptr;
        FDFTsetiofrm(nullptr);
        FDFTsmode(1);
        FDsetparse(0);
    }

    FE_TAG tag_ = 0;
};

#endif
