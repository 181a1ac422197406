// The argument emitters of the generated-call tables. Each takes the
// current call's arguments off the argument array and writes them in the
// shape the run time expects: plain arguments, null-padded lists, host
// values (indicator, by-address flag, host type, length, address), handler
// routines, large-object segments and the source position.
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"

namespace {

// Writes what stands between the parentheses of a generated call. gen_func picks an emitter from
// the call's table row, runs it with the row's flags and argument count, and drops the arguments
// afterwards, so an emitter only reads them by position. The emitters build on gen_arg for plain
// values, gen_ind for indicators and gen_hostvar or gen_hostconst for typed values, and these send
// their text through the layout writers. The flags often serve as the mode of gen_hostvar, which
// decides the fields written and how lengths are adjusted. Each emitter here returns 0, which
// tells gen_call not to repeat the call.
bool is_variable(int32_t i) { return arg_typ(i) == ARG_HOSTVAR; }

bool is_text_argument(int32_t i) { return arg_tag(i) == ARG_TAG_TEXT; }

// Arguments present in the current call.
int32_t present() { return arg_count(); }

// An argument that was not given, or a text argument without its text.
bool is_absent(int32_t i)
{
    // The position is tested first because reading past the last argument is noted as an error,
    // which arg_free would report even for an argument that may be left out.
    return i > present() || (is_text_argument(i) && arg_name(i) == nullptr);
}

bool is_identifier(const char *text)
{
    // An empty text fails here, since its first character is the terminator. The casts keep
    // characters above 127 from reaching isalpha as negative values, which is undefined.
    if (text == nullptr || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    for (const char *c = text; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

// The integer of an integer argument (its value, or its text read as a
// number); false when it is not an integer.
bool integer_of(int32_t i, int32_t &value, std::string &text)
{
    if (arg_typ(i) != ARG_INT)
        return false;
    if (arg_tag(i) == ARG_TAG_INT) {
        arg_get(i, ARG_TAG_INT, &value);
        text = std::to_string(value);
        return true;
    }
    // The text is kept even when it turns out not to be a number, so that write_handler can name
    // it in its error.
    const char *name = arg_name(i);
    text = name != nullptr ? name : "";
    char *end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    value = static_cast<int32_t>(number);
    // The whole text must be digits: "12" gives true, while "12ab" and an empty text give false.
    // The value has been set by then, so callers look at the result first.
    return end != text.c_str() && *end == '\0';
}

// The number of characters a C string literal's body stands for.
int32_t literal_length(const char *text)
{
    // Each pass steps over one character or one whole escape and counts it once. The body
    // a\n\101\x41 gives 4. An octal escape takes at most three digits, so \1012 counts as two,
    // while a hexadecimal escape takes every hex digit that follows. A lone backslash at the end
    // counts as one.
    int32_t length = 0;
    for (const char *c = text; *c != '\0'; ++length) {
        if (*c != '\\' || c[1] == '\0') {
            ++c;
            continue;
        }
        ++c;
        if (*c >= '0' && *c <= '7') {
            for (int digits = 0; digits < 3 && *c >= '0' && *c <= '7'; ++digits)
                ++c;
        } else if (*c == 'x') {
            ++c;
            while (std::isxdigit(static_cast<unsigned char>(*c)))
                ++c;
        } else {
            ++c;
        }
    }
    return length;
}

// "name" or, where an address is due, "&name" ("*p" is written as "p").
std::string address_of(const char *name, bool ampersand)
{
    if (!ampersand)
        return name;
    // The address of "*p" is p itself, so dropping the star gives the same pointer as "&*p".
    if (name[0] == '*')
        return name + 1;
    return std::string("&") + name;
}

// The length of a host variable from its declared dimension text.
std::string length_from_dims(const char *dims, int32_t type, int32_t mode, bool eos)
{
    char *end = nullptr;
    const long n = std::strtol(dims, &end, 10);
    const bool number = end != dims && *end == '\0';
    const bool no_adjust = mode == 3 || mode == 5;
    // A dimension that is not a plain number, such as a macro name, is left for the C compiler to
    // work out: SIZE becomes SIZE-1 for T_CHAR and SIZE+2 for the other types, or stays SIZE in
    // modes 3 and 5.
    if (!number) {
        std::string text = dims;
        if (!no_adjust)
            text += type == T_CHAR ? "-1" : "+2";
        return text;
    }
    if (type != T_CHAR)
        return std::to_string(n + 2);
    if (no_adjust)
        return std::to_string(n);
    // A negative length marks the checked case. For a T_CHAR dimension of "20", mode 1 with the
    // check gives -20, modes 3 and 5 give 20, and mode 0 gives 19, leaving out the terminator.
    if (mode == 1 && eos)
        return std::to_string(-n);
    return std::to_string(n - 1);
}

// A handler routine: "(int (*)())0" for a zero, the routine's name as it
// is, or "0" with an error for anything else.
void write_handler(int32_t i)
{
    int32_t value = 0;
    std::string text;
    if (arg_typ(i) == ARG_INT) {
        if (integer_of(i, value, text) && value == 0 && text == "0") {
            gen_text(1, "(int (*)())0");
            return;
        }
    } else if ((arg_typ(i) == ARG_HOSTVAR || arg_typ(i) == ARG_RAW) && is_identifier(arg_name(i))) {
        gen_text(1, arg_name(i));
        return;
    } else if (is_text_argument(i) && arg_name(i) != nullptr) {
        text = arg_name(i);
    }
    // A number other than a plain 0, or an expression such as p->f, ends here. The "0" is still
    // written so that the call keeps its number of arguments.
    er_write(E_EQ0090_BAD_HANDLER, EQ_ERROR, 1, text.data());
    gen_text(1, "0");
}

}  // namespace

// Only mode 3 changes anything, and only for a host variable, which is then written by address.
// The tag is tested before the name is used, because arg_name gives "ZRargerr" for an argument
// held as a number.
void gen_arg(int32_t mode, int32_t i)
{
    const char *name = arg_name(i);
    switch (arg_typ(i)) {
    case ARG_HOSTVAR:
        gen_text(1, address_of(name, mode == 3).c_str());
        break;
    case ARG_INT:
        if (arg_tag(i) == ARG_TAG_INT) {
            int32_t value = 0;
            arg_get(i, ARG_TAG_INT, &value);
            gen_int(value);
        } else {
            gen_text(1, name);
        }
        break;
    case ARG_FLOAT:
        if (arg_tag(i) == ARG_TAG_FLOAT) {
            double value = 0;
            arg_get(i, ARG_TAG_FLOAT, &value);
            gen_float(value);
        } else {
            gen_text(1, name);
        }
        break;
    case ARG_CHAR:
    case ARG_HEXCHAR:
        // A null text is a legal argument and becomes a null pointer; gen_sqlca_arg and
        // gen_sqlcode_arg rely on this to fill their position.
        if (name == nullptr)
            gen_text(1, "(char *)0");
        else
            gen_sconst(name);
        break;
    case ARG_RAW:
        gen_text(1, name != nullptr ? name : "(char *)0");
        break;
    default:
        break;
    }
}

void gen_ind(int32_t i)
{
    // Presence is tested before the kind, so a missing indicator is not noted as an error. Both
    // branches write the comma themselves, and callers must not add one. An indicator "ind" gives
    // "&ind," and "*ip" gives "ip,".
    if (i <= present() && is_variable(i)) {
        gen_text(1, address_of(arg_name(i), true).c_str());
        gen_text(1, ",");
    } else {
        gen_text(1, "(short *)0,");
    }
}

void gen_hostconst(int32_t mode, int32_t i)
{
    // The by-address flag is not part of the value in modes 3 and 5.
    if (mode != 3 && mode != 5)
        gen_text(1, "1,");
    int32_t type = T_CHAR;
    int32_t length = 0;
    const SYM *sym = arg_sym(i);
    // The type and size of a symbolic constant come from its symbol and win over the kind of the
    // argument. A literal without such a symbol is typed by its kind, and a text one keeps length
    // 0.
    if (sym != nullptr && (sym->st_flags & SY_CONSTANT) != 0) {
        type = sym->st_btype;
        length = sym->st_dsize;
    } else if (arg_typ(i) == ARG_INT) {
        type = T_INT;
        length = gr_int_size;
    } else if (arg_typ(i) == ARG_FLOAT) {
        type = T_FLOAT;
        length = 8;
    } else if (arg_typ(i) == ARG_HEXCHAR) {
        type = T_HEXCHAR;
    }
    gen_int(type);
    gen_text(1, ",");
    gen_int(length);
    gen_text(1, ",");
    // A number has no address in C, so it is wrapped in a routine whose result is cast to a
    // pointer: 5 is written as (char *)ZRLQint(5). For other types the wrapper is null and
    // gen_text writes nothing.
    const char *wrapper = type == T_INT ? "(char *)ZRLQint(" : type == T_FLOAT ? "(char *)ZRLQdbl(" : nullptr;
    gen_text(1, wrapper);
    gen_arg(0, i);
    if (wrapper != nullptr)
        gen_text(1, ")");
}

// Writes the by-address flag, type, length and address of argument i, without the flag in modes 3
// and 5. Anything but a variable becomes a typed constant in modes 1, 3 and 5 and "0" in the
// others; a symbol marked constant is written as a value only in modes 1 and 5.
void gen_hostvar(int32_t mode, int32_t i)
{
    const bool constants = mode == 1 || mode == 3 || mode == 5;
    if (!is_variable(i)) {
        if (constants)
            gen_hostconst(mode, i);
        else
            gen_text(1, "0");
        return;
    }
    const SYM *sym = arg_sym(i);
    if (sym == nullptr)
        return;
    if ((sym->st_flags & SY_CONSTANT) != 0) {
        if (mode == 1 || mode == 5)
            gen_hostconst(mode, i);
        else
            gen_text(1, "0");
        return;
    }
    if ((sym->st_flags & SY_VARIABLE) == 0)
        return;

    const int32_t btype = sym->st_btype;
    if (mode != 3 && mode != 5)
        gen_text(1, btype == T_NUL ? "0," : "1,");

    const char *name = arg_name(i);
    const auto *value = static_cast<const C_VALUE *>(sym->st_value);
    const char *dims = value != nullptr && value->cv_dims != nullptr && value->cv_dims[0] != '\0'
                           ? value->cv_dims
                           : nullptr;
    // Both the run's option and the current statement must ask for the check, so gen_eos_check has
    // to be set before the call is written.
    const bool eos = (eq->eq_flags & EQ_CHECK_EOS) != 0 && gen_eos_check != 0;

    int32_t type = btype;
    std::string length = std::to_string(sym->st_dsize);
    std::string address;
    switch (btype) {
    case T_VARCHAR:
    case T_VARBYTE:
    case T_CHAR: {
        const bool dims_mode = mode == 0 || mode == 2 || mode == 3 || mode == 5;
        // Mode 1 normally sends the symbol's own size. It turns to the declared dimension only for
        // a T_CHAR of size 0 with the check on, where length_from_dims gives the negative length.
        const bool checked = mode == 1 && btype == T_CHAR && sym->st_dsize == 0 && eos;
        if (btype == T_CHAR && dims != nullptr && std::strcmp(dims, "1") == 0) {
            // One element has no room for a terminator: it is one fixed
            // character each way.
            type = T_FIXED_CHAR;
            length = "1";
        } else if (dims != nullptr && (dims_mode || checked)) {
            length = length_from_dims(dims, btype, mode, eos);
        }
        // A character array or pointer already stands for its address in C, so T_CHAR takes no
        // "&"; the other two types do.
        address = address_of(name, btype != T_CHAR);
        break;
    }
    case T_BYTE:
        type = T_INT;
        length = "1";
        address = address_of(name, true);
        break;
    case T_NUL:
        type = -T_NUL;
        length = "1";
        address = "0";
        break;
    default:
        address = address_of(name, true);
        break;
    }
    // For a T_CHAR variable "name" with dimension "20", mode 0 ends in the type, 19 and name, and
    // mode 3 in the type, 20 and name.
    gen_int(type);
    gen_text(1, ",");
    gen_text(1, length.c_str());
    gen_text(1, ",");
    gen_text(1, address.c_str());
}

int32_t gen_args(int32_t, int32_t count)
{
    // The count comes from the table row. Arguments pushed beyond it are not written, and a
    // missing one is written as a copy of argument 1 and reported by arg_free.
    for (int32_t i = 1; i <= count; ++i) {
        if (i > 1)
            gen_text(1, ",");
        gen_arg(0, i);
    }
    return 0;
}

int32_t gen_varargs(int32_t, int32_t count)
{
    int32_t written = 0;
    for (int32_t i = 1; i <= present(); ++i, ++written) {
        gen_arg(0, i);
        gen_text(1, ",");
    }
    // Padding stops one short of the count because the last null is written separately. With a
    // count of 4 and two arguments, two nulls follow; with three arguments and a count of 2, one
    // null still ends the list.
    for (; written < count - 1; ++written)
        gen_text(1, "(char *)0, ");
    gen_text(1, "(char *)0");
    return 0;
}

int32_t gen_ioargs(int32_t flags, int32_t count)
{
    // With flags 0 the indicator and value come first and plain arguments follow. Otherwise they
    // come last and the flags are the mode of gen_hostvar: with a count of 4, arguments 1 and 2
    // are plain, 3 is the indicator and 4 the value.
    if (flags == 0) {
        gen_ind(1);
        gen_hostvar(0, 2);
        for (int32_t i = 3; i <= count; ++i) {
            gen_text(1, ",");
            gen_arg(0, i);
        }
        return 0;
    }
    for (int32_t i = 1; i <= count - 2; ++i) {
        gen_arg(0, i);
        gen_text(1, ",");
    }
    gen_ind(count - 1);
    gen_hostvar(flags, count);
    return 0;
}

int32_t gen_handlerargs(int32_t flags, int32_t)
{
    gen_arg(0, 1);
    gen_text(1, ",");
    if (flags == 4) {
        gen_ind(2);
        write_handler(3);
        gen_text(1, ",");
        int32_t value = 0;
        std::string text;
        // A handler written without an argument gets a null one.
        const char *argument = is_absent(4) ? nullptr : arg_name(4);
        // A zero has to be recognised through integer_of, because arg_name gives only "ZRargerr"
        // for an argument held as an integer.
        if (argument == nullptr || argument[0] == '\0' || (integer_of(4, value, text) && value == 0))
            gen_text(1, "(char *)0");
        else
            gen_arg(0, 4);
    } else {
        write_handler(2);
    }
    return 0;
}

int32_t gen_lodataargs(int32_t flags, int32_t count)
{
    // The last argument is written first, then the value in argument 1, then arguments 2 to count
    // - 1.
    gen_arg(0, count);
    gen_text(1, ",");
    if (is_absent(1)) {
        gen_text(1, "0,0,(char *)0");
    } else if (!is_variable(1) && arg_typ(1) == ARG_CHAR) {
        gen_text(1, "32,");
        // The length is that of the string the program will hold, not of its source text: a\n
        // gives 2.
        gen_int(literal_length(arg_name(1)));
        gen_text(1, ",");
        gen_arg(0, 1);
    } else {
        gen_hostvar(flags, 1);
    }
    for (int32_t i = 2; i <= count - 1; ++i) {
        gen_text(1, ",");
        // With flags 3, arguments from the third on are passed by address, so a missing one
        // becomes a null pointer instead of 0.
        const bool pointer = flags == 3 && i >= 3;
        if (is_absent(i))
            gen_text(1, pointer ? "(int *)0" : "0");
        else
            gen_arg(pointer ? 3 : 0, i);
    }
    return 0;
}

int32_t gen_posargs(int32_t, int32_t)
{
    if ((eq->eq_flags & EQ_IIDEBUG) == 0) {
        gen_text(1, "(char *)0,0");
        return 0;
    }
    const bool stdin_mode = (eq->eq_flags & EQ_STDIN) != 0;
    const char *ext = eq->ext != nullptr ? eq->ext : "";
    std::string file = eq->filename != nullptr ? eq->filename : "";
    if (!stdin_mode) {
        file += '.';
        file += ext;
    }
    gen_sconst(file.c_str());
    gen_text(1, ",");
    gen_int(eq->line);
    return 0;
}
