// The declarations of declare sections: what each C declaration records in
// the symbol table (type, size, indirection, dimension text, structure
// links, VARCHAR and VARBYTE structures, constants of # define, the SQLCODE
// and SQLSTATE variables) and how it is copied to the output, unchanged
// apart from spacing. The grammar calls these routines token by token.
#include <cctype>
#include <cstring>
#include <deque>
#include <string>

#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "scan/raw_capture.h"
#include "scan/scanner.h"
#include "symbols/symbols.h"

namespace {

// The C value records of the declared names; they live as long as the
// symbol table's entries, which are reset per file, and are never many.
std::deque<C_VALUE> values;

bool tag_is_enum = false;
const char *last_dimension = nullptr;
SYM *last_declared = nullptr;   // the declarator an initializer belongs to
std::string define_name;
std::string captured;

void capture_piece(const char *text) { captured += text; }

C_VALUE *value_record(const char *dims)
{
    C_VALUE &value = values.emplace_back();
    value.cv_flags = 0;
    value.cv_dims = const_cast<char *>(dims);
    return &value;
}

// The declaration state a new declaration or member starts from.
void reset_declaration()
{
    gr->gr_type = T_INT;
    gr->C_size = 0;
    gr->C_indir = 0;
    gr->C_dims = nullptr;
    gr->C_struct = nullptr;
    gr->C_varcharbyte = 0;
    gr->C_dec = C_DEC_SPECIFIERS;
    if (gr->C_rec == 0)
        gr->C_storage = C_STORAGE_NONE;
    last_dimension = nullptr;
    last_declared = nullptr;
}

// A dimension text without its blanks at either end, kept in the
// grammar's pool.
const char *trimmed(const char *text)
{
    std::string copy = text != nullptr ? text : "";
    const std::size_t first = copy.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return gr_save("");
    const std::size_t last = copy.find_last_not_of(" \t\n");
    return gr_save(copy.substr(first, last - first + 1).c_str());
}

// A VARCHAR or VARBYTE variable is a structure of a 2-byte length and a
// character array with a dimension; it then takes the varying type and
// the array's dimension text and leaves the structure.
void make_varying(SYM *entry)
{
    SYM *length = gr->gr_type == T_STRUCT ? sym_first_member(gr->C_struct) : nullptr;
    SYM *array = length != nullptr ? sym_next_member(length) : nullptr;
    const auto *array_value = array != nullptr ? static_cast<const C_VALUE *>(array->st_value) : nullptr;
    const bool shaped = length != nullptr && length->st_btype == T_INT && length->st_dsize == 2 &&
                        length->st_indir == 0 && array != nullptr && array->st_btype == T_CHAR &&
                        array->st_indir == 0 && array_value != nullptr && array_value->cv_dims != nullptr;
    if (!shaped) {
        er_write(E_EQ8D08_BAD_VARYING, EQ_ERROR, 1, sym_name(entry));
        return;
    }
    entry->st_btype = static_cast<uint8_t>(gr->C_varcharbyte);
    entry->st_type = nullptr;
    static_cast<C_VALUE *>(entry->st_value)->cv_dims = array_value->cv_dims;
}

// SQLCODE must be a 4-byte integer and SQLSTATE a character string; each
// then tells the code generator that it is available.
void check_special(const SYM *entry)
{
    const char *name = sym_name(entry);
    if (std::strcmp(name, "SQLCODE") == 0 && (eq->eq_flags & EQ_NOSQLCODE) == 0) {
        if (entry->st_btype == T_INT && entry->st_dsize == 4 && entry->st_indir == 0)
            eq->eq_flags |= EQ_SQLCODE;
        else
            er_write(E_EQ0517_BAD_SPECIAL, EQ_ERROR, 2, "SQLCODE", "int SQLCODE;");
    } else if (std::strcmp(name, "SQLSTATE") == 0) {
        if (entry->st_btype == T_CHAR)
            eq->eq_flags |= EQ_SQLSTATE;
        else
            er_write(E_EQ0517_BAD_SPECIAL, EQ_ERROR, 2, "SQLSTATE", "char SQLSTATE[6];");
    }
}

bool is_global_word(const char *text)
{
    return std::strncmp(text, "global", 6) == 0;
}

}  // namespace

void dcl_prefix(const char *name, int32_t with_4gl)
{
    const int32_t allowed = (DML_SQL | (with_4gl != 0 ? DML_4GL : 0)) & DML_KINDS;
    gr_prefix_check(allowed, "SQL", name);
}

