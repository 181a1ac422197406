/* The grammar of the forms statements that are not blocks: FORMS and
 * ENDFORMS, ADDFORM, FORMINIT, CLEAR, GETFORM and PUTFORM, MESSAGE and
 * PROMPT with their WITH clauses, PRINTSCREEN, SLEEP, the help statements,
 * DESCRIBE FORM and TABLE, ZRMESSAGE and ZRPROMPT, INQUIRE_FRS and
 * SET_FRS. Part of the grammar that esql.y heads. */

/* ==== Forms statements ==== */

forms_statement:
    FORMS                          { frm_start($1.s); frm_forms(); }
  | ENDFORMS                       { frm_start($1.s); frm_call(ZRENDFORMS); }
  | addform_word addform_value
  | FORMINIT                       { frm_start($1.s); } forminit_values
  | CLEAR SCREEN                   { frm_start($1.s); frm_call(ZRCLRSCR); }
  | CLEAR FIELD ALL                { frm_start($1.s); frm_call(ZRCLRFLDS); }
  | CLEAR FIELD                    { frm_start($1.s); } clear_values
  | getform_word form_name_opt     { frm_fsetio(); } getform_body
  | putform_word form_name_opt     { frm_fsetio(); } putform_body
  | GETOPER                        { frm_start($1.s); frm_getoper_statement(); YYERROR; }
  | message_word connect_value forms_with_opt   { frm_call(ZRMESSAGE); }
  | prompt_word prompt_noecho OP_LPAREN connect_value OP_COMMA prompt_target OP_RPAREN forms_with_opt
        { frm_prompt_end(); }
  | PRINTSCREEN                    { frm_start($1.s); } printscreen_file   { frm_call(ZRPRNSCR); }
  | SLEEP                          { frm_start($1.s); } value_number   { frm_call(ZRSLEEP); }
  | help_frs_word OP_LPAREN help_frs_subject OP_COMMA help_frs_file OP_RPAREN   { frm_call(ZRFRSHELP); }
  | HELPFILE                       { frm_start($1.s); } connect_value helpfile_comma_opt connect_value
        { frm_call(ZRHELPFILE); }
  | DESCRIBE_FORM                  { frm_describe($1.s, nullptr); } connect_value   { frm_describe_form(); }
        describe_mode INTO descriptor_name   { frm_describe_end($7.s); }
  | DESCRIBE TABLE                 { frm_describe($1.s, $2.s); } connect_value connect_value
        describe_mode INTO descriptor_name   { frm_describe_end($8.s); }
  | ZRMESSAGE                      { frm_start($1.s); } OP_LPAREN printf_arguments OP_RPAREN
        { frm_call(QAMESSAGE); }
  | ZRPROMPT                       { frm_start($1.s); } OP_LPAREN printf_arguments OP_RPAREN
        { frm_call(QAPROMPT); }
  | inquire_frs_word frs_object_part frs_open_paren inquire_frs_items OP_RPAREN   { frm_frs_end(); }
  | inquire_frs_word frs_object_part frs_open_paren OP_MINUS   { frm_frs_obsolete(); YYERROR; }
  | set_frs_word frs_object_part frs_open_paren set_frs_items OP_RPAREN   { frm_frs_end(); }
  ;

/* ---- ADDFORM, FORMINIT, CLEAR FIELD ---- */

/* The form's variable is not checked for indirection. */
addform_word:
    ADDFORM                        { frm_start($1.s); frm_addform_start(); }
  ;

addform_value:
    host_variable                  { frm_addform_host(); }
  | SCONST                         { frm_addform_string($1.s); }
  ;

forminit_values:
    connect_value                  { frm_call(ZRFORMINIT); }
  | forminit_values OP_COMMA connect_value   { frm_call(ZRFORMINIT); }
  ;

clear_values:
    connect_value                  { frm_call(ZRFLDCLEAR); }
  | clear_values OP_COMMA connect_value   { frm_call(ZRFLDCLEAR); }
  ;

/* ---- GETFORM and PUTFORM ---- */

getform_word:
    GETFORM                        { frm_start($1.s); frm_io_start(0); }
  ;

putform_word:
    PUTFORM                        { frm_start($1.s); frm_io_start(1); }
  ;

form_name_opt:
    %empty                         { frm_no_form(); }
  | connect_value
  ;

getform_body:
    OP_LPAREN getform_items OP_RPAREN   { frm_io_end(); }
  | io_using                       { frm_io_end(); }
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); frm_io_end(); }
  ;

putform_body:
    OP_LPAREN putform_items OP_RPAREN   { frm_io_end(); }
  | io_using                       { frm_io_end(); }
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); frm_io_end(); }
  ;

