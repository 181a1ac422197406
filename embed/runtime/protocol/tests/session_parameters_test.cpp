// The session parameters of GCA_MD_ASSOC as a scripted peer receives them:
// byte for byte for a typical connect, then the count, the flag table, the
// settings of the environment and of the datatype block, and what the
// protocol level decides.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <portlayer/tm.h>

#include "connect_fixture.h"
#include "message_bodies.h"

namespace {

using message_bodies::association;
using message_bodies::Association;
using message_bodies::Parm;
using testpeer::Bytes;
using testpeer::Golden;

// Builds an integer parameter as the peer decodes it: type 30, a third field of 0 and four bytes
// of value, however small the number is.
Parm integer(int32_t code, int32_t value)
{
    return {code, 30, 0, Golden().i4(value).bytes()};
}

// A text goes as type 20 with its bare characters, so "mydb" has a length of 4. An empty one
// changes type: it goes as 21 with four zero bytes, and so never has a length of 0.
Parm text(int32_t code, const std::string &value)
{
    if (value.empty())
        return {code, 21, 0, Bytes{0, 0, 0, 0}};
    return {code, 20, 0, Bytes(value.begin(), value.end())};
}

// Turns one connect into the parameters the peer received. association_message() starts a peer,
// connects, finishes the session and picks out the GCA_MD_ASSOC body, which tests compare as bytes
// or decode with association(). Settings in adf_ and environment_ must be made before that call,
// since they are read during the connect.
class SessionParameters : public Connecting {
protected:
    // Connects to a peer that takes the session, releases it, and gives the
    // body of the GCA_MD_ASSOC message the peer received.
    Bytes association_message(const ConnectArguments &arguments = {}, testpeer::Answer answer = {})
    {
        start_peer(accepting(), answer);
        EXPECT_EQ(connect(arguments), 0);
        // Held by value, so the messages outlive the peer that is dropped on the next line.
        // Dropping it lets a test connect again, to a new peer.
        const std::vector<testpeer::Message> received = messages(finish());
        peer_.reset();
        for (const testpeer::Message &message : received)
            if (message.type == GCA_MD_ASSOC)
                return message.data;
        ADD_FAILURE() << "no GCA_MD_ASSOC";
        return {};
    }

