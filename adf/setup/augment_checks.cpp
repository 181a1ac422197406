// The checks of an augmentation request: every operator, instance and
// datatype definition is examined against the current server block before
// anything is built, and the first fault is answered with its code and, when
// the request asks for tracing, its trace text on the trace output.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "adf_errors.h"
#include "setup/augment.h"
#include "lookup/instance_lookup.h"
#include "setup/server_block.h"
#include "lookup/table_walks.h"
#include <portlayer/cm.h>
#include <portlayer/tr.h>

namespace adf {
namespace {

// A name of ADI_MAXNAME characters is already too long: valid_name accepts at most one fewer.
constexpr int32_t kMaxNameLength = ADI_MAXNAME - 1;

// The slots of a user datatype: taken over unless the attributes have a bit
// of `unless`, and, when `only_with` is not 0, only when they have it.
struct SlotRule {
    int slot;
    int32_t unless;
    int32_t only_with;
};
// Both the check in datatypes() and the copying in user_datatype() read this table through
// takes_slot, so they agree on which routines a type must supply. Give a slot one row, since the
// search stops at the first match; a slot without a row is not taken over. For example,
// AD_PERIPHERAL brings in XFORM and SEGLEN, while the three AD_NO_ bits it requires drop the
// compare, key, hash and histogram slots.
constexpr SlotRule kSlotRules[] = {
    {ADI_SLOT_LENCHK, 0, 0},
    {ADI_SLOT_GETEMPTY, 0, 0},
    {ADI_SLOT_VALCHK, 0, 0},
    {ADI_SLOT_TMLEN, 0, 0},
    {ADI_SLOT_TMCVT, 0, 0},
    {ADI_SLOT_DBTOEV, 0, 0},
    {ADI_SLOT_COMPARE, AD_NO_COMPARE, 0},
    {ADI_SLOT_KEYBLD, AD_NO_KEYS, 0},
    {ADI_SLOT_HASHPREP, AD_NO_KEYS, 0},
    {ADI_SLOT_HELEM, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_HMIN, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_HMAX, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_DHMIN, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_DHMAX, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_HG_DTLN, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_MINMAXDV, AD_NO_HISTOGRAM, 0},
    {ADI_SLOT_XFORM, 0, AD_PERIPHERAL},
    {ADI_SLOT_SEGLEN, 0, AD_PERIPHERAL},
    {ADI_SLOT_COMPR, 0, AD_COMPRESSIBLE},
};

constexpr int32_t kLengthRules[] = {1, 2, 3, 4, ADI_FIXED, ADI_RESLEN, ADI_BY_ROUTINE};
// Aggregates and copy coercions are absent, so a request cannot add them, although kind_rank still
// orders those the current block may hold.
constexpr int32_t kInstanceKinds[] = {ADI_COMPARISON, ADI_OPERATOR, ADI_NORM_FUNC, ADI_PRED_FUNC,
                                      ADI_COERCION};

template <class T, std::size_t N>
bool among(T value, const T (&set)[N])
{
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

// A routine counts as set when any of its bytes differs from a value-initialised ADI_ROUTINE. The
// routine itself is not called.
bool is_set(const ADI_ROUTINE &routine)
{
    const ADI_ROUTINE none{};
    return std::memcmp(&routine, &none, sizeof routine) != 0;
}

// A name of a user datatype or operator: a first character that may start a
// name, then characters that may continue one, no upper-case letters, and
// (in a datatype name) one blank at most.
bool valid_name(std::string_view name, bool blank_allowed)
{
    // Refusing an empty name here matters because the loop below would otherwise run zero times
    // and accept it.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    int blanks = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast keeps the table index from going negative for bytes above 127 where char is
        // signed.
        const uint16_t a = CM_AttrTab[static_cast<unsigned char>(name[i])];
        // A blank in first position is not exempt and must pass the start-character test like any
        // other. With blanks allowed, "my type" uses up the one permitted blank, and "my big type"
        // fails at its second.
        if (name[i] == ' ' && blank_allowed && i > 0) {
            if (++blanks > 1)
                return false;
            continue;
        }
        const uint16_t allowed = i == 0 ? CM_A_NMSTART : CM_A_NMSTART | CM_A_NMCHAR;
        // The case test applies to characters with the alphabetic bit; others need just a bit from
        // the allowed set.
        if ((a & allowed) == 0 || ((a & CM_A_ALPHA) != 0 && (a & CM_A_LOWER) == 0))
            return false;
    }
    return true;
}

// Checks one request against one current block.
class Checker {
public:
    // The checker keeps references and spans into the caller's block and definition arrays,
    // copying neither, so both must outlive it.
    Checker(const ADF_GLOBS &current, const ADD_DEFINITION &request)
        : current_(current), request_(request), band_(request_band(request)),
          ops_(operator_definitions(request)), fis_(instance_definitions(request)),
          dts_(datatype_definitions(request))
    {
    }

