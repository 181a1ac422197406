// Test controls of the session record: sets the answers the front end's
// name and keyword services read (case rules, common SQL level, query
// language) into the record ZRUIdbdata returns, marked as read, so that no
// catalog is asked; and the front end's test mode. Linked into test
// programs only.
#ifndef FRONT_CATALOG_TESTS_SESSION_FOR_TEST_H
#define FRONT_CATALOG_TESTS_SESSION_FOR_TEST_H

#include <cstdint>

// A null level leaves it as it is; a longer one is cut to five characters.
void ZRUIsetSessionForTest(int32_t name_case, int32_t delimited_case, const char *level, int32_t dml);

// The answers of the product's own server: lower case for both kinds of
// names, level "00605", SQL.
void set_product_session_for_test();

// Sets (nonzero) or clears the front end's test-mode flag.
void ZRUIsetTestModeForTest(int32_t on);

#endif
