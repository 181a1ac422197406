/* The grammar of declare sections: the C declarations the translator
 * records in the symbol table (types, tags, declarators, # define,
 * varchar and varbyte), exclude sections and DECLARE TABLE inside a
 * section. Part of the grammar that esql.y heads (see CMakeLists.txt). */

/* ==== Declare sections and C declarations ==== */

declare_section:
    declare_begin declare_elements declare_end
  ;

declare_begin:
    declare_begin_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_section_begin(); }
  ;

declare_begin_word:
    BEGIN_DECLARE                  { dcl_prefix("BEGIN DECLARE", 1); }
  ;

declare_end:
    declare_end_word declare_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_section_end(); }
  ;

declare_end_word:
    END                            { dcl_prefix("END DECLARE", 1); }
  ;

/* Inside a section the scanner finds only the C keywords, so these words
 * come as names there. */
declare_word:
    DECLARE
  | NAME                           { if (sc_wordcmp($1.s, "declare") != 0) YYERROR; }
  ;

section_word:
    SECTION
  | NAME                           { if (sc_wordcmp($1.s, "section") != 0) YYERROR; }
  ;

declare_elements:
    %empty
  | declare_elements declare_element
  ;

declare_element:
    c_declaration
  | c_define
  | include_statement
  | exclude_section
  | section_declare_table
  | HOSTLINE                       { dcl_host_line($1.s); }
  | INCLUDE_EOF                    { dml->dml_exec = DML_HOST; }
  | error terminator               { dcl_error(0); yyerrok; }
  ;

c_declaration:
    c_specifiers c_declarators_opt terminator   { dcl_end($2.i); }
  ;

/* VARCHAR or VARBYTE may stand without a type, to be refused as such. */
c_specifiers:
    c_storage_part c_qualifier c_type
  | c_varying_part
  ;

c_storage_part:
    %empty
  | c_storage
  | c_varying_part
  ;

c_varying_part:
    c_varying
  | c_storage c_varying
  ;

c_storage:
    STORAGE                        { dcl_storage(C_STORAGE_NONE, $1.s); }
  | REGISTER                       { dcl_storage(C_STORAGE_NONE, $1.s); }
  | TYPEDEF                        { dcl_storage(C_STORAGE_TYPEDEF, $1.s); }
  | EXTERN                         { dcl_storage(C_STORAGE_EXTERN, $1.s); }
  ;

c_varying:
    VARCHAR                        { dcl_varying(T_VARCHAR); }
  | VARBYTE                        { dcl_varying(T_VARBYTE); }
  ;

c_qualifier:
    %empty
  | CONST                          { dcl_word($1.s); }
  | VOLATILE                       { dcl_word($1.s); }
  ;

c_type:
    c_type_words                   { dcl_type($1.s, 0); }
  | c_long_long                    { dcl_type("long", static_cast<int32_t>(sizeof(long long))); }
  | w_unsigned                     { dcl_type("int", 0); }
  | w_unsigned c_type_words        { dcl_type($2.s, 0); }
  | w_unsigned c_long_long         { dcl_type("long", static_cast<int32_t>(sizeof(long long))); }
  | TYPEDEF_NAME                   { dcl_word($1.s); dcl_typedef_name($1.s); }
  | c_enum                         { dcl_enum_end(); }
  | c_structure
  ;

/* The type words, each copied as it comes; the value is the seeded type
 * the words stand for. */
c_type_words:
    w_char                         { $$.s = "char"; }
  | w_short c_int_opt              { $$.s = "short"; }
  | w_int                          { $$.s = "int"; }
  | w_long c_int_opt               { $$.s = "long"; }
  | w_long w_float                 { $$.s = "double"; }
  | w_float                        { $$.s = "float"; }
  | w_double                       { $$.s = "double"; }
  ;

c_long_long:
    w_long w_long c_int_opt
  ;

c_int_opt:
    %empty
  | w_int
  ;

w_char: CHAR                       { dcl_word($1.s); } ;
w_short: SHORT                     { dcl_word($1.s); } ;
w_int: INT                         { dcl_word($1.s); } ;
w_long: LONG                       { dcl_word($1.s); } ;
w_float: FLOAT                     { dcl_word($1.s); } ;
w_double: DOUBLE                   { dcl_word($1.s); } ;
w_unsigned: UNSIGNED               { dcl_word($1.s); } ;

c_enum:
    enum_word c_tag
  | enum_word c_tag c_enum_list
  | enum_word c_enum_list
  ;

enum_word:
    ENUM                           { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 1); }
  ;

c_enum_list:
    c_lbrace c_enumerators c_rbrace
  ;

c_enumerators:
    c_enumerator
  | c_enumerators c_comma c_enumerator
  ;

c_enumerator:
    enumerator_name
  | enumerator_name c_equal c_integer
  ;

enumerator_name:
    NAME                           { dcl_word($1.s); dcl_enumerator($1.s); }
  ;

c_equal:
    OP_EQ                          { dcl_punct($1.s); }
  ;

c_integer:
    INTCONST                       { dcl_word($1.s); }
  | OP_MINUS INTCONST              { dcl_punct($1.s); dcl_word($2.s); }
  ;

c_structure:
    structure_word c_tag
  | structure_word c_tag c_members_block
  | structure_word anonymous_structure c_members_block
  ;

structure_word:
    STRUCT                         { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 0); }
  | UNION                          { GR_NO_LOOKAHEAD(); dcl_tag_keyword($1.s, 0); }
  ;

anonymous_structure:
    %empty                         { dcl_anonymous_structure(); }
  ;

/* A tag names an enum or structure; a new name declares one. */
c_tag:
    NAME                           { dcl_tag($1.s, 0); }
  | STRUCT_TAG                     { dcl_tag($1.s, 1); }
  | ENUM_TAG                       { dcl_tag($1.s, 1); }
  ;

