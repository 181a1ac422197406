/* The grammar of the cursor statements: DECLARE CURSOR, OPEN, FETCH and
 * CLOSE. Part of the grammar that esql.y heads. */

/* ---- Cursors ---- */

/* The value is the name's text; cur_name_isvar tells its form. */
cursor_name:
    NAME                           { $$.s = cur_name_constant($1.s); }
  | SCONST                         { $$.s = cur_name_constant($1.s); }
  | host_variable                  { $$.s = cur_name_host(); }
  ;

cursor_source:
    NAME                           { cur_declare_dynamic($1.s); }
  | host_variable                  { cur_declare_dynamic(nullptr); }
  | cursor_select cursor_update    { cur_select_end(); }
  ;

cursor_select:
    cursor_select_start select_head table_expression union_tail order_part
  ;

cursor_select_start:
    SELECT                         { qry_select_start_cursor(); cur_select_start(nullptr, $1.s); }
  | REPEAT SELECT                  { qry_select_start_cursor(); cur_select_start($1.s, $2.s); }
  ;

cursor_update:
    %empty
  | FOR update_mode UPDATE         { cur_for_update($1.s, $2.s, $3.s); } update_of
  ;

/* The value is the word before UPDATE, null for none. */
update_mode:
    %empty                         { $$.s = nullptr; }
  | NAME
  ;

update_of:
    %empty
  | of_word update_columns
  | of_word ALL                    { cur_update_all(); }
  ;

of_word:
    OF                             { sql_word($1.s); }
  ;

update_columns:
    update_column
  | update_columns sql_comma update_column
  ;

update_column:
    sql_name                       { cur_update_column(nullptr, $1.s); }
  | sql_name sql_dot sql_name      { cur_update_column($1.s, $3.s); }
  ;

cursor_statement:
    open_start open_for open_using   { cur_open_end(); }
  | fetch_start fetch_into         { cur_fetch_end(); }
  | CLOSE cursor_name              { cur_close($1.s, $2.s); }
  ;

open_start:
    OPEN cursor_name               { cur_open($1.s, $2.s); }
  ;

open_for:
    %empty                         { cur_open_for(nullptr); }
  | FOR NAME                       { cur_open_for($2.s); }
  ;

open_using:
    %empty
  | USING DESCRIPTOR NAME          { cur_open_descriptor($3.s); }
  | USING open_values_start open_values
  ;

open_values_start:
    %empty                         { cur_open_using(); }
  ;

open_values:
    open_value
  | open_values OP_COMMA open_value
  ;

open_value:
    host_target                    { cur_open_value(); }
  ;

fetch_start:
    FETCH cursor_name              { cur_fetch($1.s, $2.s); }
  ;

fetch_into:
    %empty                         { cur_fetch_without_targets(); }
  | INTO fetch_targets
  | USING DESCRIPTOR NAME          { cur_fetch_descriptor($3.s); }
  ;

fetch_targets:
    fetch_target
  | fetch_targets OP_COMMA fetch_target
  ;

fetch_target:
    host_target                    { cur_fetch_target(); }
  ;
