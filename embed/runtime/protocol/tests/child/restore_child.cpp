// A child program for the hand-over test: it restores the association its
// parent saved ("-X" and the name in argv[1]), checks that the restored
// connection names the database argv[3], runs the statement argv[2] and a
// commit on it, and exits without releasing the association, which stays
// the parent's. The exit status tells which step failed (0: all went well).
#include <cstdio>
#include <cstring>
#include <string>

#include "../run_statement.h"

namespace {

int32_t report(int32_t operation, void *record)
{
    const auto *r = static_cast<const ZR_CGC_CBREC *>(record);
    std::fprintf(stderr, "restore child: operation %d, number 0x%x\n", operation,
                 r != nullptr ? static_cast<unsigned>(r->cb_number) : 0u);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 10;
    ZR_CGC_CONN *conn = nullptr;
    if (ZRcgc_alloc_cgc(&conn, &report) != 0)
        return 11;
    std::string saved = std::string("-X") + argv[1];
    char *flags[] = {saved.data()};
    char target[ZR_CGC_TARGET_SIZE] = "";
    ADF_CB adf{};
    int32_t library_size = 0;
    if (ZRcgc_connect(1, flags, 2, 1, &library_size, 0, 1, target, &adf, 0, &report, &conn, nullptr,
                      nullptr, nullptr, nullptr) != 0)
        return 12;
    if ((conn->cg_flags & ZR_CG_INHERITED) == 0 || std::strcmp(target, argv[3]) != 0)
        return 13;
    if (run_statement(conn, argv[2]).gca_rowcount != 1)
        return 14;
    if ((run_statement(conn, nullptr, GCA_COMMIT).gca_rqstatus & 0x80) == 0)
        return 15;
    return 0;
}
