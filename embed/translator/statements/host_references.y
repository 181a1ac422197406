/* The grammar of host-variable references: a variable, its members and
 * elements, its indirection and its indicator. Part of the grammar that
 * esql.y heads. */

/* ==== Host-variable references ==== */

/* The value is the variable's symbol (also in gr_sym, with its text and
 * type in gr_id and gr_type). */
host_variable:
    host_colon host_reference
        { if (ref_end(yychar, static_cast<int32_t>($2.i)) != 0) yyclearin; $$.p = gr->gr_sym; }
  ;

host_colon:
    OP_COLON                       { GR_NO_LOOKAHEAD(); ref_begin(); }
  ;

/* The value is the indirection the reference writes. */
host_reference:
    ref_stars ref_path             { $$.i = $1.i + $2.i; }
  | FUNCTION_NAME ref_function_arguments   { ref_function($1.s, $2.s); $$.i = -1; }
  ;

ref_stars:
    %empty                         { $$.i = 0; }
  | ref_stars OP_STAR              { ref_text($2.s); $$.i = $1.i + 1; }
  | ref_stars OP_POWER             { ref_text($2.s); $$.i = $1.i + 2; }
  ;

/* The value is the indirection written on the last component. */
ref_path:
    ref_component
  | OP_LPAREN_STAR ref_paren_name OP_RPAREN   { ref_text($3.s); $$.i = 1; }
  | ref_path ref_separator ref_component      { $$.i = $3.i; }
  ;

ref_paren_name:
    NAME                           { ref_text("(*"); ref_name($1.s); }
  ;

ref_component:
    ref_component_name             { $$.i = 0; }
  | ref_component raw_subscript    { $$.i = $1.i + 1; }
  ;

ref_component_name:
    NAME                           { ref_name($1.s); }
  ;

ref_separator:
    OP_DOT                         { ref_text($1.s); }
  | OP_ARROW                       { ref_text($1.s); }
  ;

raw_subscript:
    OP_LBRACKET                    { GR_NO_LOOKAHEAD(); ref_subscript(gr_bracket_text()); }
  ;

ref_function_arguments:
    OP_LPAREN                      { GR_NO_LOOKAHEAD(); $$.s = ref_arguments(); }
  ;
