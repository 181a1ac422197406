/* The grammar of the forms display blocks: DISPLAY and DISPLAY SUBMENU
 * with their INITIALIZE, ACTIVATE and FINALIZE sections, SUBMENU, FORMDATA,
 * the BEGIN ... END blocks of their sections, and the statements that
 * leave or resume a block (BREAKDISPLAY, ENDDISPLAY, ENDLOOP, RESUME,
 * VALIDATE) and REDISPLAY. Part of the grammar that esql.y heads. */

/* ==== Display blocks ==== */

display_block:
    display_head terminator        { dsp_statement_end(); } initialize_opt   { dsp_loop_head(); }
        activate_sections          { dsp_loop_end(); } finalize_opt   { dsp_display_end(); }
  ;

display_head:
    display_word connect_value display_mode display_mode_list forms_with_opt   { dsp_display_head(); }
  | DISPLAY SUBMENU                { dsp_start($1.s); dsp_nested_menu_head(); }
  ;

display_word:
    DISPLAY                        { dsp_start($1.s); frm_with_statement(ZRDISPFRM); }
  ;

display_mode:
    %empty                         { dsp_mode_word(nullptr); }
  | READ                           { dsp_mode_word($1.s); }
  | UPDATE                         { dsp_mode_word($1.s); }
  | NAME                           { dsp_mode_word($1.s); }
  | SCONST                         { dsp_mode_word($1.s); }
  | host_variable                  { dsp_mode_host(); }
  ;

/* A list after the mode is reported and skipped. */
display_mode_list:
    %empty
  | OP_LPAREN                      { dsp_mode_list(); } skipped_items OP_RPAREN
  ;

skipped_items:
    %empty
  | skipped_items skipped_item
  ;

skipped_item:
    NAME | SCONST | INTCONST | FLOATCONST | DECCONST | OP_COMMA | OP_EQ | host_variable
  ;

initialize_opt:
    %empty
  | initialize_word initialize_list terminator   { dsp_statement_end(); } block_opt
  ;

initialize_word:
    INITIALIZE                     { dsp_start($1.s); dsp_initialize(); }
  ;

initialize_list:
    %empty
  | OP_LPAREN putform_items OP_RPAREN
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); }
  ;

finalize_opt:
    %empty
  | finalize_word finalize_list terminator   { dsp_finalize_end(); }
  ;

finalize_word:
    FINALIZE                       { dsp_start($1.s); dsp_finalize(); }
  ;

finalize_list:
    %empty
  | OP_LPAREN getform_items OP_RPAREN
  | OP_LPAREN OP_RPAREN            { frm_empty_list(); }
  ;

activate_sections:
    %empty
  | activate_sections activate_section
  ;

activate_section:
    activate_word activation_items terminator   { dsp_activate_items_end(); } section_block
        { dsp_activate_end(); }
  ;

activate_word:
    ACTIVATE                       { dsp_activate($1.s); }
  ;

activation_items:
    activation_item
  | activation_items OP_COMMA activation_item
  ;

activation_item:
    FIELD activation_value         { dsp_act(ACT_FIELD, 0, $2.p); }
  | NAME FIELD activation_value    { dsp_act(ACT_FIELD, dsp_before_after($1.s), $3.p); }
  | MENUITEM activation_value activation_options   { dsp_act(ACT_MENUITEM, 0, $2.p); }
  | SCROLLUP activation_value      { dsp_act(ACT_SCROLL, 0, $2.p); }
  | SCROLLDOWN activation_value    { dsp_act(ACT_SCROLL, 1, $2.p); }
  | COLUMN activation_value activation_value   { dsp_act_column(0, $2.p, $3.p); }
  | NAME COLUMN activation_value activation_value
        { dsp_act_column(dsp_before_after($1.s), $3.p, $4.p); }
  | NAME activation_options        { dsp_act_word($1.s, nullptr, static_cast<int32_t>($2.i)); }
  | NAME INTCONST activation_options   { dsp_act_word($1.s, $2.s, static_cast<int32_t>($3.i)); }
  | NAME host_variable             { dsp_act_key_variable($1.s); } activation_options   { dsp_act_key_end(); }
  | COMMAND NAME                   { dsp_act_command(); }
  ;

activation_value:
    SCONST                         { $$.p = act_name($1.s); }
  | NAME                           { $$.p = act_name($1.s); }
  | ALL                            { $$.p = act_name($1.s); }
  | host_variable                  { $$.p = dsp_act_host(); }
  ;

activation_options:
    %empty                         { $$.i = 0; }
  | OP_LPAREN activation_option_list OP_RPAREN   { $$.i = 1; }
  ;

activation_option_list:
    activation_option
  | activation_option_list OP_COMMA activation_option
  ;

activation_option:
    activation_option_word OP_EQ SCONST    { act_option(1, $1.s, $3.s, T_CHAR, nullptr); }
  | activation_option_word OP_EQ INTCONST  { act_option(1, $1.s, $3.s, T_INT, nullptr); }
  | activation_option_word OP_EQ host_variable   { dsp_act_option_host($1.s); }
  ;

activation_option_word:
    NAME
  | VALIDATE
  | ACTIVATE
  ;

/* ---- SUBMENU and FORMDATA ---- */

submenu_block:
    submenu_word terminator        { dsp_statement_end(); dsp_submenu_head(); } activate_sections
        { dsp_submenu_end(); }
  ;

submenu_word:
    SUBMENU                        { dsp_start($1.s); }
  ;

formdata_block:
    formdata_word connect_value    { dsp_formdata_head(); } terminator
        { dsp_statement_end(); dsp_formdata_loop(); } section_block   { dsp_formdata_end(); }
  ;

formdata_word:
    FORMDATA                       { dsp_start($1.s); }
  ;

/* ---- BEGIN ... END ---- */

block_opt:
    %empty
  | section_block
  ;

section_block:
    BEGIN                          { dsp_block_word($1.s); } terminator   { dsp_block_begin(); }
        block_elements END         { dsp_block_word($6.s); } terminator   { dsp_block_end(); }
  ;

block_elements:
    %empty
  | block_elements program_element   { gr->gr_func = 0; gr_mechanism(3); }
  ;

/* ---- Leaving and resuming ---- */

block_statement:
    BREAKDISPLAY                   { dsp_start($1.s); dsp_breakdisplay(); }
  | ENDDISPLAY                     { dsp_start($1.s); dsp_enddisplay(); }
  | ENDLOOP                        { dsp_start($1.s); dsp_endloop(); }
  | REDISPLAY                      { dsp_start($1.s); frm_call(ZRREDISP); }
  | resume_word resume_variant     { dsp_resume_end(); }
  | validate_word                  { dsp_validate(nullptr); }
  | validate_word FIELD connect_value   { dsp_validate($2.s); }
  ;

resume_word:
    RESUME                         { dsp_start($1.s); }
  ;

validate_word:
    VALIDATE                       { dsp_start($1.s); }
  ;

resume_variant:
    %empty                         { dsp_resume(nullptr); }
  | NEXT                           { dsp_resume($1.s); }
  | FIELD connect_value            { dsp_resume($1.s); }
  | COLUMN connect_value connect_value   { dsp_resume($1.s); }
  | NAME                           { dsp_resume($1.s); }
  ;