c_members_block:
    c_structure_open c_members c_structure_close
  ;

c_structure_open:
    OP_LBRACE                      { GR_NO_LOOKAHEAD(); dcl_structure_open(); }
  ;

c_structure_close:
    OP_RBRACE                      { dcl_structure_close(); }
  ;

c_members:
    %empty
  | c_members c_member
  ;

c_member:
    c_specifiers c_declarators_opt terminator   { dcl_end($2.i); }
  | exclude_section
  | error terminator               { dcl_error(1); yyerrok; }
  ;

c_lbrace:
    OP_LBRACE                      { GR_NO_LOOKAHEAD(); dcl_punct($1.s); gr->C_dec = C_DEC_SPECIFIERS; }
  ;

c_rbrace:
    OP_RBRACE                      { dcl_word($1.s); }
  ;

c_comma:
    OP_COMMA                       { dcl_punct($1.s); }
  ;

/* The value counts the declarators. */
c_declarators_opt:
    %empty                         { $$.i = 0; }
  | c_declarators
  ;

c_declarators:
    c_declarator                   { $$.i = 1; }
  | c_declarators c_comma c_declarator   { $$.i = $1.i + 1; }
  ;

c_declarator:
    c_stars c_name c_dimensions    { dcl_declarator($2.s, static_cast<int32_t>($1.i), static_cast<int32_t>($3.i)); }
        c_declarator_tail
  ;

/* The value counts the levels of pointer. */
c_stars:
    %empty                         { $$.i = 0; }
  | c_stars OP_STAR                { dcl_punct($2.s); $$.i = $1.i + 1; }
  | c_stars OP_POWER               { dcl_punct($2.s); $$.i = $1.i + 2; }
  ;

c_name:
    NAME                           { dcl_word($1.s); }
  ;

/* The value counts the bracket pairs. */
c_dimensions:
    %empty                         { $$.i = 0; }
  | c_dimensions raw_bracket       { $$.i = $1.i + 1; }
  ;

raw_bracket:
    OP_LBRACKET                    { GR_NO_LOOKAHEAD(); dcl_dimension(gr_bracket_text()); }
  ;

c_declarator_tail:
    %empty
  | OP_EQ                          { GR_NO_LOOKAHEAD(); dcl_initializer($1.s); }
  | OP_COLON                       { GR_NO_LOOKAHEAD(); dcl_initializer($1.s); }
  | NAME                           { dcl_after_word($1.s); }
  ;

/* # define name value */
c_define:
    define_start c_define_name c_define_value                       { dcl_define($2.s, $3.s, gr->gr_mode, 0); }
  | define_start c_define_name c_define_parameters c_define_value   { dcl_define($2.s, $4.s, gr->gr_mode, 1); }
  ;

define_start:
    OP_HASH DEFINE                 { dcl_punct($1.s); dcl_word($2.s); }
  | DEFINE                         { dcl_define_without_hash($1.s); }
  ;

c_define_name:
    NAME                           { dcl_define_name($1.s); }
  ;

/* A parameter list is copied as it stands, so the macro keeps its form. */
c_define_parameters:
    c_define_open c_define_names OP_RPAREN   { dcl_code($3.s); }
  ;

c_define_open:
    OP_LPAREN                      { dcl_code($1.s); dcl_define_parameters(); }
  ;

c_define_names:
    %empty
  | c_define_name_list
  ;

c_define_name_list:
    NAME                           { dcl_code($1.s); }
  | c_define_name_list OP_COMMA NAME   { dcl_code($2.s); dcl_code($3.s); }
  ;

/* The value is the text, its sign included; gr_mode is its class. */
c_define_value:
    c_define_constant
  | OP_MINUS c_define_constant     { $$.s = dcl_signed($1.s, $2.s); }
  | OP_PLUS c_define_constant      { $$.s = dcl_signed($1.s, $2.s); }
  | SCONST                         { gr->gr_mode = DCL_STRING; }
  | NAME                           { gr->gr_mode = DCL_NAME; }
  ;

c_define_constant:
    INTCONST                       { gr->gr_mode = DCL_INTEGER; }
  | FLOATCONST                     { gr->gr_mode = DCL_FLOAT; }
  | DECCONST                       { gr->gr_mode = DCL_FLOAT; }
  ;

/* Exclude sections: their lines are host code, copied and not declared. */
exclude_section:
    exclude_begin exclude_lines exclude_end
  ;

exclude_begin:
    exclude_begin_word section_word terminator   { GR_NO_LOOKAHEAD(); dcl_exclude_begin(); }
  ;

exclude_begin_word:
    BEGIN_EXCLUDE                  { dcl_prefix("EXCLUDE SECTION", 0); }
  ;

exclude_end:
    exclude_end_word section_word terminator     { GR_NO_LOOKAHEAD(); dcl_exclude_end(); }
  ;

exclude_end_word:
    END_EXCLUDE                    { dcl_prefix("EXCLUDE SECTION", 0); }
  ;

exclude_lines:
    %empty
  | exclude_lines HOSTLINE         { dcl_host_line($2.s); }
  ;

/* DECLARE TABLE inside a declare section, where "declare" is a name; any
 * other name there begins no declaration and is reported before the
 * recovery marks the element. */
section_declare_table:
    section_declare_word declare_table_tail terminator   { dcl_declare_table_end(); }
  ;

section_declare_word:
    NAME
        {
            GR_NO_LOOKAHEAD();
            if (sc_wordcmp($1.s, "declare") != 0) {
                dcl_not_a_declaration($1.s);
                YYERROR;
            }
            dcl_declare_table_word();
        }
  ;
