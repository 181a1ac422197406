/* A tool's query described as data and run by the query generator: the
 * orders of each customer, a master query on customers and a detail query
 * on orders that runs once for each customer. The detail's qualification
 * comes from a call-back, called for the first customer only; its text is
 * replayed for the others. It links libformsrt and libembedrt; run it with
 * ZR_DBMS_SERVER, ZR_TIMEZONE_NAME and ZR_INSTALLATION set
 * (`sample/run_sample BUILD query_generator_sample` does). Exit status 1
 * when the connect or a statement fails, else 0. */
#include <stdio.h>
#include <string.h>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_query.h"

extern ZRSQLCA sqlca;

#define NO_CONNECT_FLAGS                                                                   \
    (const char *)0, (const char *)0, (const char *)0, (const char *)0, (const char *)0,   \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0,                \
        (const char *)0, (const char *)0, (const char *)0, (const char *)0

/* EXEC SQL <text>; 0 when it worked. */
static int execute(const char *text)
{
    ZRsqInit(&sqlca);
    ZRwritio(0, (short *)0, 1, 32, 0, text);
    ZRsyncup((const char *)0, 0);
    if (sqlca.sqlcode < 0)
        printf("failed: %s (%d)\n", text, sqlca.sqlcode);
    return sqlca.sqlcode < 0;
}

/* The detail's qualification: only orders of some size. */
static int calls;
static int32_t large_orders(void *data, QG_SEND send, QG_SENDCTX *ctx)
{
    QDESC_ELEM piece;
    (void)data;
    ++calls;
    piece.qge_data = (void *)"quantity >= 2";
    piece.qge_element = 0;
    piece.qge_vector = 0;
    piece.qge_kind = QG_TEXT;
    return send(ctx, &piece);
}

static DB_DATA_VALUE value_of(void *data, DB_DT_ID type, int32_t length)
{
    DB_DATA_VALUE dv;
    dv.db_data = data;
    dv.db_length = length;
    dv.db_datatype = type;
    dv.db_prec = 0;
    return dv;
}

static QDESC_ELEM element(void *data, unsigned char kind)
{
    QDESC_ELEM e;
    e.qge_data = data;
    e.qge_element = 0;
    e.qge_vector = 0;
    e.qge_kind = kind;
    return e;
}

int main(void)
{
    static const char *setup[] = {
        "create table customers (id integer, name varchar(12))",
        "create table orders (customer integer, item varchar(12), quantity integer)",
        "insert into customers values (1, 'Ames')",
        "insert into customers values (2, 'Baker')",
        "insert into customers values (3, 'Cole')",
        "insert into orders values (1, 'bolts', 5)",
        "insert into orders values (1, 'nuts', 1)",
        "insert into orders values (1, 'washers', 2)",
        "insert into orders values (3, 'hinges', 4)",
    };
    int32_t id = 0, quantity = 0, status = 0, error = 0;
    char name[14], item[14];
    DB_DATA_VALUE id_dv, name_dv, item_dv, quantity_dv;
    QG_QUALFN qualifier = {0, large_orders, 0};
    QDESC_OUT master_out[3], detail_out[3];
    QDESC_ELEM master_target[2], master_order[2];
    QDESC_ELEM detail_target[2], detail_where[5], detail_order[2];
    QDESC master, detail;
    size_t i;

    ZRsqInit(&sqlca);
    ZRsqConnect(0, "demo", NO_CONNECT_FLAGS);
    if (sqlca.sqlcode < 0) {
        printf("connect failed: %d\n", sqlca.sqlcode);
        return 1;
    }
    for (i = 0; i < sizeof setup / sizeof setup[0]; ++i)
        if (execute(setup[i]))
            return 1;

    id_dv = value_of(&id, 30, 4);
    name_dv = value_of(name, 21, 14);
    item_dv = value_of(item, 21, 14);
    quantity_dv = value_of(&quantity, 30, 4);
    memset(master_out, 0, sizeof master_out);
    memset(detail_out, 0, sizeof detail_out);
    master_out[0].qgo_value = &id_dv;
    master_out[1].qgo_value = &name_dv;
    detail_out[0].qgo_value = &item_dv;
    detail_out[1].qgo_value = &quantity_dv;

    /* The plain form: the lists hold the whole statement, written in the
     * order target, where, from, order. */
    master_target[0] = element((void *)"select id, name from customers", QG_TEXT);
    master_target[1] = element(0, QG_END);
    master_order[0] = element((void *)" order by id", QG_TEXT);
    master_order[1] = element(0, QG_END);
    detail_target[0] = element((void *)"select item, quantity from orders", QG_TEXT);
    detail_target[1] = element(0, QG_END);
    detail_where[0] = element((void *)" where customer = ", QG_TEXT);
    detail_where[1] = element(&id_dv, QG_PARAM);
    detail_where[2] = element((void *)" and ", QG_TEXT);
    detail_where[3] = element(&qualifier, QG_QUAL);
    detail_where[4] = element(0, QG_END);
    detail_order[0] = element((void *)" order by item", QG_TEXT);
    detail_order[1] = element(0, QG_END);

    memset(&detail, 0, sizeof detail);
    detail.qg_lang = QG_LANG_SQL;
    detail.qg_out = detail_out;
    detail.qg_target = detail_target;
    detail.qg_where = detail_where;
    detail.qg_order = detail_order;
    memset(&master, 0, sizeof master);
    master.qg_lang = QG_LANG_SQL;
    master.qg_out = master_out;
    master.qg_target = master_target;
    master.qg_order = master_order;
    master.qg_detail = &detail;

    error = ZRQG_generate(&master, 'C', &status);
    while (error == 0 && status != QG_STATUS_END) {
        if (status == QG_STATUS_ROW)
            printf("customer %d %-6s  %-8s %d\n", id, name + 2, item + 2, quantity);
        else
            printf("customer %d %-6s  no more orders\n", id, name + 2);
        error = ZRQG_generate(&master, 'B', &status);
    }
    printf("query ended with %d; the qualification was asked for %d time(s)\n", error, calls);
    ZRQG_free(&master);
    ZRsqDisconnect();
    return error != 0;
}