io_using:
    USING descriptor_name          { frm_io_using($2.s); }
  | USING DESCRIPTOR descriptor_name   { frm_io_using($3.s); }
  ;

getform_items:
    getform_item
  | getform_items OP_COMMA getform_item
  ;

getform_item:
    forms_target forms_equals getform_field   { frm_io_item(); }
  ;

getform_field:
    connect_value
  | GETOPER OP_LPAREN              { frm_oper(0); } connect_value OP_RPAREN
  | PUTOPER OP_LPAREN              { frm_oper_outside($1.s); } connect_value OP_RPAREN
  ;

putform_items:
    putform_item
  | putform_items OP_COMMA putform_item
  ;

putform_item:
    putform_field forms_equals putform_value   { frm_io_item(); }
  ;

putform_field:
    connect_value
  | PUTOPER OP_LPAREN              { frm_oper(1); } connect_value OP_RPAREN
  | GETOPER OP_LPAREN              { frm_oper_outside($1.s); } connect_value OP_RPAREN
  ;

/* A target: the indicator (or a null one) and the host variable. */
forms_target:
    host_variable indicator_opt    { frm_target(); }
  ;

/* The indicator (or a null one) and the value. */
putform_value:
    host_variable indicator_opt    { frm_item_host(); }
  | INTCONST                       { frm_item_constant(ARG_INT, $1.s); }
  | OP_MINUS INTCONST              { frm_item_constant(ARG_INT, qry_joined("", "-", $2.s)); }
  | OP_PLUS INTCONST               { frm_item_constant(ARG_INT, $2.s); }
  | FLOATCONST                     { frm_item_constant(ARG_FLOAT, $1.s); }
  | OP_MINUS FLOATCONST            { frm_item_constant(ARG_FLOAT, qry_joined("", "-", $2.s)); }
  | DECCONST                       { frm_item_constant(ARG_FLOAT, $1.s); }
  | OP_MINUS DECCONST              { frm_item_constant(ARG_FLOAT, qry_joined("", "-", $2.s)); }
  | SCONST                         { frm_item_constant(ARG_CHAR, $1.s); }
  | NULL                           { frm_item_null(); }
  ;

forms_equals:
    OP_EQ
  | IS                             { frm_is_for_equals(); }
  ;

/* ---- MESSAGE, PROMPT and their WITH clauses ---- */

message_word:
    MESSAGE                        { frm_start($1.s); frm_with_statement(ZRMESSAGE); }
  ;

prompt_word:
    PROMPT                         { frm_start($1.s); frm_with_statement(ZRPRMPTIO); }
  ;

prompt_noecho:
    %empty                         { frm_noecho(nullptr); }
  | NAME                           { frm_noecho($1.s); }
  ;

prompt_target:
    host_variable indicator_opt    { frm_prompt_target(); }
  ;

forms_with_opt:
    %empty
  | forms_with_word with_style with_suboptions_opt   { frm_with_end(); }
  ;

forms_with_word:
    WITH                           { frm_with_open(); }
  ;

/* The option is checked before the sub-options: it sets the pair that
 * they belong to. */
with_style:
    NAME OP_EQ NAME                { frm_with_option($1.s, $3.s); }
  | NAME OP_EQ DEFAULT             { frm_with_option($1.s, $3.s); }
  ;

with_suboptions_opt:
    %empty
  | OP_LPAREN with_suboptions OP_RPAREN
  ;

with_suboptions:
    with_suboption
  | with_suboptions OP_COMMA with_suboption
  ;

with_suboption:
    with_suboption_word OP_EQ with_suboption_value   { frm_with_suboption($1.s); }
  ;

with_suboption_word:
    NAME
  | ROWS
  ;

with_suboption_value:
    INTCONST                       { frm_with_value(T_INT, $1.s); }
  | OP_MINUS INTCONST              { frm_with_value(T_INT, qry_joined("", "-", $2.s)); }
  | FLOATCONST                     { frm_with_value(T_FLOAT, $1.s); }
  | DECCONST                       { frm_with_value(FRM_DECIMAL_CONSTANT, $1.s); }
  | SCONST                         { frm_with_value(T_CHAR, $1.s); }
  | NAME                           { frm_with_value(T_CHAR, $1.s); }
  | DEFAULT                        { frm_with_value(T_CHAR, $1.s); }
  | host_variable                  { frm_with_host(); }
  ;

/* ---- PRINTSCREEN, HELP_FRS, HELPFILE ---- */

printscreen_file:
    %empty                         { frm_no_value(); }
  | OP_LPAREN NAME OP_EQ           { frm_soft_word($2.s, "file", "PRINTSCREEN"); } connect_value OP_RPAREN
  ;

help_frs_word:
    HELP_FRS                       { frm_start($1.s); frm_help_frs(); }
  ;