    // The order matters. instances() looks operators up in definitions that operators() has
    // already passed, and instance_types() relies both on argument counts bounded by instances()
    // and on datatype ids accepted by datatypes(). The first nonzero code ends the run.
    int32_t run()
    {
        int32_t code = operators();
        if (code == 0)
            code = instances();
        if (code == 0)
            code = datatypes();
        if (code == 0)
            code = instance_types();
        return code;
    }

private:
    // Answers a fault, printing its trace text (if it has one) when asked.
    template <class... Args>
    int32_t fail(int32_t code, const char *text, Args... args) const
    {
        // Tracing affects the output alone; the code is returned either way.
        if (text != nullptr && (request_.add_trace & ADD_TRACE) != 0)
            TRdisplay(text, args...);
        return code;
    }
    // Failures reported through this overload stay silent even when the request asks for tracing.
    int32_t fail(int32_t code) const { return code; }

    int32_t operators() const;
    int32_t instances() const;
    int32_t datatypes() const;
    int32_t instance_types() const;

    const ADI_OP_ENTRY *current_operation(int16_t id) const { return find_operation(current_, id); }
    // Searches just the first `before` definitions. operators() passes its own index to find an
    // earlier duplicate, so at index 2 it looks at 0 and 1; instances() passes the full size to
    // search them all.
    const ADD_FO_DFN *new_operation(int16_t id, std::size_t before) const
    {
        for (std::size_t i = 0; i < std::min(before, ops_.size()); ++i)
            if (ops_[i].fod_id == id)
                return &ops_[i];
        return nullptr;
    }
    // A type is known if the current block has it or this request defines it. Ids at or below
    // DB_NODT are refused before either lookup, which rules out negated ids.
    bool known_type(DB_DT_ID type) const
    {
        if (type <= DB_NODT)
            return false;
        return datatype_entry(current_, type) != nullptr ||
               std::any_of(dts_.begin(), dts_.end(),
                           [type](const ADD_DT_DFN &d) { return d.dtd_id == type; });
    }