void dcl_section_begin()
{
    gr->C_rec = 0;
    reset_declaration();
    eq->eq_flags |= EQ_SQLDECLARE;
}

void dcl_section_end()
{
    dml->dml_exec = DML_HOST;
    gr->C_dec = C_DEC_EXPRESSION;
    gr->gr_type = T_UNDEF;
    eq->eq_flags &= ~EQ_SQLDECLARE;
}

void dcl_word(const char *text) { gen_host(G_H_KEY, text); }

void dcl_punct(const char *text) { gen_host(G_H_OP, text); }

void dcl_code(const char *text) { gen_host(G_H_CODE, text); }

void dcl_storage(int32_t storage, const char *text)
{
    if ((eq->eq_flags & EQ_COMPATLIB) != 0 && is_global_word(text)) {
        std::string capitals = text;
        for (char &c : capitals)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        dcl_word(capitals.c_str());
    } else {
        dcl_word(text);
    }
    if (storage != C_STORAGE_NONE)
        gr->C_storage = storage;
    gr->C_dec = C_DEC_SPECIFIERS;
    gr->gr_type = T_INT;
    gr->C_size = 4;
}

void dcl_varying(int32_t kind) { gr->C_varcharbyte = kind; }

void dcl_type(const char *name, int32_t size)
{
    const SYM *entry = sym_resolve(nullptr, name, 0, SY_TYPE);
    if (entry != nullptr) {
        gr->C_size = entry->st_dsize;
        gr->C_indir = entry->st_indir;
        gr->gr_type = entry->st_btype;
        const auto *value = static_cast<const C_VALUE *>(entry->st_value);
        gr->C_dims = value != nullptr ? value->cv_dims : nullptr;
        if (entry->st_btype == T_STRUCT)
            gr->C_struct = const_cast<SYM *>(entry);
    } else {
        gr->gr_type = T_INT;
        gr->C_size = 4;
    }
    if (size > 0)
        gr->C_size = size;
    gr->C_dec = C_DEC_SPECIFIERS;
}

void dcl_typedef_name(const char *name) { dcl_type(name, 0); }

void dcl_tag_keyword(const char *text, int32_t is_enum)
{
    dcl_word(text);
    tag_is_enum = is_enum != 0;
    gr->C_dec = C_DEC_TAG;
    if (tag_is_enum && gr->C_varcharbyte != 0) {
        er_write(E_EQ8D08_BAD_VARYING, EQ_ERROR, 1, text);
        gr->C_varcharbyte = 0;
    }
}

void dcl_tag(const char *name, int32_t known)
{
    dcl_word(name);
    SYM *tag = known != 0 ? sym_resolve(nullptr, name, 0, SY_TAG) : nullptr;
    if (tag == nullptr) {
        tag = sym_declare(name, gr->C_rec, SY_OUTER_BLOCK, SY_TAG, 0, SY_SPACE_TAGS);
        if (tag != nullptr)
            tag->st_btype = static_cast<uint8_t>(tag_is_enum ? T_INT : T_STRUCT);
    }
    gr->C_dec = C_DEC_SPECIFIERS;
    if (tag_is_enum)
        return;
    gr->C_struct = tag;
    gr->gr_type = T_STRUCT;
    gr->C_size = 0;
}

void dcl_anonymous_structure()
{
    SYM *tag = sym_declare("", gr->C_rec, SY_OUTER_BLOCK, SY_TAG, 0, SY_SPACE_TAGS);
    if (tag != nullptr)
        tag->st_btype = T_STRUCT;
    gr->C_struct = tag;
    gr->gr_type = T_STRUCT;
    gr->C_size = 0;
}

void dcl_enumerator(const char *name)
{
    SYM *entry = sym_declare(name, gr->C_rec, SY_OUTER_BLOCK, SY_CONSTANT | SY_ENUM_MARK, 0, SY_SPACE_NAMES);
    if (entry == nullptr)
        return;
    entry->st_btype = T_INT;
    entry->st_dsize = 4;
    entry->st_value = value_record(nullptr);
}

void dcl_enum_end()
{
    gr->gr_type = T_INT;
    gr->C_size = 4;
    gr->C_indir = 0;
    gr->C_dims = nullptr;
    gr->C_dec = C_DEC_SPECIFIERS;
}

