/* The actions of the display blocks' grammar (display_blocks.y): the
 * display, nested-menu, submenu and FORMDATA blocks with their labels,
 * loops and activation sections, the BEGIN ... END blocks of the sections,
 * and the statements that leave or resume a block. */
#ifndef EMBED_TRANSLATOR_DISPLAY_BLOCKS_H
#define EMBED_TRANSLATOR_DISPLAY_BLOCKS_H

#include <cstdint>

#include "statements/forms_vocabulary.h"

/* The start of a block statement (EXEC FRS), and the end of a statement of
 * a block, which closes its C block and leaves the end-of-string mode to
 * the block. */
void dsp_start(const char *word);
void dsp_statement_end();

/* DISPLAY: the mode (null when absent; a variable), a list after it
 * (E_EQ0051_MODE_LIST), the header; DISPLAY SUBMENU's header. */
void dsp_mode_word(const char *word);
void dsp_mode_host();
void dsp_mode_list();
void dsp_display_head();
void dsp_nested_menu_head();

/* The sections: INITIALIZE, the loop head, ACTIVATE (which must follow
 * EXEC FRS), the loop end, FINALIZE and the end of the display. */
void dsp_initialize();
void dsp_loop_head();
void dsp_activate(const char *word);
void dsp_activate_items_end();
void dsp_activate_end();
void dsp_loop_end();
void dsp_finalize();
void dsp_finalize_end();
void dsp_display_end();

/* Activation items: a kind with its value and name, BEFORE or AFTER (1 for
 * BEFORE), a column, a word item (an frs key, TIMEOUT, DBEVENT) with its
 * number (null when none) and whether options were given, an frs key held
 * in a variable, COMMAND, a name held in a variable and an option's
 * variable. */
void dsp_act(int32_t type, int32_t val, void *element);
int32_t dsp_before_after(const char *word);
void dsp_act_column(int32_t val, void *table, void *column);
void dsp_act_word(const char *word, const char *number, int32_t options);
void dsp_act_key_variable(const char *word);
void dsp_act_key_end();
void dsp_act_command();
ACT_ELEM *dsp_act_host();
void dsp_act_option_host(const char *word);

/* SUBMENU and FORMDATA. */
void dsp_submenu_head();
void dsp_submenu_end();
void dsp_formdata_head();
void dsp_formdata_loop();
void dsp_formdata_end();

/* BEGIN and END of a section's block. */
void dsp_block_word(const char *word);
void dsp_block_begin();
void dsp_block_end();

/* Leaving and resuming: the variant of RESUME is its word (null when
 * none); VALIDATE's is "field" or null. */
void dsp_breakdisplay();
void dsp_enddisplay();
void dsp_endloop();
void dsp_enddata(const char *word);
void dsp_resume(const char *variant);
void dsp_resume_end();
void dsp_validate(const char *field);

/* "goto ZRfdB<n>;" to the innermost display's loop, the loops left
 * closed (E_EQ0058_NO_SELECT_LOOP with the statement and "DISPLAY" when
 * there is none); the mode of the next BEGIN block. */
void dsp_jump_to_loop();
void dsp_next_block(int32_t mode);

#endif
