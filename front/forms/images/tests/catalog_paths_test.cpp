// Which catalogs a form is loaded from when the session's server is of
// another architecture: the encoded rows hold images in this machine's
// layout, so only the text catalogs are read.
#include <gtest/gtest.h>

#include <string>

#include "fe_images.h"
#include "forms_fixture.h"

namespace {

class CatalogPaths : public FormsTest {};

TEST_F(CatalogPaths, AServerOfAnotherArchitectureIsAskedForTheTextCatalogsOnly)
{
    fake_embedrt::set_answers(1, 0);
    fake_embedrt::script().results.push_back({{"100"}});   // the user's form object
    EXPECT_EQ(FDfrcreate("orders"), nullptr);                // and no zr_forms row for it
    bool text_catalogs = false;
    for (const std::string &call : fake_embedrt::calls()) {
        EXPECT_EQ(call.find("zr_encoded_forms"), std::string::npos) << call;
        text_catalogs = text_catalogs || call.find("from zr_forms") != std::string::npos;
    }
    EXPECT_TRUE(text_catalogs);
}

}  // namespace