    const ADF_GLOBS &current_;
    const ADD_DEFINITION &request_;
    Band band_;
    std::span<const ADD_FO_DFN> ops_;
    std::span<const ADD_FI_DFN> fis_;
    std::span<const ADD_DT_DFN> dts_;
};

int32_t Checker::operators() const
{
    const int32_t requested = request_.add_fo_cnt;
    if (requested > 0 && request_.add_fo_dfn == nullptr)
        return fail(E_AD8000_OP_COUNT_NO_DEFS,
                    "Ad0_opinit:  %d. operations requested, no def'ns found\n", requested);
    int32_t added = 0;
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        const ADD_FO_DFN &op = ops_[i];
        const int n = static_cast<int>(i);
        const std::string_view name = table_name(op.fod_name);
        // In these messages `%<` goes back to the previous argument, so a value passed once is
        // printed in decimal and again in hex.
        if (op.fod_object_type != ADD_FO_OBJECT)
            return fail(E_AD8001_BAD_OBJECT_TYPE,
                        "Ad0_opinit: Invalid fod_object_type (%d./%<%x) for operator addition %d. "
                        "(zero based)\n",
                        op.fod_object_type, n);
        // The `%t` conversion consumes two arguments, a length and a pointer, so the order of size
        // and data must stay.
        if (!valid_name(name, false))
            return fail(E_AD8015_BAD_OP_NAME,
                        "Ad0_opinit: Invalid name <%t> for operator addition %d. (zero based)\n",
                        static_cast<int>(name.size()), name.data(), n);
        if (op.fod_id < band_.op_first)
            return fail(E_AD8002_BAD_OPID,
                        "Ad0_opinit:  Invalid operator id (%d./%<%x) for operator addition %d.\n",
                        static_cast<int>(op.fod_id), n);
        // Comparing with earlier definitions is enough: if definitions 0 and 3 share an id, the
        // clash is found at index 3.
        if (current_operation(op.fod_id) != nullptr || new_operation(op.fod_id, i) != nullptr)
            return fail(E_AD8016_DUPLICATE_OP);
        // A request cannot add a comparison or an ADI_OPERATOR operation, so new instances of
        // those kinds have to attach to operations of the current block.
        if (op.fod_type != ADI_NORM_FUNC && op.fod_type != ADI_PRED_FUNC)
            return fail(E_AD8003_BAD_OPTYPE,
                        "Ad0_opinit:  Invalid operator type (%d./%<%x) for operator addition %d.\n",
                        op.fod_type, n);
        ++added;
    }
    // The loop leaves early on any failure, so this catches a negative count: with -1 requested
    // the span is empty, added stays 0, and 0 differs from -1.
    if (added != requested)
        return fail(E_AD8004_OP_COUNT,
                    "Ad0_opinit: Number added (%d.) is not equal to number \trequested (%d.)\n",
                    added, requested);
    return 0;
}

int32_t Checker::instances() const
{
    const int32_t requested = request_.add_fi_cnt;
    // A negative count is refused at once here, as this method has no comparison of counts at its
    // end.
    if (requested < 0 || (requested > 0 && request_.add_fi_dfn == nullptr))
        return fail(E_AD800A_FI_COUNT);
    const auto in_band = [this](int32_t id) { return id >= band_.fi_first && id <= band_.fi_last; };
    int32_t previous_kind = 0, previous_op = ADI_NOOP;
    for (std::size_t j = 0; j < fis_.size(); ++j) {
        const ADD_FI_DFN &fi = fis_[j];
        const int n = static_cast<int>(j);
        if (fi.fid_object_type != ADD_FI_OBJECT)
            return fail(E_AD8001_BAD_OBJECT_TYPE,
                        "Ad0_fiinit: Invalid fid_object_type (%d./%<%x) for function instance "
                        "number %d. (zero based)\n",
                        fi.fid_object_type, n);
        // A complement of -1 means none and skips the band test.
        if (!in_band(fi.fid_id) || (fi.fid_cmplmnt != -1 && !in_band(fi.fid_cmplmnt)))
            return fail(E_AD800C_BAD_FI_ID);
        const auto same_id = [&fi](const ADD_FI_DFN &d) { return d.fid_id == fi.fid_id; };
        const bool earlier = std::any_of(fis_.begin(), fis_.begin() + static_cast<long>(j),
                                         same_id);
        // An id has one place in the lookup table, and build_lookups takes the first definition
        // with a matching id, so a duplicate would lose its own routine.
        if (earlier || lookup_entry(current_, fi.fid_id) != nullptr)
            return fail(E_AD8011_DUPLICATE_FI,
                        "Ad0_fiinit: Duplicate function instance definition found\n"
                        "             for fid_id (%d./%<%x), instance number %d.\n",
                        static_cast<int>(fi.fid_id), n);
        if (!among(fi.fid_optype, kInstanceKinds))
            return fail(E_AD800D_BAD_FI_KIND,
                        "Ad0_fiinit: Invalid fid_optype (%d./%<%x) for function instance number "
                        "%d.\n",
                        fi.fid_optype, n);
        // Kinds must not decrease, nor may operator ids within a kind; equal ids are fine. Within
        // one kind, operators 5, 5, 7 pass and 7, 5 fails, but a higher kind may start again from
        // a lower operator id.
        if (fi.fid_optype < previous_kind ||
            (fi.fid_optype == previous_kind && fi.fid_opid < previous_op))
            return fail(E_AD8009_FI_ORDER, "Ad0_fiinit:  Function instances out of order\n");
        previous_kind = fi.fid_optype;
        previous_op = fi.fid_opid;

        // The operator: none for a coercion, else one of the instance's kind.
        int32_t use = ADI_PREFIX;
        if (fi.fid_optype == ADI_COERCION) {
            if (fi.fid_opid != ADI_NOOP)
                return fail(E_AD8019_KIND_MISMATCH);
        } else if (const ADI_OP_ENTRY *op = current_operation(fi.fid_opid); op != nullptr) {
            if (op->adi_optype != fi.fid_optype)
                return fail(E_AD8019_KIND_MISMATCH);
            // Operators added by the request keep ADI_PREFIX, the use build_operations gives them,
            // so an infix or postfix count can be demanded just by a current operator.
            use = op->adi_opuse;
        } else if (const ADD_FO_DFN *added = new_operation(fi.fid_opid, ops_.size());
                   added == nullptr || added->fod_type != fi.fid_optype) {
            return fail(E_AD8019_KIND_MISMATCH);
        }
        const int16_t args = fi.fid_numargs;
        // A coercion takes one argument, infix two, postfix one, and any other use zero to two.
        // This bound must hold before fid_args is indexed by the count, here, in instance_types()
        // and in user_instance().
        const bool count_ok = fi.fid_optype == ADI_COERCION ? args == 1
                              : use == ADI_INFIX            ? args == 2
                              : use == ADI_POSTFIX          ? args == 1
                                                            : args >= 0 && args <= 2;
        if (!count_ok)
            return fail(E_AD800E_BAD_ARG_COUNT);
        // This finds missing types only. Whether a named type exists waits for instance_types(),
        // since the request's datatypes have not been checked yet.
        for (int a = 0; a < args; ++a)
            if (fi.fid_args[a] == DB_NODT)
                return fail(E_AD8010_ARG_MISSING);
        if (!among(fi.fid_rltype, kLengthRules))
            return fail(E_AD800B_BAD_LENGTH_RULE,
                        "Ad0_fiinit: Invalid fid_rltype (%d./%<%x) found for function instance "
                        "number %d. (zero based)\n",
                        fi.fid_rltype, n);
        if (!is_set(fi.fid_routine))
            return fail(E_AD8013_FI_ROUTINE,
                        "Ad0_fiinit:  No fid_routine for instance number %d.\n", n);
        if (fi.fid_optype == ADI_COMPARISON) {
            // Its complement is another comparison of the request that names
            // it back.
            const auto pairs = [&fi](const ADD_FI_DFN &c) {
                // The pairing must be mutual: if A names B, B must name A. An instance naming
                // itself fails the second test, and a complement found only in the current block
                // does not count. The search covers later definitions too, so either of the pair
                // may come first.
                return c.fid_id == fi.fid_cmplmnt && c.fid_id != fi.fid_id &&
                       c.fid_optype == ADI_COMPARISON && c.fid_cmplmnt == fi.fid_id;
            };
            if (std::none_of(fis_.begin(), fis_.end(), pairs))
                return fail(E_AD800F_BAD_COMPLEMENT);
        }
    }
    return 0;
}

int32_t Checker::datatypes() const
{
    const int32_t requested = request_.add_dt_cnt;
    if (requested > 0 && request_.add_dt_dfn == nullptr)
        return fail(E_AD8005_DT_COUNT_NO_DEFS, "Ad0_dtinit: No datatype definitions specified\n");
    int32_t added = 0;
    for (std::size_t i = 0; i < dts_.size(); ++i) {
        const ADD_DT_DFN &dt = dts_[i];
        const int n = static_cast<int>(i);
        const std::string_view name = table_name(dt.dtd_name);
        if (dt.dtd_object_type != ADD_DT_OBJECT && dt.dtd_object_type != ADD_DT_UNCHECKED)
            return fail(E_AD8001_BAD_OBJECT_TYPE,
                        "Ad0_dtinit: Invalid dtd_object_type (%d./%<%x) for datatype number %d. "
                        "(zero based)\n",
                        dt.dtd_object_type, n);
        // ADD_DT_UNCHECKED waives the name test alone; the id, attribute and routine checks below
        // still apply.
        if (dt.dtd_object_type == ADD_DT_OBJECT && !valid_name(name, true))
            return fail(E_AD8014_BAD_DT_NAME,
                        "Ad0_dtinit: Invalid name <%t> for datatype number %d. (zero based)\n",
                        static_cast<int>(name.size()), name.data(), n);

        const int32_t attributes = dt.dtd_attributes;
        const auto same_id = [&dt](const ADD_DT_DFN &d) { return d.dtd_id == dt.dtd_id; };
        const bool earlier = std::any_of(dts_.begin(), dts_.begin() + static_cast<long>(i),
                                         same_id);
        // The id must be in the band and new to both the request and the current block.
        // build_datatypes points each index at the first entry of its id, so a second entry would
        // not be reached through it.
        const bool id_ok = dt.dtd_id >= band_.dt_first && dt.dtd_id <= band_.dt_last && !earlier &&
                           datatype_entry(current_, dt.dtd_id) == nullptr;
        // No bit outside ADD_DT_ALLOWED may be set, a peripheral type must decline keys,
        // comparison and histograms together, and a type without comparison must also decline
        // keys. So AD_NO_KEYS alone meets the last rule, while AD_NO_COMPARE alone breaks it.
        const bool attributes_ok =
            (attributes & ~ADD_DT_ALLOWED) == 0 &&
            ((attributes & AD_PERIPHERAL) == 0 ||
             (attributes & (AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM)) ==
                 (AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM)) &&
            ((attributes & AD_NO_COMPARE) == 0 || (attributes & AD_NO_KEYS) != 0);
        bool underlying_ok = true;
        // The underlying type must already be in the current block and not be peripheral itself;
        // one defined by the same request is not accepted. For other types the underlying id is
        // ignored, and user_datatype does not copy it.
        if ((attributes & AD_PERIPHERAL) != 0) {
            const ADI_DT_ENTRY *under = dt.dtd_underlying_id > DB_NODT
                                            ? datatype_entry(current_, dt.dtd_underlying_id)
                                            : nullptr;
            underlying_ok = under != nullptr && (under->adi_dtstat_bits & AD_PERIPHERAL) == 0;
        }
        if (!id_ok || !attributes_ok || !underlying_ok)
            return fail(E_AD8006_BAD_DT);
        // Uses the same takes_slot test as user_datatype, so each routine the build copies has
        // been found set here.
        for (const SlotRule &rule : kSlotRules)
            if (takes_slot(attributes, rule.slot) && !is_set(dt.dtd_func[rule.slot]))
                return fail(E_AD8007_DT_ROUTINE,
                            "One of the required function addresses is invalid\n"
                            "             for datatype number %d. (zero based)\n",
                            n);
        ++added;
    }
    // As with operators, a negative count ends here, because its span is empty and added stays 0.
    if (added != requested)
        return fail(E_AD8008_DT_COUNT,
                    "Ad0_dtinit: Number of datatypes(%d.) added != number requested (%d.)\n",
                    added, requested);
    return 0;
}

int32_t Checker::instance_types() const
{
    for (const ADD_FI_DFN &fi : fis_) {
        // Any type fits an argument or result, but a coercion's types are real.
        const bool any_allowed = fi.fid_optype != ADI_COERCION;
        // DB_ALL_TYPE is tested apart from known_type so that coercions can be denied it while
        // other kinds may use it for arguments and results.
        const auto fits = [&](DB_DT_ID type) {
            return (any_allowed && type == DB_ALL_TYPE) || known_type(type);
        };
        if (!fits(fi.fid_result))
            return fail(E_AD8017_BAD_RESULT_DT);
        for (int a = 0; a < fi.fid_numargs; ++a)
            if (!fits(fi.fid_args[a]))
                return fail(E_AD8018_BAD_ARG_DT);
    }
    return 0;
}

// A negative count must not reach the cast, where it would become a huge size. Since a null array
// also yields an empty span, the checks compare the raw count and pointer themselves to notice
// missing definitions.
template <class T>
std::span<const T> definitions(const T *first, int32_t count)
{
    if (first == nullptr || count <= 0)
        return {};
    return {first, static_cast<std::size_t>(count)};
}

}  // namespace

