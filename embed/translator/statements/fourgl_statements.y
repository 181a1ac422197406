/* The grammar of the 4GL statements: calls of 4GL procedures and frames,
 * attributes, globals, array rows, user events, and INQUIRE_4GL and
 * SET_4GL. Part of the grammar that esql.y heads. */

/* ==== 4GL statements ==== */

fourgl_statement:
    fourgl_call_word connect_value { fgl_init_call(); } fourgl_params fourgl_into   { fgl_call_end(); }
  | CLEAR_ARRAY                    { fgl_start($1.s); } fourgl_object   { fgl_object_call(ZRG4ACARRAYCLEAR); }
  | FGL_DESCRIBE                   { fgl_start($1.s); } fourgl_object INTO descriptor_name
        { fgl_fill_descriptor($5.s); }
  | GET_ATTRIBUTE                  { fgl_start($1.s); } fourgl_object fourgl_row_opt   { fgl_check_object(1); }
        get_attribute_body         { fgl_attribute_end(); }
  | SET_ATTRIBUTE                  { fgl_start($1.s); } fourgl_object fourgl_row_opt   { fgl_check_object(2); }
        set_attribute_body         { fgl_attribute_end(); }
  | GET_GLOBAL                     { fgl_start($1.s); } NAME OP_LPAREN   { fgl_global_start(0); }
        forms_target forms_equals connect_value OP_RPAREN   { fgl_get_global($3.s); }
  | SET_GLOBAL                     { fgl_start($1.s); } NAME OP_LPAREN   { fgl_global_start(1); }
        connect_value forms_equals putform_value OP_RPAREN   { fgl_set_global($3.s); }
  | FGL_GETROW                     { fgl_start($1.s); } fourgl_object fourgl_row OP_LPAREN
        host_variable IS NAME OP_RPAREN   { fgl_get_row($8.s); }
  | FGL_INSERTROW                  { fgl_start($1.s); fgl_insert_start(); } fourgl_object OP_LPAREN
        insert_items OP_RPAREN     { fgl_insert_end(); }
  | REMOVEROW                      { fgl_start($1.s); } fourgl_object OP_LPAREN NAME OP_EQ fourgl_row OP_RPAREN
        { fgl_row_call($5.s, "rownumber", ZRG4RRREMROW); }
  | SETROW                         { fgl_start($1.s); } fourgl_object fourgl_row OP_LPAREN NAME OP_EQ
        fourgl_row_object OP_RPAREN   { fgl_set_row($6.s); }
  | SETROW_DELETED                 { fgl_start($1.s); } fourgl_object OP_LPAREN NAME OP_EQ fourgl_row
        OP_RPAREN                  { fgl_row_call($5.s, "rownumber", ZRG4DRDELROW); }
  | SEND_USEREVENT                 { fgl_start($1.s); } fourgl_object   { fgl_send_event(); }
        OP_LPAREN event_items OP_RPAREN   { fgl_send_event_end(); }
  | INQUIRE_4GL                    { fgl_start($1.s); fgl_modes_start(0); } OP_LPAREN inquire_4gl_items OP_RPAREN
        { fgl_modes_end(0); }
  | SET_4GL                        { fgl_start($1.s); fgl_modes_start(1); } OP_LPAREN set_4gl_items OP_RPAREN
        { fgl_modes_end(1); }
  ;

fourgl_call_word:
    CALLPROC                       { fgl_start($1.s); fgl_call_kind(0); }
  | CALLFRAME                      { fgl_start($1.s); fgl_call_kind(1); }
  ;

/* An object handle, a row number and a row object, kept until the call
 * that takes them. */
fourgl_object:
    host_variable                  { fgl_object_host(); }
  | INTCONST                       { fgl_object_constant($1.s); }
  ;

fourgl_row_object:
    host_variable                  { fgl_row_object_host(); }
  | INTCONST                       { fgl_row_object_constant($1.s); }
  ;

fourgl_row_opt:
    %empty                         { fgl_no_row(); }
  | fourgl_row
  ;

