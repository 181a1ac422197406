// How an application starts the datatype facility in a server block of its
// own, sets up and validates a session block, describes a value, compares
// values and shows them as listing text, looks types and operators up and
// resolves an operator call with its result length, turns an arithmetic
// exception into an error report and reads the error block. Run it with
// ZR_INSTALLATION naming the installation root.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "adf.h"
#include "adf_tables.h"
#include <portlayer/ex.h>

namespace {

ADF_CB session{};
char message_buffer[1000];

void print_error_block(const char *title, const ADF_CB &cb = session)
{
    const ADF_ERR_BLOCK &err = cb.adf_errcb;
    std::printf("%s\n  code 0x%x, class %d, user error %d, SQLSTATE %.5s\n  text: %.*s\n\n", title,
                static_cast<unsigned>(err.ad_errcode), err.ad_errclass, err.ad_usererr,
                err.ad_sqlstate, err.ad_emsglen, err.ad_errmsgp);
}

// Adds two integers, raising integer overflow as the facility's computing
// routines do: by testing the result and signalling.
int32_t checked_add(int32_t a, int32_t b)
{
    int32_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        EXsignal(EXINTOVF, 0);
    return sum;
}

// The handler of the frame: let the facility record the exception by the
// session's math-exception mode, then unwind to the frame.
int32_t math_handler(EX_ARGS *args)
{
    adx_handler(&session, args);
    return EX_DECLARE;
}

}  // namespace

// Starts the facility and validates a session block, then shows how a bad
// setting is refused. The server block must outlive every session block.
void start_facility(std::unique_ptr<std::max_align_t[]> &server)
{
    const int32_t size = adg_srv_size();
    server.reset(new std::max_align_t[size / sizeof(std::max_align_t) + 1]);
    auto *block = reinterpret_cast<ADF_GLOBS *>(server.get());
    DB_STATUS status = adg_startup(block, size, nullptr);
    std::printf("started the facility in a server block of %d bytes: status %d\n", size, status);

    // The caller sets the server block and the message buffer and asks for
    // the default output settings; adg_init checks and completes the rest.
    session.adf_srv_cb = block;
    for (int32_t *setting : {&session.adf_c_width, &session.adf_t_width, &session.adf_i1_width,
                             &session.adf_i2_width, &session.adf_i4_width, &session.adf_f4_width,
                             &session.adf_f8_width, &session.adf_f4_prec, &session.adf_f8_prec})
        *setting = -1;
    session.adf_qlang = DB_DRAL;
    session.adf_maxstring = 4096;
    status = adg_init(&session);
    std::printf("adg_init: status %d; c width %d, 4-byte integer width %d, float style '%c', "
                "decimal character '%c'\n\n",
                status, session.adf_c_width, session.adf_i4_width, session.adf_f8_style,
                static_cast<char>(session.adf_decimal_char));

    // A copy of the block with a bad setting is refused with its field named.
    ADF_CB copy = session;
    copy.adf_mfmt_prec = 3;
    status = adg_init(&copy);
    std::printf("adg_init with money precision 3: status %d\n", status);
    print_error_block("the error block after the refused setting:", copy);
}

// Orders two nullable integers, a null among them, and shows an integer, a
// float and a char holding a tab as a terminal listing shows them.
void compare_and_show()
{
    unsigned char five[5] = {5, 0, 0, 0, 0};
    unsigned char null[5] = {0, 0, 0, 0, ADF_NVL_BIT};
    DB_DATA_VALUE a{five, sizeof five, -DB_INT_TYPE, 0};
    DB_DATA_VALUE b{null, sizeof null, -DB_INT_TYPE, 0};
    int32_t order = 0;
    DB_STATUS status = adc_compare(&session, &a, &b, &order);
    std::printf("comparing 5 with a null (both nullable integers): status %d, order %d "
                "(nulls sort last)\n",
                status, order);
    status = adc_compare(&session, &a, &a, &order);
    std::printf("comparing 5 with 5: status %d, order %d\n\n", status, order);

    const int16_t small = -5;
    const double real = 3.25;
    const char text[] = {'a', '\t', 'b'};
    DB_DATA_VALUE values[] = {
        {const_cast<int16_t *>(&small), sizeof small, DB_INT_TYPE, 0},
        {const_cast<double *>(&real), sizeof real, DB_FLT_TYPE, 0},
        {const_cast<char *>(text), sizeof text, DB_CHA_TYPE, 0},
    };
    for (DB_DATA_VALUE &value : values) {
        int16_t width = 0, worst = 0;
        status = adc_tmlen(&session, &value, &width, &worst);
        char line[64];
        DB_DATA_VALUE shown{line, sizeof line, DB_CHA_TYPE, 0};
        int32_t length = 0;
        if (status == E_DB_OK)
            status = adc_tmcvt(&session, &value, &shown, &length);
        std::printf("datatype %d shown in a column %d wide (at most %d): status %d, \"%.*s\"\n",
                    value.db_datatype, width, worst, status, length, line);
    }
    std::printf("\n");
}