help_frs_subject:
    NAME OP_EQ                     { frm_soft_word($1.s, "subject", "HELP_FRS"); } connect_value
  ;

help_frs_file:
    NAME OP_EQ                     { frm_soft_word($1.s, "file", "HELP_FRS"); } connect_value
  ;

helpfile_comma_opt:
    %empty
  | OP_COMMA
  ;

/* ---- DESCRIBE FORM and DESCRIBE TABLE ---- */

describe_mode:
    %empty                         { frm_describe_mode(nullptr); }
  | UPDATE                         { frm_describe_mode("update"); }
  | ALL                            { frm_describe_mode("all"); }
  | NAME                           { frm_describe_mode($1.s); }
  | SCONST                         { frm_describe_mode($1.s); }
  | host_variable                  { frm_describe_mode_host(); }
  ;

/* ---- INQUIRE_FRS and SET_FRS ---- */

inquire_frs_word:
    INQUIRE_FRS                    { frm_start($1.s); frm_frs_start(FRS_INQUIRE); }
  ;

set_frs_word:
    SET_FRS                        { frm_start($1.s); frm_frs_start(FRS_SET); }
  ;

frs_object_part:
    frs_object_word                { frs_object($1.s); }
  | frs_object_part frs_parent_name
  ;

frs_object_word:
    NAME
  | SCONST
  | FIELD
  | COLUMN
  | TABLE
  ;

frs_parent_name:
    NAME                           { frs_parentname($1.s, T_CHAR, nullptr); }
  | SCONST                         { frs_parentname($1.s, T_CHAR, nullptr); }
  | INTCONST                       { frs_parentname($1.s, T_INT, nullptr); }
  | host_variable                  { frm_frs_host_name(); }
  ;

/* The object selection is written before the next token is read: the
 * obsolete form puts a "-" back in front of the input. */
frs_open_paren:
    OP_LPAREN                      { GR_NO_LOOKAHEAD(); frm_frs_open(); }
  ;

inquire_frs_items:
    inquire_frs_item
  | inquire_frs_items OP_COMMA inquire_frs_item
  ;

inquire_frs_item:
    frs_inquire_target forms_equals frs_constant_word frs_argument_opt   { frm_frs_item($3.s); }
  ;

frs_inquire_target:
    host_variable indicator_opt    { frm_frs_inqvar(); }
  ;

set_frs_items:
    set_frs_item
  | set_frs_items OP_COMMA set_frs_item
  ;

set_frs_item:
    frs_constant_word frs_argument_opt forms_equals   { frm_frs_item($1.s); } frs_set_value
  ;

frs_constant_word:
    NAME
  | SCONST
  | VALIDATE
  | ACTIVATE
  | FIELD
  | COLUMN
  | COMMAND
  | TABLE
  | ROWS
  | EXISTS
  ;

frs_argument_opt:
    %empty                         { frm_frs_argument(nullptr, T_NONE); }
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); frm_frs_argument(nullptr, T_NONE); }
  | OP_LPAREN frs_argument OP_RPAREN
  ;

frs_argument:
    SCONST                         { frm_frs_argument($1.s, T_CHAR); }
  | NAME                           { frm_frs_argument($1.s, T_CHAR); }
  | INTCONST                       { frm_frs_argument($1.s, T_INT); }
  | SCROLLUP                       { frm_frs_argument($1.s, T_CHAR); }
  | SCROLLDOWN                     { frm_frs_argument($1.s, T_CHAR); }
  | CLEAR                          { frm_frs_argument($1.s, T_CHAR); }
  | MENUITEM                       { frm_frs_argument($1.s, T_CHAR); }
  | PRINTSCREEN                    { frm_frs_argument($1.s, T_CHAR); }
  | COLUMN                         { frm_frs_argument($1.s, T_CHAR); }
  | FIELD                          { frm_frs_argument($1.s, T_CHAR); }
  | host_variable                  { frm_frs_argument_host(); }
  ;

frs_set_value:
    SCONST                         { frm_frs_set_constant($1.s, T_CHAR); }
  | INTCONST                       { frm_frs_set_constant($1.s, T_INT); }
  | OP_MINUS INTCONST              { frm_frs_set_constant(qry_joined("", "-", $2.s), T_INT); }
  | FLOATCONST                     { frm_frs_set_not_integer($1.s); }
  | DECCONST                       { frm_frs_set_not_integer($1.s); }
  | UPDATE                         { frm_frs_set_constant($1.s, T_CHAR); }
  | READ                           { frm_frs_set_constant($1.s, T_CHAR); }
  | ON                             { frm_frs_set_on(); }
  | NAME                           { frm_frs_set_name($1.s); }
  | host_variable indicator_opt    { frm_frs_set_host(); }
  ;
