/* The grammar of the table-field statements: INITTABLE with its hidden
 * columns, LOADTABLE and INSERTROW with their row attributes, PUTROW,
 * GETROW, DELETEROW, CLEARROW, VALIDROW, SCROLL, PURGETABLE, and the
 * TABLEDATA and UNLOADTABLE loops. Part of the grammar that esql.y heads. */

/* ==== Table-field statements ==== */

table_statement:
    inittable_word connect_value connect_value display_mode   { tbl_inittable(); }
        hidden_columns             { tbl_inittable_end(); }
  | loadtable_word connect_value connect_value   { tbl_select(TBL_LOAD); } table_put_list
        row_attributes             { tbl_end(); }
  | insertrow_word connect_value connect_value table_row   { tbl_select(TBL_INSERT); }
        table_put_list_opt row_attributes   { tbl_end(); }
  | putrow_word connect_value connect_value table_row   { tbl_select(TBL_PUT); } table_put_list
        { tbl_end(); }
  | getrow_word connect_value connect_value table_row   { tbl_select(TBL_GET); } table_get_list
        { tbl_end(); }
  | deleterow_word connect_value connect_value table_row   { tbl_select(TBL_DELETE); }
        deleterow_out deleterow_in   { tbl_end(); }
  | clearrow_word connect_value connect_value table_row   { tbl_select(TBL_CLEAR); }
        column_names_opt           { tbl_end(); }
  | validrow_word connect_value connect_value table_row   { tbl_select(TBL_VALID); }
        column_names_opt           { tbl_end(); }
  | scroll_word connect_value connect_value   { tbl_select(TBL_SCROLL); } scroll_target   { tbl_end(); }
  | purgetable_word connect_value connect_value   { tbl_select(TBL_PURGE); tbl_end(); }
  ;

inittable_word:   INITTABLE        { dsp_start($1.s); tbl_start(TBL_INIT); } ;
loadtable_word:   LOADTABLE        { dsp_start($1.s); tbl_start(TBL_LOAD); } ;
insertrow_word:   INSERTROW        { dsp_start($1.s); tbl_start(TBL_INSERT); } ;
putrow_word:      PUTROW           { dsp_start($1.s); tbl_start(TBL_PUT); } ;
getrow_word:      GETROW           { dsp_start($1.s); tbl_start(TBL_GET); } ;
deleterow_word:   DELETEROW        { dsp_start($1.s); tbl_start(TBL_DELETE); } ;
clearrow_word:    CLEARROW         { dsp_start($1.s); tbl_start(TBL_CLEAR); } ;
validrow_word:    VALIDROW         { dsp_start($1.s); tbl_start(TBL_VALID); } ;
scroll_word:      SCROLL           { dsp_start($1.s); tbl_start(TBL_SCROLL); } ;
purgetable_word:  PURGETABLE       { dsp_start($1.s); tbl_start(TBL_PURGE); } ;

/* The row: a number, or the current row. */
table_row:
    %empty                         { tbl_current_row(); }
  | value_number
  ;

/* ---- INITTABLE's hidden columns ---- */

hidden_columns:
    %empty
  | OP_LPAREN host_variable OP_RPAREN   { tbl_hidden_variable(); }
  | OP_LPAREN hidden_column_list OP_RPAREN
  ;

hidden_column_list:
    hidden_column
  | hidden_column_list OP_COMMA hidden_column
  ;

hidden_column:
    NAME OP_EQ hidden_type hidden_length hidden_null   { tbl_hidden_column($1.s); }
  ;

hidden_type:
    NAME                           { tbl_type($1.s); }
  | SCONST                         { tbl_type($1.s); }
  | CHAR                           { tbl_type($1.s); }
  | INT                            { tbl_type($1.s); }
  | FLOAT                          { tbl_type($1.s); }
  | DOUBLE                         { tbl_type($1.s); }
  | LONG                           { tbl_type($1.s); }
  | SHORT                          { tbl_type($1.s); }
  | VARCHAR                        { tbl_type($1.s); }
  | host_variable                  { tbl_type_host(); }
  ;

hidden_length:
    %empty
  | OP_LPAREN INTCONST OP_RPAREN   { tbl_type_length($2.s, nullptr); }
  | OP_LPAREN INTCONST OP_COMMA INTCONST OP_RPAREN   { tbl_type_length($2.s, $4.s); }
  ;

hidden_null:
    %empty
  | WITH NULL                      { tbl_type_null(" with null"); }
  | NOT NULL                       { tbl_type_null(" not null"); }
  | NOT NULL WITH DEFAULT          { tbl_type_null(" not null with default"); }
  | NOT NULL WITH NAME             { frm_soft_word($4.s, "default", "INITTABLE");
                                     tbl_type_null(" not null with default"); }
  ;

/* ---- Column lists ---- */

table_put_list_opt:
    %empty
  | table_put_list
  ;

table_put_list:
    OP_LPAREN putform_items OP_RPAREN
  | io_using
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); }
  ;

table_get_list:
    OP_LPAREN getform_items OP_RPAREN
  | io_using
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); }
  ;

deleterow_out:
    %empty
  | OUT                            { tbl_out_list(); } table_get_list
  ;

deleterow_in:
    %empty                         { tbl_in_list(nullptr); }
  | IN                             { tbl_in_list($1.s); } table_put_list
  ;

column_names_opt:
    %empty                         { tbl_whole_row(); }
  | OP_LPAREN column_names OP_RPAREN
  ;

column_names:
    connect_value                  { tbl_column(); }
  | column_names OP_COMMA connect_value   { tbl_column(); }
  ;

row_attributes:
    %empty
  | WITH OP_LPAREN                 { tbl_attributes(); } set_frs_items OP_RPAREN
  ;

/* ---- SCROLL ---- */

scroll_target:
    TO                             { tbl_scroll_mode($1.s); } value_number   { tbl_scroll_to(); }
  | TO END                         { tbl_scroll_mode($1.s); tbl_scroll_to_end(); }
  | UP                             { tbl_scroll_mode($1.s); } deleterow_out deleterow_in
  | DOWN                           { tbl_scroll_mode($1.s); } deleterow_out deleterow_in
  ;

/* ---- TABLEDATA and UNLOADTABLE ---- */

tabledata_block:
    tabledata_word terminator      { dsp_statement_end(); tbl_tabledata_loop(); } section_block
        { tbl_tabledata_end(); }
  ;

tabledata_word:
    TABLEDATA                      { dsp_start($1.s); tbl_tabledata(); }
  ;

unloadtable_block:
    unloadtable_word connect_value connect_value   { tbl_unload_head(); } table_get_list
        { tbl_unload_items_end(); } terminator section_block
        { tbl_unload_end(); }
  ;

unloadtable_word:
    UNLOADTABLE                    { dsp_start($1.s); tbl_start(TBL_UNLOAD); }
  ;