// Looks "integer" and "+" up, resolves "+" for an integer and a nullable
// float, and sizes the result as an expression compiler does.
void resolve_and_size()
{
    DB_DT_ID integer = 0;
    int16_t plus = 0;
    DB_STATUS status = adi_tyid(&session, "integer", &integer);
    std::printf("\"integer\" is datatype %d (status %d)\n", integer, status);
    status = adi_opid(&session, "+", &plus);
    std::printf("\"+\" is operator %d (status %d)\n", plus, status);

    ADI_RESOLVE_BLOCK call{plus, nullptr, 2, {integer, -DB_FLT_TYPE}};
    status = adi_resolve(&session, &call);
    if (status != E_DB_OK) {
        print_error_block("resolving \"+\" failed:");
        return;
    }
    const ADI_FI_ENTRY *fi = call.adi_fidesc;
    std::printf("\"+\" on (integer, nullable float) resolves to instance %d on (%d, %d)\n",
                fi->adi_finstid, fi->adi_dt[0], fi->adi_dt[1]);
    int16_t coercion = 0;
    status = adi_ficoerce(&session, integer, fi->adi_dt[0], &coercion);
    std::printf("the integer argument is coerced by instance %d (status %d)\n", coercion, status);

    // The arguments as the instance takes them, the result nullable because
    // the second argument is.
    DB_DT_ID result_type = 0;
    adi_res_type(&session, fi, integer, -DB_FLT_TYPE, &result_type);
    DB_DATA_VALUE first{nullptr, 8, DB_FLT_TYPE, 0};
    DB_DATA_VALUE second{nullptr, 9, -DB_FLT_TYPE, 0};
    DB_DATA_VALUE result{nullptr, 0, result_type, 0};
    status = adi_0calclen(&session, &fi->adi_lenspec, &first, &second, &result);
    std::printf("its result: datatype %d, %d bytes with the null byte (rule %d, status %d)\n\n",
                result.db_datatype, result.db_length, fi->adi_lenspec.adi_lncompute, status);
}

int main()
{
    session.adf_errcb.ad_errmsgp = message_buffer;
    session.adf_errcb.ad_ebuflen = sizeof message_buffer;
    session.adf_slang = 1;                    // english
    session.adf_exmathopt = ADX_ERR_MATHEX;   // arithmetic exceptions are errors

    std::unique_ptr<std::max_align_t[]> server;
    start_facility(server);

    // A nullable integer: four bytes of value and the null-indicator byte.
    unsigned char bytes[5] = {42, 0, 0, 0, ADF_NVL_BIT};
    DB_DATA_VALUE value{bytes, sizeof bytes, -DB_INT_TYPE, 0};
    const bool null = value.db_datatype < 0 &&
                      (bytes[value.db_length - 1] & ADF_NVL_BIT) != 0;
    std::printf("a nullable integer of %d bytes: %s\n\n", value.db_length,
                null ? "null" : "not null");

    compare_and_show();
    resolve_and_size();

    int32_t result = 0;
    const int32_t caught = EXguard(math_handler, [&] { result = checked_add(INT_MAX, 1); });
    std::printf("INT_MAX + 1 raised exception 0x%x\n", static_cast<unsigned>(caught));
    print_error_block("the error block after the overflow:");

    const DB_STATUS status = adu_error(&session, 0x21099, 0);
    std::printf("reporting the unknown code 0x21099 gave status %d\n", status);
    print_error_block("the error block after the unknown code:");
    adg_shutdown();
    return 0;
}