void dcl_structure_open()
{
    gen_host(G_H_OP | G_H_NEWLINE | G_H_INDENT, "{");
    ++gr->C_rec;
    sym_fpush(gr->C_struct);
    // The members reset the varying kind; the structure keeps it.
    if (gr->C_struct != nullptr && gr->C_varcharbyte != 0)
        gr->C_struct->st_btype = static_cast<uint8_t>(gr->C_varcharbyte);
    reset_declaration();
}

void dcl_structure_close()
{
    gen_host(G_H_OUTDNT | G_H_KEY, "}");
    if (gr->C_rec > 0)
        --gr->C_rec;
    SYM *structure = sym_fpop();
    gr->C_varcharbyte = 0;
    if (structure != nullptr && (structure->st_btype == T_VARCHAR || structure->st_btype == T_VARBYTE)) {
        gr->C_varcharbyte = structure->st_btype;
        structure->st_btype = T_STRUCT;
    }
    gr->C_struct = structure;
    gr->gr_type = T_STRUCT;
    gr->C_size = 0;
    gr->C_indir = 0;
    gr->C_dims = nullptr;
    gr->C_dec = C_DEC_SPECIFIERS;
}

void dcl_dimension(const char *text)
{
    dcl_punct("[");
    dcl_code(text);
    dcl_punct("]");
    last_dimension = text;
}

void dcl_declarator(const char *name, int32_t stars, int32_t dimensions)
{
    int32_t indirection = stars + dimensions + gr->C_indir;
    int32_t size = gr->C_size;
    int32_t type = gr->gr_type;
    const char *dims = gr->C_dims;
    // A character array declared here carries its dimension as text.
    if (dims == nullptr && type == T_CHAR && dimensions > 0 && indirection == dimensions)
        dims = trimmed(last_dimension);
    const bool type_name = gr->C_rec == 0 && gr->C_storage == C_STORAGE_TYPEDEF;
    if (type == T_CHAR && !type_name) {
        // A character array or pointer is a C string; a single character
        // is a 1-byte integer.
        if (indirection > 0) {
            --indirection;
        } else {
            type = T_INT;
            size = 1;
        }
    }
    uint16_t use = type_name ? SY_TYPE : SY_VARIABLE;
    if (gr->C_rec == 0 && gr->C_storage == C_STORAGE_EXTERN)
        use |= SY_FORWARD;
    sym_set_hint(gr->C_struct, type, indirection);
    SYM *entry = sym_declare(name, gr->C_rec, SY_OUTER_BLOCK, use, 0, SY_SPACE_NAMES);
    last_dimension = nullptr;
    last_declared = entry;
    if (entry == nullptr)
        return;
    entry->st_indir = static_cast<int16_t>(indirection);
    entry->st_btype = static_cast<uint8_t>(type);
    entry->st_dsize = size;
    entry->st_value = value_record(dims);
    if (type == T_STRUCT && gr->C_struct != nullptr)
        sym_type_euc(entry, gr->C_struct);
    if (gr->C_varcharbyte != 0)
        make_varying(entry);
    if (!type_name && gr->C_rec == 0)
        check_special(entry);
}

namespace {

// A character array whose dimension its initializer gives ("char s[] =
// "abc";") is as long as the compiler makes it: its dimension text becomes
// the array's size, which the generated calls pass as its length.
void size_from_initializer(SYM *entry)
{
    auto *value = entry != nullptr ? static_cast<C_VALUE *>(entry->st_value) : nullptr;
    if (value == nullptr || value->cv_dims == nullptr || value->cv_dims[0] != '\0' ||
        entry->st_btype != T_CHAR || entry->st_indir != 0)
        return;
    value->cv_dims = const_cast<char *>(gr_save(("sizeof(" + std::string(sym_name(entry)) + ")").c_str()));
}

}  // namespace

void dcl_initializer(const char *op)
{
    if (std::strcmp(op, "=") == 0)
        size_from_initializer(last_declared);
    dcl_punct(op);
    // Braces nest in the capture itself; a parenthesised part is read
    // whole, so that commas inside either do not end the text.
    captured.clear();
    for (;;) {
        const int32_t stop = raw_capture(capture_piece, RAW_NEST | RAW_NO_STOP | RAW_PUSH_BACK, ";,(", '{', '}');
        if (stop != '(')
            break;
        dml->dml_scan(SC_RAW);
        captured += yylval.s != nullptr ? yylval.s : "(";
        if (raw_capture(capture_piece, RAW_NEST, ")", '(', ')') == 0)
            break;
    }
    dcl_code(" ");
    dcl_word(captured.c_str());
}

