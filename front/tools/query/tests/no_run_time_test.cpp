// The query generator in a program that does not load the embedded run
// time: nothing can be sent, and both forms say so.
#include <gtest/gtest.h>

#include "fe_query.h"

namespace {

TEST(QueryWithoutRunTime, BothFormsFailWithoutSending)
{
    QDESC_ELEM target[2] = {{const_cast<char *>("select 1"), 0, 0, QG_TEXT}, {nullptr, 0, 0, QG_END}};
    QDESC q{};
    q.qg_lang = QG_LANG_SQL;
    q.qg_target = target;
    int32_t status = 0;
    EXPECT_EQ(ZRQG_generate(&q, 'C', &status), QG_BAD_ELEMENT);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(ZRQG_inquery(&q), 0);
    ZRQG_free(&q);

    QDESC_DRAL d{};
    d.qd_target = const_cast<char *>("%i4 = t.a");
    status = 0;
    EXPECT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'C', &status), QG_BAD_ELEMENT);
    EXPECT_EQ(status, QG_STATUS_END);
    EXPECT_EQ(QG_generate(reinterpret_cast<QDESC *>(&d), 'B', &status), QG_NO_STATE);
    QG_free(reinterpret_cast<QDESC *>(&d));
}

}  // namespace