    // The parameters the datatype block of the fixture always adds: its
    // usual output settings.
    std::vector<Parm> datatype_defaults() const
    {
        // The order is that of sending, not of the codes: 267, a width, comes before 266, a
        // precision. The two styles come last, each as a text of one character.
        const OutputSettings &o = kUsualOutput;
        return {integer(260, o.c_width),  integer(261, o.t_width),  integer(262, o.i1_width),
                integer(263, o.i2_width), integer(264, o.i4_width), integer(265, o.f4_width),
                integer(267, o.f8_width), integer(266, o.f4_prec),  integer(268, o.f8_prec),
                text(518, std::string(1, o.f4_style)), text(519, std::string(1, o.f8_style))};
    }
};

TEST_F(SessionParameters, ATypicalConnectSendsTheseBytes)
{
    // Each number differs, so two fields that were exchanged would show up in the bytes.
    adf_.adf_c_width = 11;
    adf_.adf_t_width = 12;
    adf_.adf_i1_width = 13;
    adf_.adf_i2_width = 14;
    adf_.adf_i4_width = 15;
    adf_.adf_f4_width = 16;
    adf_.adf_f8_width = 17;
    adf_.adf_f4_prec = 18;
    adf_.adf_f8_prec = 19;
    adf_.adf_f4_style = 'e';
    adf_.adf_f8_style = 'g';
    ConnectArguments arguments;
    // The first entry names the database. "Warn" has to arrive in lower case, -xw and -Ppw lose
    // their prefix, and -f8x12 goes whole under code 526.
    arguments.flags = {"mydb", "-numeric_overflow=Warn", "-xw", "-Ppw", "-f8x12"};
    for (const char *prompt : {"on", "off"}) {
        SCOPED_TRACE(prompt);
        environment_.set("ZR_DBPROMPT", prompt);
        const bool prompting = std::string(prompt) == "on";
        Golden expected;
        // Seven parameters come from the connect and its flags, nine are widths and precisions,
        // two are styles, and 275 and 288 follow: 20 in all. Prompting adds 784 as the 21st.
        expected.i4(prompting ? 21 : 20);
        // On the wire a parameter is its code, type, a 0, the length and then the value, so an
        // integer takes five words, or 20 bytes.
        auto value_int = [&expected](int32_t code, int32_t value) {
            expected.i4(code).i4(30).i4(0).i4(4).i4(value);
        };
        // A text has the same four words in front, then its characters without a NUL or padding.
        auto value_text = [&expected](int32_t code, const std::string &value) {
            expected.i4(code).i4(20).i4(0).i4(static_cast<int64_t>(value.size())).text(value);
        };
        value_int(257, 0);
        value_int(259, 2);
        value_text(513, "mydb");
        value_text(517, "warn");
        value_text(517, "w");
        value_text(525, "pw");
        value_text(526, "-f8x12");
        for (const auto &[code, value] : {std::pair{260, 11}, {261, 12}, {262, 13}, {263, 14},
                                          {264, 15}, {265, 16}, {267, 17}, {266, 18}, {268, 19}})
            value_int(code, value);
        value_text(518, "e");
        value_text(519, "g");
        value_text(275, kZoneName);
        value_int(288, 1);
        if (prompting)
            value_int(784, 1);
        const Bytes sent = association_message(arguments);
        // Compared as hex text, so a failure shows the bytes that differ.
        EXPECT_EQ(testpeer::to_hex(sent), testpeer::to_hex(expected.bytes()));
        EXPECT_STREQ(target_, "mydb");
    }
}

TEST_F(SessionParameters, TheCountIsTheParametersThatFollowAndOneMoreWithKeepOpen)
{
    for (const bool keep_open : {false, true}) {
        SCOPED_TRACE(keep_open);
        start_peer(accepting());
        ConnectArguments arguments;
        // Keep-open leaves the message unfinished after the last parameter of the connect. The
        // count at its head already includes one more, so the caller has to add exactly one
        // parameter before ZRcgc_tail_connect ends the message.
        arguments.keep_open = keep_open;
        ASSERT_EQ(connect(arguments), 0);
        if (keep_open) {
            // The caller's last parameter: the WITH clause.
            unsigned char code[4] = {0x00, 0x04, 0, 0};   // 1024
            DB_DATA_VALUE raw{code, 4, DB_INT_TYPE, 0};
            // The length of 10 given below is that of the characters, without the NUL.
            char clause[] = "user='ann'";
            DB_DATA_VALUE with{clause, 10, DB_CHA_TYPE, 0};
            // The code goes raw, as four bare bytes, and the clause as a value with its type and
            // length in front. Together they have the form of any other parameter, code first.
            ZRcgc_put_msg(conn_, 0, ZR_PUT_RAW, &raw);
            ZRcgc_put_msg(conn_, 0, ZR_PUT_VALUE, &with);
            ASSERT_EQ(ZRcgc_tail_connect(&conn_), 0);
        }
        Bytes sent;
        for (const testpeer::Message &message : messages(finish()))
            if (message.type == GCA_MD_ASSOC)
                sent = message.data;
        peer_.reset();
        const Association parameters = association(sent);
        // The count is written before the parameters, so this comparison catches a parameter that
        // was counted but not sent, or sent but not counted.
        EXPECT_EQ(parameters.count, static_cast<int32_t>(parameters.parms.size()));
        ASSERT_FALSE(parameters.parms.empty());
        if (keep_open) {
            EXPECT_EQ(parameters.parms.back(), text(1024, "user='ann'"));
        }
    }
}

TEST_F(SessionParameters, EachFlagGoesAsItsParameterOrWholeAsAMiscParameter)
{
    // A flag whose value can't be used is not dropped but goes whole under code 526: "-A12" gives
    // the integer 12 under 258, while "-Axy" stays "-Axy". Keywords are trimmed and put in lower
    // case, so "= FaIl " arrives as "fail". A second name without a sign, "otherdb", also goes
    // under 526, as the database is already known.
    const struct {
        const char *flag;
        Parm parameter;
    } cases[] = {
        {"-A12", integer(258, 12)},
        {"-Axy", text(526, "-Axy")},
        {"-Ggroup", text(523, "group")},
        {"-G", text(526, "-G")},
        {"-Rrole", text(522, "role")},
        {"-U", integer(769, 0)},
        {"+U", integer(769, 1)},
        {"-^u", integer(769, 0)},
        {"+^U", integer(769, 1)},
        {"-Y", integer(770, 0)},
        {"+^y", integer(770, 1)},
        {"-w", integer(771, 0)},
        {"+w", integer(771, 1)},
        {"-wx", text(526, "-wx")},
        {"-l", integer(1, 0)},
        {"-kd", text(524, "d")},
        {"-kx", text(526, "-kx")},
        {"-numeric_overflow= FaIl ", text(517, "fail")},
        {"-numeric_overflow=ignore", text(517, "ignore")},
        {"-numeric_overflow=never", text(526, "-numeric_overflow=never")},
        {"-xf", text(517, "f")},
        {"-xq", text(526, "-xq")},
        {"-nBTREE", text(514, "btree")},
        {"-rHeap", text(515, "heap")},
        {"-string_truncation=Ignore", text(527, "ignore")},
        {"-string_truncation=warn", text(526, "-string_truncation=warn")},
        {"-ubob", text(516, "bob")},
        {"+x", text(526, "+x")},
        {" spaced", text(526, " spaced")},
        {"otherdb", text(526, "otherdb")},
    };
    ConnectArguments arguments;
    // Only the part between the "::" and the "/" is sent as the database, so 513 carries "sales".
    arguments.flags = {"west::sales/star"};
    std::vector<Parm> expected = {integer(257, 0), integer(259, 1), text(513, "sales")};
    for (const auto &c : cases) {
        arguments.flags.push_back(c.flag);
        expected.push_back(c.parameter);
    }
    // Goes out as parameter 259, which is 2 in the tests that leave the language alone.
    arguments.language = 1;
    // A -k flag was given, so the numeric-literal setting adds nothing.
    environment_.set("ZR_NUMERIC_LITERAL", "decimal");
    const Association parameters = association(association_message(arguments));
    ASSERT_GE(parameters.parms.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(parameters.parms[i], expected[i]) << i;
    // The first parameter of the datatype block follows the flags directly, so nothing was added
    // between them for the numeric literals.
    EXPECT_EQ(parameters.parms[expected.size()].code, 260);
    EXPECT_STREQ(target_, "sales");
}

TEST_F(SessionParameters, TheEnvironmentAndTheDatatypeBlockAddTheirSettingsInOrder)
{
    // 7200 seconds east of Greenwich become 274 with -120: 7200 / 60 = 120 minutes, negative
    // because the parameter counts westward.
    TM_ZONE_TYPE east{7200, 0, "EET"};
    TM_ZONE zone{};
    zone.types = 1;
    zone.type = &east;
    // The block only points to the zone and its type, both local here, so they must live through
    // all the connects below.
    adf_.adf_tzcb = &zone;
    adf_.adf_slang = 3;
    adf_.adf_dfmt = 5;
    adf_.adf_mfmt_prec = 0;
    adf_.adf_mfmt_locat = 1;
    // Four bytes, so that the closing NUL is copied with the sign.
    std::memcpy(adf_.adf_mfmt_sign, "EUR", 4);
    adf_.adf_decimal_given = 1;
    adf_.adf_decimal_char = ',';
    environment_.set("ZR_NUMERIC_LITERAL", "Float literals");
    environment_.set("ZR_DATE_CENTURY_BOUNDARY", "50");
    environment_.set("ZR_DBPROMPT", "yes");
    ConnectArguments arguments;
    arguments.flags = {"db"};

    // These eight come first at every level tested; "Float literals" is cut down to "f" under 524.
    std::vector<Parm> head = {integer(257, 0), integer(259, 2), text(513, "db"), text(524, "f"),
                              integer(270, 3), integer(273, 5), integer(271, 0), integer(272, 1)};
    std::vector<Parm> widths = datatype_defaults();
    // The sign and the decimal character belong in front of the two style texts, which stay last.
    // That makes 13 parameters out of 11.
    widths.insert(widths.end() - 2, {text(520, "EUR"), text(521, ",")});

    struct Level {
        int32_t level;
        std::vector<Parm> tail;
    };
    // The 8 of the head and the 13 of the datatype block go at each level, and the tail is what
    // differs: 21 parameters at level 3, 22 at 50, 24 at 61 and 25 at 62.
    const Level levels[] = {
        // Below 60: the zone's minutes west; no labels, no prompts.
        {50, {integer(274, -120)}},
        {3, {}},
        // From 60: the zone's name, the label type and prompting; the year
        // cutoff only above 61.
        {61, {text(275, kZoneName), integer(288, 1), integer(784, 1)}},
        {62, {text(275, kZoneName), integer(276, 50), integer(288, 1), integer(784, 1)}},
    };
    for (const Level &l : levels) {
        SCOPED_TRACE(l.level);
        std::vector<Parm> expected = head;
        expected.insert(expected.end(), widths.begin(), widths.end());
        expected.insert(expected.end(), l.tail.begin(), l.tail.end());
        testpeer::Answer answer;
        // The level in the peer's answer to the association request decides the tail, so the same
        // settings give four different messages.
        answer.level = l.level;
        const Association parameters = association(association_message(arguments, answer));
        EXPECT_EQ(parameters.parms, expected);
        EXPECT_EQ(parameters.count, static_cast<int32_t>(expected.size()));
    }

    // Without sending the time zone, and with security labels refused.
    environment_.set("ZR_CLIENT_SL", "Off");
    arguments.send_time_zone = false;
    std::vector<Parm> expected = head;
    expected.insert(expected.end(), widths.begin(), widths.end());
    // With the zone and the label type gone, the prompting parameter is all that is left of the
    // tail.
    expected.push_back(integer(784, 1));
    EXPECT_EQ(association(association_message(arguments)).parms, expected);
}

TEST_F(SessionParameters, AnEmptyTextGoesAsAVarcharOfLengthFourWithCountZero)
{
    adf_.adf_mfmt_sign[0] = '\0';
    ConnectArguments arguments;
    // A node without a database behind the "::" still sends parameter 513, with an empty text.
    arguments.flags = {"west::"};
    const Bytes sent = association_message(arguments);
    const Association parameters = association(sent);
    ASSERT_GE(parameters.parms.size(), 3u);
    EXPECT_EQ(parameters.parms[2], text(513, ""));
    // After the count and the version and language parameters.
    ASSERT_GE(sent.size(), 64u);
    // The count takes 4 bytes and the two integers 20 each, so the third parameter starts at 4 +
    // 40 = 44. An empty text takes 16 + 4 = 20 bytes and ends at 64.
    EXPECT_EQ(testpeer::to_hex(Bytes(sent.begin() + 44, sent.begin() + 64)),
              testpeer::to_hex(Golden().i4(513).i4(21).i4(0).i4(4).hex("00000000").bytes()));
    // Without this flag the loop would also pass when no parameter 520 was sent at all.
    bool sign_sent = false;
    for (const Parm &p : parameters.parms)
        if (p.code == 520) {
            sign_sent = true;
            EXPECT_EQ(p, text(520, ""));
        }
    EXPECT_TRUE(sign_sent);
}

TEST_F(SessionParameters, WithoutATimeZoneNameTheConnectFailsBeforeWritingAnything)
{
    for (const char *zone : {static_cast<const char *>(nullptr), ""}) {
        SCOPED_TRACE(zone == nullptr ? "unset" : "empty");
        // Cleared for each case, since the check below wants exactly one fault.
        recording::raised().clear();
        environment_.set("ZR_TIMEZONE_NAME", zone);
        start_peer({testpeer::Step::send(GCA_ACCEPT, {})});
        EXPECT_EQ(connect(), 1);
        EXPECT_EQ(conn_, nullptr);
        // Waits on the peer directly, as the failed connect left no session to finish.
        const testpeer::Record &record = peer_->wait();
        // The peer may have received other messages, such as the exchange that opens the
        // association; only the session parameters must not have gone out.
        for (const testpeer::Message &message : record.messages)
            EXPECT_NE(message.type, static_cast<uint32_t>(GCA_MD_ASSOC));
        peer_.reset();
        ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0037_NO_TIME_ZONE});
        EXPECT_EQ(recording::raised().back().operation, ZR_CB_LOCAL);
        EXPECT_EQ(recording::raised().back().code, ZR_GE_BAD_STATEMENT);
    }
}

}  // namespace
