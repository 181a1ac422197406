// The base utilities' tests run as if on a session of the product's own
// server: before the first test the session record (the shared fallback
// record, since these programs open no session) gets its answers.
#include <gtest/gtest.h>

#include "catalog/tests/support/session_for_test.h"

namespace {

class ProductSession : public testing::Environment {
public:
    void SetUp() override { set_product_session_for_test(); }
};

const testing::Environment *const product_session =
    testing::AddGlobalTestEnvironment(new ProductSession);

}  // namespace
