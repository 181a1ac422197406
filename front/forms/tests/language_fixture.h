// The fixture of the tests of validation checks and derivation formulas:
// forms built in code with a check or formula on their fields, completed
// (which parses them), values put into fields and cells, and the parsed
// trees written as text. The parse switches, the trace switch and the
// forms statements' control blocks are put back after each test.
#ifndef FRONT_FORMS_TESTS_LANGUAGE_FIXTURE_H
#define FRONT_FORMS_TESTS_LANGUAGE_FIXTURE_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/cv.h>

#include "forms_control.h"
#include "forms_fixture.h"

namespace forms_test {

// A field's check, or its formula (which makes it derived).
inline void check(FIELD *entry, const char *text)
{
    FDgettype(entry)->flvalstr = FEsalloc(text);
}

inline void formula(FLDHEAD *header, FLDTYPEINFO *type, const char *text)
{
    header->fld2flags |= FD_FLD2_DERIVED;
    type->flvalstr = FEsalloc(text);
}

inline void formula(FIELD *entry, const char *text)
{
    formula(&simple(entry)->flhdr, &simple(entry)->fltype, text);
}

inline TFCOLUMN *column(FIELD *table_entry, int32_t c) { return table(table_entry)->tfflds[c]; }

inline void formula(TFCOLUMN *col, const char *text) { formula(&col->flhdr, &col->fltype, text); }

// Makes a nullable value null, or puts a text into it (see put).
inline void put_null(DB_DATA_VALUE *value)
{
    static_cast<unsigned char *>(value->db_data)[value->db_length - 1] = 1;
}

inline void put_value(DB_DATA_VALUE *value, const char *text)
{
    if (value->db_datatype < 0)
        static_cast<unsigned char *>(value->db_data)[value->db_length - 1] = 0;
    put(value, text);
}

inline DB_DATA_VALUE *data(FIELD *entry) { return simple(entry)->flval.fldata; }

// A value as text: null, an integer, a float ("f8:"), a decimal
// ("dec(p,s):"), or a string in double quotes; the datatype is given for
// anything else.
inline std::string value_text(const DB_DATA_VALUE &value)
{
    const int32_t datatype = value.db_datatype < 0 ? -value.db_datatype : value.db_datatype;
    const auto *bytes = static_cast<const unsigned char *>(value.db_data);
    if (bytes == nullptr)
        return "<no data>";
    if (value.db_datatype < 0 && (bytes[value.db_length - 1] & 1) != 0)
        return "null";
    char text[160] = "";
    switch (datatype) {
    case DB_INT_TYPE: {
        int32_t number = 0;
        if (value.db_length == 2) {
            int16_t half = 0;
            std::memcpy(&half, bytes, 2);
            number = half;
        } else {
            std::memcpy(&number, bytes, 4);
        }
        return std::to_string(number);
    }
    case DB_FLT_TYPE: {
        double number = 0;
        std::memcpy(&number, bytes, 8);
        std::snprintf(text, sizeof text, "f8:%.17g", number);
        return text;
    }
    case DB_DEC_TYPE: {
        const int32_t precision = value.db_prec / 256, scale = value.db_prec % 256;
        int32_t length = 0;
        CVpka(bytes, precision, scale, '.', 40, scale, 0, text, &length);
        std::string trimmed(text, static_cast<std::size_t>(length));
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        return "dec(" + std::to_string(precision) + "," + std::to_string(scale) + "):" + trimmed;
    }
    case DB_VCH_TYPE:
    case DB_TXT_TYPE: {
        uint16_t count = 0;
        std::memcpy(&count, bytes, 2);
        return "\"" + std::string(reinterpret_cast<const char *>(bytes) + 2, count) + "\"";
    }
    case DB_CHA_TYPE:
    case DB_CHR_TYPE: {
        std::string chars(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(value.db_length));
        chars.erase(chars.find_last_not_of(' ') + 1);
        return "\"" + chars + "\"";
    }
    default:
        return "type " + std::to_string(value.db_datatype);
    }
}

// A check tree as text: "(and (= a 1) (in b [1, 2]))"; a field or column
// whose value is coerced shows its target's datatype ("a->31"), a list
// element the datatype its operand is coerced into for it.
inline std::string tree_text(const VL_NODE *node)
{
    if (node == nullptr)
        return "<none>";
    const auto coerced = [](const VL_NODE *n, std::string name) {
        if (n->vl_right.coercion != nullptr)
            name += "->" + std::to_string(n->vl_right.coercion->vc_target->db_datatype);
        return name;
    };
    switch (node->vl_kind) {
    case VL_UNARY: {
        const int32_t code = node->vl_payload.oper;
        const char *op = code == VL_OP_NOT ? "not" : code == VL_OP_ISNULL ? "is null" : "is not null";
        return std::string("(") + op + " " + tree_text(node->vl_right.node) + ")";
    }
    case VL_BINARY: {
        static const char *const kOps[] = {"", "and", "or", "not", "=", "!=", "<", "<=",
                                           ">", ">=", "", "-", "", "", "like"};
        const int32_t code = node->vl_payload.oper;
        return std::string("(") + kOps[code >= 0 && code <= 14 ? code : 0] + " " +
               tree_text(node->vl_left) + " " + tree_text(node->vl_right.node) + ")";
    }
    case VL_CONSTANT:
        if (node->vl_class == VL_CLASS_PATTERN) {
            const std::string quoted = value_text(node->vl_payload.value);
            return "'" + quoted.substr(1, quoted.size() - 2) + "'";
        }
        return value_text(node->vl_payload.value);
    case VL_FIELD:
        return coerced(node, FDGFName(node->vl_payload.field));
    case VL_COLUMN: {
        TABLEFLD *tf = node->vl_left->vl_payload.field->fld_var.fltblfld;
        return coerced(node, std::string(tf->tfhdr.fldname) + "." +
                                 tf->tfflds[node->vl_payload.column]->flhdr.fldname);
    }
    case VL_INLIST: {
        std::string text = "(in " + tree_text(node->vl_left) + " ";
        if (node->vl_right.list == nullptr)
            return text + "<no list>)";
        text += "[";
        for (const VL_ELEMENT *e = node->vl_right.list->vl_first; e != nullptr; e = e->vle_next) {
            text += value_text(e->vle_value);
            if (e->vle_target != nullptr)
                text += " (operand as " + std::to_string(e->vle_target->db_datatype) + ")";
            text += e->vle_next != nullptr ? ", " : "";
        }
        return text + "])";
    }
    default:
        return "<kind " + std::to_string(node->vl_kind) + ">";
    }
}

inline std::string tree_text(const FIELD *entry)
{
    return tree_text(static_cast<const VL_NODE *>(FDgettype(const_cast<FIELD *>(entry))->flvalchk));
}

// A derivation tree as text: "(+ a 1)", "(- a)" for the unary minus,
// "(sum items.amount)"; a constant shows its value, a node whose value is
// coerced for its operator its cresult's datatype ("a->31").
inline std::string tree_text(const DRVNODE *node)
{
    if (node == nullptr)
        return "<none>";
    std::string text;
    static const char *const kOperators[] = {"+", "-", "*", "/", "**", "-"};
    static const char *const kAggregates[] = {"max", "min", "avg", "sum", "count"};
    const auto column_name = [](const DRVNODE *n) {
        const TABLEFLD *tf = n->fld->fld_var.fltblfld;
        return std::string(tf->tfhdr.fldname) + "." + tf->tfflds[n->colno]->flhdr.fldname;
    };
    if (node->type >= DRV_PLUS && node->type <= DRV_UMINUS) {
        text = std::string("(") + kOperators[node->type - DRV_PLUS] + " " + tree_text(node->left);
        if (node->right != nullptr)
            text += " " + tree_text(node->right);
        text += ")";
    } else if (node->type >= DRV_MAX && node->type <= DRV_COUNT) {
        text = std::string("(") + kAggregates[node->type - DRV_MAX] + " " + column_name(node) + ")";
    } else if (node->type == DRV_FIELD) {
        text = FDGFName(node->fld);
    } else if (node->type == DRV_COLUMN) {
        text = column_name(node);
    } else {
        text = value_text(*node->result);
    }
    if (node->cresult != nullptr)
        text += "->" + std::to_string(node->cresult->db_datatype);
    return text;
}

inline const DRVNODE *root_of(const FLDTYPEINFO *type) { return static_cast<const DRVNODE *>(type->flvalchk); }
inline const DRVNODE *root_of(FIELD *entry) { return root_of(FDgettype(entry)); }

// The event record of a display pass, with its switch of derivations.
struct EventRecord {
    int32_t words[17] = {};
    void deriving(bool on)
    {
        words[FRS_EV_DERIVING] = on ? 1 : 0;
        ZRFDevcb = reinterpret_cast<struct FRS_EVCB *>(words);
    }
};

class LanguageTest : public FormsTest {
protected:
    void TearDown() override
    {
        FDsetparse(0);
        ZRFDieIgnoreErrs(0);
        ZRFVddfDeriveDbgFlg(nullptr);
        ZRFDrfcb = nullptr;
        ZRFDevcb = nullptr;
        FormsTest::TearDown();
    }

    // Completes the frame (parsing its checks and formulas): 1 done.
    static int32_t complete(FRAME *&frame) { return FDcrfrm(&frame); }

    // The text of the errors shown since the last look.
    static std::vector<std::string> texts_shown()
    {
        std::vector<std::string> texts;
        texts.swap(errors_shown);
        return texts;
    }
};

}  // namespace forms_test

#endif