// Any add_type other than ADD_BAND1_TYPE selects the second band. Operator ids start at the same
// number as the band's instance ids.
Band request_band(const ADD_DEFINITION &request)
{
    if (request.add_type == ADD_BAND1_TYPE)
        return {true, ADI_BAND1_FIRST, ADI_BAND1_LAST, ADI_FI_BAND1_FIRST, ADI_FI_BAND1_LAST,
                ADI_FI_BAND1_FIRST};
    return {false, ADI_BAND2_FIRST, ADI_BAND2_LAST, ADI_FI_BAND2_FIRST, ADI_FI_BAND2_LAST,
            ADI_FI_BAND2_FIRST};
}

std::span<const ADD_DT_DFN> datatype_definitions(const ADD_DEFINITION &request)
{
    return definitions(request.add_dt_dfn, request.add_dt_cnt);
}
std::span<const ADD_FO_DFN> operator_definitions(const ADD_DEFINITION &request)
{
    return definitions(request.add_fo_dfn, request.add_fo_cnt);
}
std::span<const ADD_FI_DFN> instance_definitions(const ADD_DEFINITION &request)
{
    return definitions(request.add_fi_dfn, request.add_fi_cnt);
}

// One `unless` bit is enough to drop a slot. With AD_NO_KEYS alone, KEYBLD and HASHPREP are
// dropped but COMPARE is still taken; COMPR is taken only with AD_COMPRESSIBLE.
bool takes_slot(int32_t attributes, int slot)
{
    for (const SlotRule &rule : kSlotRules)
        if (rule.slot == slot)
            return (attributes & rule.unless) == 0 &&
                   (rule.only_with == 0 || (attributes & rule.only_with) != 0);
    return false;
}

// Both arguments are only read. build() calls this before it writes to the new block, so a refused
// request leaves that block untouched.
int32_t check_request(const ADF_GLOBS &current, const ADD_DEFINITION &request)
{
    return Checker(current, request).run();
}

}  // namespace adf
