// What the session tests share: a fixture that starts and ends each test
// with the recording stand-in of the run time reset (no session current),
// the catalog rows a product server gives, and the calls a record made
// from them sends.
#ifndef FRONT_CATALOG_TESTS_FAKE_SESSION_H
#define FRONT_CATALOG_TESTS_FAKE_SESSION_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/fake_embedrt/fake_embedrt.h"
#include "fe_catalog.h"

using Calls = std::vector<std::string>;
using fake_embedrt::Row;

class FakeSession : public testing::Test {
protected:
    void SetUp() override { fake_embedrt::reset(); }
    void TearDown() override { fake_embedrt::reset(); }
};

// The capability rows of the product's own server (value, capability).
inline std::vector<Row> product_capabilities()
{
    return {{"00605", "tamris/sql_level"},  {"00605", "common/sql_level"},
            {"00605", "standard_catalog_level"}, {"00000", "tamris/dral_level"},
            {"lower", "db_name_case"},      {"lower", "db_delimited_case"},
            {"y", "tamris"},                {"t", "physical_source"},
            {"n", "unique_key_req"},        {"y", "escape"}};
}

// Scripts the two reads of a record made from the catalogs: the
// capability rows, then the constants row (user, DBA).
inline void script_catalogs(std::vector<Row> capabilities, Row constants = {"fred", "dba"})
{
    fake_embedrt::script().results.push_back(std::move(capabilities));
    fake_embedrt::script().results.push_back({std::move(constants)});
}

// Scripts the reads of a record made from `capabilities` on any server:
// the names come from the constants or, on old common-SQL catalogs, from
// the tables catalog, whose row names "dba" in every column.
inline void script_any_catalogs(std::vector<Row> capabilities)
{
    script_catalogs(std::move(capabilities), {"dba", "dba", "dba"});
    fake_embedrt::script().items[8] = 1;
}

// Scripts the dictionary check of a client whose modules the database's
// catalogs show installed: the lookup finds zr_dict_modules, and the
// client's one module row joins an installed module.
inline void script_dictionary_in_place()
{
    std::string found = "$tamris";
    found.resize(32, ' ');
    fake_embedrt::script().results.push_back({{found + "zr_dict_modules"}});
    fake_embedrt::script().results.push_back({{"1"}});
    fake_embedrt::script().results.push_back({{"1"}});
}

// The statements that check sends.
inline Calls dictionary_check_sent()
{
    return {"ZRwritio(select resolve_table()", "ZRwritio(, )", "ZRwritio())",
            "ZRwritio(select count(*)from zr_client_dep_mod where client_name=)", "ZRwritio(and client_version=)",
            "ZRwritio(select count(*)from zr_client_dep_mod, zr_dict_modules where client_name=)",
            "ZRwritio(and client_version=)",
            "ZRwritio(and zr_client_dep_mod.module_name=zr_dict_modules.module_name and "
            "zr_client_dep_mod.module_version=zr_dict_modules.module_version)"};
}

// The calls of `first`, then those of `then`.
inline Calls joined(Calls first, const Calls &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Whether the recorded calls hold `call`.
inline bool was_called(const std::string &call)
{
    const Calls &calls = fake_embedrt::calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The statement texts sent (ZRwritio, ZRsqExImmed and ZRsqPrepare), in
// order.
inline Calls statements_sent()
{
    Calls sent;
    for (const std::string &call : fake_embedrt::calls())
        if (call.rfind("ZRwritio(", 0) == 0 || call.rfind("ZRsqExImmed(", 0) == 0 ||
            call.rfind("ZRsqPrepare(", 0) == 0)
            sent.push_back(call);
    return sent;
}

#endif