fourgl_row:
    INTCONST                       { fgl_row_constant("", $1.s); }
  | OP_MINUS INTCONST              { fgl_row_constant("-", $2.s); }
  | OP_PLUS INTCONST               { fgl_row_constant("", $2.s); }
  | FLOATCONST                     { fgl_row_not_integer($1.s); }
  | DECCONST                       { fgl_row_not_integer($1.s); }
  | host_variable                  { fgl_row_host(); }
  ;

/* ---- CALLPROC and CALLFRAME ---- */

fourgl_params:
    %empty
  | OP_LPAREN OP_RPAREN
  | OP_LPAREN fourgl_param_list OP_RPAREN
  ;

fourgl_param_list:
    fourgl_param
  | fourgl_param_list OP_COMMA fourgl_param
  ;

fourgl_param:
    NAME forms_equals              { fgl_param_name($1.s); } fourgl_param_value
  | SCONST forms_equals            { fgl_param_name($1.s); } fourgl_param_value
  | host_variable forms_equals     { fgl_param_name_host(); } fourgl_param_value
  | putform_value                  { fgl_param_name(""); fgl_param_end(0); }
  | BYREF OP_LPAREN forms_target OP_RPAREN   { fgl_param_name(""); fgl_param_end(1); }
  ;

fourgl_param_value:
    putform_value                  { fgl_param_end(0); }
  | BYREF OP_LPAREN forms_target OP_RPAREN   { fgl_param_end(1); }
  ;

fourgl_into:
    %empty
  | INTO forms_target              { fgl_call(ZRG4RVRETVAL); }
  ;

/* ---- GET_ATTRIBUTE and SET_ATTRIBUTE ---- */

get_attribute_body:
    OP_LPAREN get_attribute_items OP_RPAREN
  | fourgl_using                   { fgl_use_descriptor(1, $1.s); }
  ;

set_attribute_body:
    OP_LPAREN set_attribute_items OP_RPAREN
  | fourgl_using                   { fgl_use_descriptor(0, $1.s); }
  ;

fourgl_using:
    USING descriptor_name          { $$ = $2; }
  | USING DESCRIPTOR descriptor_name   { $$ = $3; }
  ;

get_attribute_items:
    get_attribute_item
  | get_attribute_items OP_COMMA get_attribute_item
  ;

get_attribute_item:
    forms_target forms_equals connect_value   { fgl_call(ZRG4GAGETATTR); }
  ;

set_attribute_items:
    set_attribute_item
  | set_attribute_items OP_COMMA set_attribute_item
  ;

set_attribute_item:
    connect_value forms_equals putform_value   { fgl_call(ZRG4SASETATTR); }
  ;

/* ---- INSERTROW, SEND_USEREVENT ---- */

insert_items:
    insert_item
  | insert_items OP_COMMA insert_item
  ;

insert_item:
    NAME forms_equals fourgl_insert_value   { fgl_insert_item($1.s); }
  ;

fourgl_insert_value:
    INTCONST                       { fgl_insert_value($1.s, T_INT, nullptr); }
  | OP_MINUS INTCONST              { fgl_insert_value(qry_joined("", "-", $2.s), T_INT, nullptr); }
  | host_variable                  { fgl_insert_host(); }
  ;

event_items:
    event_item
  | event_items OP_COMMA event_item
  ;

event_item:
    NAME forms_equals              { fgl_param_name($1.s); } putform_value   { fgl_param_end(0); }
  ;

/* ---- INQUIRE_4GL and SET_4GL ---- */

inquire_4gl_items:
    inquire_4gl_item
  | inquire_4gl_items OP_COMMA inquire_4gl_item
  ;

inquire_4gl_item:
    forms_target forms_equals NAME fourgl_item_object   { fgl_inquire_item($3.s, static_cast<int32_t>($4.i)); }
  ;

set_4gl_items:
    set_4gl_item
  | set_4gl_items OP_COMMA set_4gl_item
  ;

set_4gl_item:
    NAME fourgl_item_object forms_equals   { fgl_set_item($1.s, static_cast<int32_t>($2.i)); } putform_value
        { fgl_call(ZRG4S4SET4GL); }
  ;

fourgl_item_object:
    %empty                         { fgl_no_item_object(); $$.i = 0; }
  | OP_LPAREN fourgl_object OP_RPAREN   { $$.i = 1; }
  ;
