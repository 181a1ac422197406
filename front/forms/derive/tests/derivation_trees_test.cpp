// Derivation trees and their links: what each node's result is, which
// names a formula may use where, the DERIVE links between sources and
// dependents, the shared aggregate records, constant derivations folded
// once, and circular derivations refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Each call of form() builds a new form and points the members at it, so a test can run many
// formulas without one case seeing the links or flags of another. Pointers taken from an earlier
// form no longer match the members.
class DerivationTrees : public LanguageTest {
protected:
    // Simple fields i (integer), n (nullable integer), m (money), qty
    // (integer), price (float) and t1, t2 (nullable floats); a table field
    // items of amount (integer), price (float), qty (integer) and total
    // (float); a table field other of col.
    FRAME *form()
    {
        // The last argument is the field's place in the frame. Tests count on these numbers, both
        // to pick a field from frfld and to check frcurfld, so a reordering has to be carried
        // through to them.
        i_ = simple_field({"i", DB_INT_TYPE, 4, "i10", 10}, 0);
        // A negative type is nullable and takes one byte more: 4 bytes of integer and the null
        // indicator make 5.
        n_ = simple_field({"n", -DB_INT_TYPE, 5, "-i10", 10}, 1);
        m_ = simple_field({"m", DB_MNY_TYPE, 8, "-f12.2", 12}, 2);
        qty_ = simple_field({"qty", DB_INT_TYPE, 4, "i6", 6}, 3);
        price_ = simple_field({"price", DB_FLT_TYPE, 8, "f10.2", 10}, 4);
        t1_ = simple_field({"t1", -DB_FLT_TYPE, 9, "-f12.2", 12}, 5);
        t2_ = simple_field({"t2", -DB_FLT_TYPE, 9, "-f12.2", 12}, 6);
        // Columns are addressed by their place in this list: amount 0, price 1, qty 2 and total 3.
        items_ = table_field("items", 7, 3,
                             {{"amount", DB_INT_TYPE, 4, "i6", 6},
                              {"price", DB_FLT_TYPE, 8, "f8.2", 8},
                              {"qty", DB_INT_TYPE, 4, "i4", 4},
                              {"total", DB_FLT_TYPE, 8, "f10.2", 10}});
        other_ = table_field("other", 8, 2, {{"col", DB_INT_TYPE, 4, "i4", 4}});
        return frame_of("trees", {i_, n_, m_, qty_, price_, t1_, t2_, items_, other_});
    }

    FIELD *i_ = nullptr, *n_ = nullptr, *m_ = nullptr, *qty_ = nullptr, *price_ = nullptr,
          *t1_ = nullptr, *t2_ = nullptr, *items_ = nullptr, *other_ = nullptr;
};

// The links of a chain as "field" or "table.column", newest first.
std::string links(const DRVREL *chain)
{
    std::string text;
    // New links are put at the head of a chain, so the expected texts list sources and dependents
    // in the reverse of the order in which the formulas name them.
    for (const DRVREL *link = chain; link != nullptr; link = link->next) {
        if (!text.empty())
            text += " ";
        text += FDGFName(link->fld);
        // A negative column number marks a link to a simple field; otherwise it is the index of
        // the column within the table field.
        if (link->colno >= 0)
            text += "." + std::string(link->fld->fld_var.fltblfld->tfflds[link->colno]->flhdr.fldname);
    }
    return text;
}

TEST_F(DerivationTrees, AFormulaOfConstantsIsAConstantDerivationComputedAtLoad)
{
    FRAME *frame = form();
    formula(i_, "5 * 2");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // Two constants and the product: three value slots.
    EXPECT_EQ(ZRFVodcOpdCnt, 3);
    const DRVNODE *root = root_of(i_);
    EXPECT_EQ(tree_text(root), "(* 5 2)");
    EXPECT_EQ(root->drv_excb, nullptr);
    // Both flags are set although the test has evaluated nothing itself, so completing the form
    // did the computing.
    EXPECT_EQ(simple(i_)->flhdr.fldrv->drvflags, DRV_CONSTANT | DRV_CONST_COMPUTED);
    EXPECT_EQ(value_text(*root->result), "10");
}