void dcl_after_word(const char *word)
{
    if (std::strcmp(word, "ZERO_FILL") == 0 && (eq->eq_flags & EQ_COMPATLIB) != 0) {
        dcl_word(word);
        return;
    }
    er_write(E_EQ8D09_BAD_WORD, EQ_ERROR, 1, word);
}

void dcl_end(int32_t declarators)
{
    if (declarators == 0 && gr->C_varcharbyte != 0)
        er_write(E_EQ8D08_BAD_VARYING, EQ_ERROR, 1, gr->C_varcharbyte == T_VARCHAR ? "varchar" : "varbyte");
    gen_host(G_H_OP | G_H_NEWLINE, ";");
    reset_declaration();
    esq->esq_flag = 0;
}

void dcl_error(int32_t member)
{
    gen_host(G_H_KEY | G_H_NEWLINE, member != 0 ? "...FIELD ERROR;" : "...DECLARE ERROR;");
    if (member == 0) {
        // Members left open by the error are closed.
        if (gr->C_rec > 0)
            gen_indent(-gr->C_rec);
        gr->C_rec = 0;
        sym_fclear();
        // An error inside DECLARE TABLE or an exclude section ends it.
        eq->eq_flags |= EQ_SQLDECLARE;
        gr->gr_func = 0;
    }
    reset_declaration();
    esq->esq_flag = 0;
}

void dcl_define_without_hash(const char *word)
{
    er_write(E_EQ0070_WORD_MISSING, EQ_ERROR, 2, "#", word);
    dcl_punct("#");
    dcl_word(word);
}

void dcl_define_name(const char *name)
{
    dcl_word(name);
    define_name = name;
}

void dcl_define_parameters() { er_write(E_EQ8D02_DEFINE_PARAMETERS, EQ_ERROR, 1, define_name.c_str()); }

const char *dcl_signed(const char *sign, const char *digits)
{
    return gr_save((std::string(sign) + digits).c_str());
}

void dcl_define(const char *name, const char *value, int32_t kind, int32_t parameters)
{
    gen_host((kind == DCL_STRING ? G_H_SCONST : G_H_KEY) | G_H_NEWLINE, value);
    if (parameters != 0)
        return;
    if (kind == DCL_NAME) {
        er_write(E_EQ8D01_DEFINE_VALUE, EQ_ERROR, 1, value);
        return;
    }
    SYM *entry = sym_declare(name, 0, SY_OUTER_BLOCK, SY_CONSTANT, 0, SY_SPACE_NAMES);
    if (entry == nullptr)
        return;
    switch (kind) {
    case DCL_INTEGER:
        entry->st_btype = T_INT;
        entry->st_dsize = 4;
        break;
    case DCL_FLOAT:
        entry->st_btype = T_FLOAT;
        entry->st_dsize = 8;
        break;
    default:
        entry->st_btype = T_CHAR;
        entry->st_dsize = static_cast<int32_t>(std::strlen(value));
        break;
    }
    entry->st_value = value_record(nullptr);
}

void dcl_exclude_begin() { eq->eq_flags &= ~EQ_SQLDECLARE; }

void dcl_exclude_end() { eq->eq_flags |= EQ_SQLDECLARE; }

void dcl_host_line(const char *text) { dcl_code(text); }

void dcl_declare_table_word()
{
    esq->esq_flag |= ESQ_F_NO_CODE;
    gr_statement_start(GR_K_RUNTIME, "DECLARE", "TABLE");
    gr->gr_func = GR_FUNC_DECLARE_TABLE;
    // The statement's words are SQL ones.
    eq->eq_flags &= ~EQ_SQLDECLARE;
}

void dcl_not_a_declaration(const char *word)
{
    if ((dml->dml_exec & DML_KINDS) != 0)
        er_write(E_EQ0244_SYNTAX_AT_TOKEN, EQ_ERROR, 1, word);
    else
        er_write(E_EQ0268_UNKNOWN_TYPE, EQ_ERROR, 1, word);
}

void dcl_declare_table_end()
{
    decl_table_end();
    gr_end_runtime(0);
    eq->eq_flags |= EQ_SQLDECLARE;
    gr->gr_func = 0;
    reset_declaration();
    esq->esq_flag = 0;
}