TEST_F(DerivationTrees, AConstantDerivationReadingAnotherIsComputedOnceFromItsValue)
{
    FRAME *frame = form();
    formula(i_, "3");
    formula(qty_, "i * 2");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    EXPECT_EQ(simple(i_)->flhdr.fldrv->drvflags, DRV_CONSTANT | DRV_CONST_COMPUTED);
    // Being constant passes through the reference: qty names a field, but that field's own formula
    // is constant.
    EXPECT_EQ(simple(qty_)->flhdr.fldrv->drvflags, DRV_CONSTANT | DRV_CONST_COMPUTED);
    const DRVNODE *root = root_of(qty_);
    EXPECT_EQ(value_text(*root->result), "6");
    // Later evaluations only convert the value that stands in the root.
    put_value(root->result, "7");
    EXPECT_EQ(ZRFVedEvalDerive(frame, &simple(qty_)->flhdr, &simple(qty_)->fltype, data(qty_)), 0);
    // Computing 3 * 2 again would give 6, so the 7 shows that the root's value was used as it
    // stood.
    EXPECT_EQ(value_text(*data(qty_)), "7");
}

TEST_F(DerivationTrees, EachNameIsLookedUpWhereTheFormulaMayUseIt)
{
    // The formulas in the table go to n or to items.total, which makes "n + 1" and "items.total *
    // 2" references of a field to itself. Several mistakes have one code for a simple field and
    // another for a column, so both places are tried.
    struct Case {
        const char *where;   // "simple" (field n) or "column" (items.total)
        const char *text;
        Codes codes;         // empty: accepted
    } cases[] = {
        {"simple", "nosuch + 1", {"E_FD209F", "E_FD1F4A"}},
        {"simple", "items + 1", {"E_FD20A1", "E_FD1F4A"}},
        {"simple", "n + 1", {"E_FD20A4", "E_FD1F4A"}},
        {"simple", "items.amount + 1", {"E_FD20A9", "E_FD1F4A"}},
        {"simple", "nosuch.col + 1", {"E_FD20A5", "E_FD1F4A"}},
        {"simple", "qty.col + 1", {"E_FD20A7", "E_FD1F4A"}},
        {"simple", "sum(items[*].amount)", {}},
        {"simple", "sum(nosuch[*].amount)", {"E_FD20B6", "E_FD1F4A"}},
        {"simple", "sum(qty[*].amount)", {"E_FD20B8", "E_FD1F4A"}},
        {"simple", "sum(items[*].nosuch)", {"E_FD20BA", "E_FD1F4A"}},
        {"simple", "'text' + 1", {"E_FD20C6", "E_FD1F4A"}},
        {"column", "nosuch * 2", {"E_FD20A0", "E_FD1F4A"}},
        {"column", "qty * 2", {"E_FD20A3", "E_FD1F4A"}},
        {"column", "items * 2", {"E_FD20A2", "E_FD1F4A"}},
        {"column", "items.price * items.qty", {}},
        {"column", "other.col * 2", {"E_FD20AA", "E_FD1F4A"}},
        {"column", "items.nosuch * 2", {"E_FD20AC", "E_FD1F4A"}},
        {"column", "items.total * 2", {"E_FD20AD", "E_FD1F4A"}},
        {"column", "nosuch.col * 2", {"E_FD20A6", "E_FD1F4A"}},
        {"column", "sum(items[*].amount)", {"E_FD20BC", "E_FD1F4A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.where) + ": " + c.text);
        // A refused formula stops the form from being completed, so the next case needs a form of
        // its own.
        FRAME *frame = form();
        // The text is made a string first, since comparing two character pointers would compare
        // addresses.
        if (std::string(c.where) == "simple")
            formula(n_, c.text);
        else
            formula(column(items_, 3), c.text);
        EXPECT_EQ(complete(frame), c.codes.empty() ? 1 : 0);
        // The whole list is compared, so an accepted formula must show no message at all, and a
        // refused one its specific code followed by the general E_FD1F4A.
        EXPECT_EQ(codes_shown(), c.codes);
    }
}

TEST_F(DerivationTrees, TheResultIsCheckedAgainstTheFieldsTypeAndNullability)
{
    // The same max formula is tried on both fields: its result may be null, so the integer i
    // refuses it and the nullable n takes it. A float result is no obstacle for an integer field,
    // as "price * 2" shows.
    struct Case {
        int32_t field;   // 0 the integer i, 1 the nullable integer n
        const char *text;
        Codes codes;
    } cases[] = {
        {0, "price * 2", {}},
        {0, "max(items[*].amount)", {"E_FD20C4", "E_FD1F4A"}},
        {0, "count(items[*].amount)", {}},
        {1, "max(items[*].amount)", {}},
        {0, "'abc'", {"E_FD20C6", "E_FD1F4A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form();
        // The case's number is used directly as the index into the frame, where i is 0 and n is 1.
        formula(frame->frfld[c.field], c.text);
        EXPECT_EQ(complete(frame), c.codes.empty() ? 1 : 0);
        EXPECT_EQ(codes_shown(), c.codes);
    }
    // count is not nullable, max over a column that is not is.
    FRAME *frame = form();
    formula(i_, "count(items[*].amount)");
    formula(n_, "max(items[*].amount)");
    ASSERT_EQ(complete(frame), 1);
    EXPECT_EQ(root_of(i_)->result->db_datatype, DB_INT_TYPE);
    EXPECT_EQ(root_of(n_)->result->db_datatype, -DB_INT_TYPE);
    // The column's 4 bytes and the null indicator that max adds.
    EXPECT_EQ(root_of(n_)->result->db_length, 5);
}

TEST_F(DerivationTrees, ConstantsTakeTheFieldsTypeExceptFloatsAndDecimalsInMoney)
{
    FRAME *frame = form();
    formula(m_, "1.5 * price + 2.25");
    formula(i_, "qty * 1.5");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    const DRVNODE *money = root_of(m_);
    // The product binds tighter than the sum, so 1.5 is the left operand of the root's left
    // operand and 2.25 the root's right operand.
    EXPECT_EQ(money->left->left->result->db_datatype, DB_DEC_TYPE);
    // A precision of 2 and a scale of 1 are just enough for the digits of 1.5, so the constant
    // keeps its exact value.
    EXPECT_EQ(value_text(*money->left->left->result), "dec(2,1):1.5");
    EXPECT_EQ(money->right->result->db_datatype, DB_DEC_TYPE);
    // In an integer field the constant is the whole number its conversion
    // gives.
    const DRVNODE *integer = root_of(i_);
    // The constant is converted before the multiplication, not the product after it: 1.5 becomes
    // 1, and a qty of 7 gives 7 where 7 * 1.5 would be 10.5.
    EXPECT_EQ(tree_text(integer), "(* qty 1)");
    put_value(data(qty_), "7");
    EXPECT_EQ(ZRFVedEvalDerive(frame, &simple(i_)->flhdr, &simple(i_)->fltype, data(i_)), 0);
    EXPECT_EQ(value_text(*data(i_)), "7");
}

TEST_F(DerivationTrees, SourcesAndDependentsAreLinkedBothWays)
{
    FRAME *frame = form();
    formula(t1_, "price * qty");
    formula(t2_, "t1 + price");
    formula(column(items_, 3), "items.price * items.qty");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // The formula names price and then qty, and the later link stands first.
    EXPECT_EQ(links(simple(t1_)->flhdr.fldrv->srclist), "qty price");
    EXPECT_EQ(links(simple(t2_)->flhdr.fldrv->srclist), "price t1");
    // Formulas are linked in field order, t1 before t2, which puts t2 at the head of the chain.
    EXPECT_EQ(links(simple(price_)->flhdr.fldrv->deplist), "t2 t1");
    EXPECT_EQ(links(simple(t1_)->flhdr.fldrv->deplist), "t2");
    // A field without a formula still gets a DERIVE record once another formula reads it, but its
    // list of sources stays empty.
    EXPECT_EQ(simple(price_)->flhdr.fldrv->srclist, nullptr);
    const DERIVE *total = column(items_, 3)->flhdr.fldrv;
    EXPECT_EQ(links(total->srclist), "items.qty items.price");
    EXPECT_EQ(links(column(items_, 1)->flhdr.fldrv->deplist), "items.total");
    // Equality rather than a bit test: reading the current row must be the only flag set.
    EXPECT_EQ(total->drvflags, DRV_CURRENT_ROW);
    // The check for cycles borrowed the valid bit and leaves it clear.
    for (FIELD *entry : {t1_, t2_, price_, qty_})
        EXPECT_EQ(simple(entry)->flhdr.fldflags & FD_VALID, 0) << FDGFName(entry);
}

TEST_F(DerivationTrees, FormulasUsingOneAggregateOverAColumnShareItsRecord)
{
    FRAME *frame = form();
    formula(t1_, "sum(items[*].amount)");
    formula(t2_, "sum(items[*].amount) * 2 + max(items[*].amount)");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    const DERIVE *amount = column(items_, 0)->flhdr.fldrv;
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(amount->agginfo, nullptr);
    EXPECT_NE(amount->agginfo->sumagg, nullptr);
    EXPECT_NE(amount->agginfo->maxagg, nullptr);
    // Only the kinds that some formula asks for get a work record, so count and avg stay null
    // here.
    EXPECT_EQ(amount->agginfo->cntagg, nullptr);
    EXPECT_EQ(amount->agginfo->avgagg, nullptr);
    // There is a link for each aggregate, not for each formula: t2 uses both sum and max and so
    // appears twice.
    EXPECT_EQ(links(amount->deplist), "t2 t2 t1");
    EXPECT_EQ(simple(t1_)->flhdr.fldrv->drvflags, DRV_AGGREGATES);
    // The mark is set on the column and on its table field alike, so either header tells that an
    // aggregate depends on it.
    EXPECT_NE(column(items_, 0)->flhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE, 0);
    EXPECT_NE(table(items_)->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE, 0);
    // The aggregate node points back to the header of the column it runs over, although the
    // formula belongs to a simple field.
    EXPECT_EQ(root_of(t1_)->agghdr, &column(items_, 0)->flhdr);
}

TEST_F(DerivationTrees, ASyntaxOnlyParseLinksButBuildsNoAggregateOrCompiledForm)
{
    // Must be set before the form is completed, because that is when the formulas are parsed.
    FDsetparse(1);
    FRAME *frame = form();
    formula(t1_, "sum(items[*].amount) + price");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // The aggregated column counts as a source like any other, even though no aggregate record is
    // made for it.
    EXPECT_EQ(links(simple(t1_)->flhdr.fldrv->srclist), "price items.amount");
    EXPECT_EQ(links(column(items_, 0)->flhdr.fldrv->deplist), "t1");
    EXPECT_EQ(column(items_, 0)->flhdr.fldrv->agginfo, nullptr);
    EXPECT_EQ(root_of(t1_)->drv_excb, nullptr);
    // The sum is the left operand of the root; without a full parse it is not tied to the column's
    // header.
    EXPECT_EQ(root_of(t1_)->left->agghdr, nullptr);
}

TEST_F(DerivationTrees, CircularDerivationsAreRefusedAtTheFirstFieldOfTheCycle)
{
    FRAME *frame = form();
    formula(t1_, "t2 + 1");
    formula(t2_, "t1 + 1");
    EXPECT_EQ(FDcrfrm(&frame), 0);
    // A cycle shows its own code alone, without the E_FD1F4A that follows an error in a single
    // formula.
    EXPECT_EQ(codes_shown(), Codes{"E_FD20D0"});
    // Both fields are in the cycle; the frame is left at t1, field 5, because it comes first.
    EXPECT_EQ(frame->frcurfld, 5);
    EXPECT_NE(std::string(FDpar_str()).find("'t1'"), std::string::npos) << FDpar_str();
    // The guard bits must be clear again even though the walk ended in an error.
    for (FIELD *entry : {t1_, t2_})
        EXPECT_EQ(simple(entry)->flhdr.fld2flags & FD_FLD2_GUARD, 0);

    frame = form();
    formula(column(items_, 1), "items.qty + 1");
    formula(column(items_, 2), "items.price + 1");
    EXPECT_EQ(FDcrfrm(&frame), 0);
    // A cycle among columns has a code of its own, and its place takes two numbers: field 7 is
    // items and column 1 is price.
    EXPECT_EQ(codes_shown(), Codes{"E_FD20D1"});
    EXPECT_EQ(frame->frcurfld, 7);
    EXPECT_EQ(table(items_)->tfcurcol, 1);

    // A syntax-only parse finds the cycle as well.
    FDsetparse(1);
    frame = form();
    formula(i_, "qty + 1");
    formula(qty_, "i + 1");
    EXPECT_EQ(FDcrfrm(&frame), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD20D0"});
    // The cycle runs through i, field 0, and qty, field 3; again the lower one is reported.
    EXPECT_EQ(frame->frcurfld, 0);
}

}  // namespace
