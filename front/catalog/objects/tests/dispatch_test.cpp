// Message dispatch: class messages and their fall-back to Object's
// instance methods, a method's own class before its super classes, a send
// through the super class from a method a subclass inherits, sends whose
// receiver or selector cannot be found, and Self and _CurMeth around
// sends.
#include "catalog/objects/tests/object_fixture.h"

namespace {

using fe::objects::send;
using fe::objects::send_self;
using fe::objects::send_super;
using namespace test_classes;

const char *text_of(intptr_t word) { return reinterpret_cast<const char *>(word); }

TEST_F(ObjectTest, AClassMessageNoClassMethodAnswersFallsBackToObjectsInstanceMethods)
{
    EXPECT_STREQ(text_of(send(1601, _name)), ERget(OO_FORM_NAME));
    EXPECT_EQ(send(1601, _class), OO_CLASS_CLASS);
    EXPECT_EQ(send(1601, _isNil), 0);
    EXPECT_FALSE(shown("E_OO0020"));
}

TEST_F(ObjectTest, AMethodOfTheClassComesBeforeItsSuperClasses)
{
    OO_OBJECT *assembly = made(kAssembly, "gear");
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(send_self(assembly, "greet"), kGreeting);
    EXPECT_STREQ(text_of(send_self(assembly, _name)), kOverride);
    EXPECT_EQ(send_self(assembly, _class), kAssembly);
    // A text equal to the selector, at another address, finds it too.
    const std::string greet = "greet";
    EXPECT_EQ(send_self(assembly, greet.c_str()), kGreeting);
}

TEST_F(ObjectTest, ASendThroughTheSuperClassStartsAboveTheClassThatDefinesTheRunningMethod)
{
    OO_OBJECT *assembly = made(kAssembly, "gear");
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(assembly, nullptr);
    ASSERT_NE(part, nullptr);
    // "up", inherited from Part, sends "name" through Part's super class:
    // Object's "name", not Part's override, whatever the receiver's class.
    EXPECT_STREQ(text_of(send_self(assembly, "up")), "gear");
    EXPECT_STREQ(text_of(send_self(part, "up")), "bolt");
    // Outside any method the lookup starts above the receiver's class.
    EXPECT_STREQ(text_of(send_super(assembly, _name)), kOverride);
    EXPECT_STREQ(text_of(send_super(part, _name)), "bolt");
}

TEST_F(ObjectTest, AFailedLookupReportsTheClassTheObjectAndTheSelectorAndChangesNothing)
{
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(part, nullptr);
    OO_OBJECT *const self_before = Self;
    OO_OBJECT *const method_before = _CurMeth;
    errors_shown.clear();
    EXPECT_EQ(send_self(part, "spin"), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_OO0020"), std::string::npos) << errors_shown[0];
    EXPECT_NE(errors_shown[0].find("Part bolt"), std::string::npos) << errors_shown[0];
    EXPECT_NE(errors_shown[0].find("'spin'"), std::string::npos) << errors_shown[0];
    EXPECT_EQ(Self, self_before);
    EXPECT_EQ(_CurMeth, method_before);
    // A class message that no class answers, nor Object's instance methods.
    errors_shown.clear();
    EXPECT_EQ(send(kPart, "spin"), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("Class Part"), std::string::npos) << errors_shown[0];
}

TEST_F(ObjectTest, ASendToAReceiverThatCannotBeFoundReportsIt)
{
    EXPECT_EQ(OOsndSelf(nullptr, _name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(shown("E_OO003C"));
    EXPECT_TRUE(fake_embedrt::calls().empty());
}

// A method that notes Self and _CurMeth while it runs and sends on.
OO_OBJECT *seen_self = nullptr;
OO_OBJECT *seen_method = nullptr;
intptr_t note(OO_OBJECT *self, OO_WORDS)
{
    seen_self = Self;
    seen_method = _CurMeth;
    return self->id;
}

TEST_F(ObjectTest, SelfAndTheRunningMethodDescribeTheInnermostSendAndComeBack)
{
    OO_OBJECT *part = made(kPart, "bolt");
    ASSERT_NE(part, nullptr);
    OO_METHOD *greet = fe::objects::as_method(OOp(kGreet));
    ASSERT_NE(greet, nullptr);
    const OO_PROC was = greet->procedure;
    greet->procedure = note;
    OO_OBJECT *const self_before = Self;
    EXPECT_EQ(send_self(part, "greet"), part->id);
    greet->procedure = was;
    EXPECT_EQ(seen_self, part);
    EXPECT_EQ(seen_method, &greet->header);
    EXPECT_EQ(Self, self_before);
}

TEST_F(ObjectTest, PerformSendsToTheClassItself)
{
    EXPECT_STREQ(text_of(send(1601, _perform, _name)), ERget(OO_FORM_NAME));
    EXPECT_EQ(send(1601, _perform, _mlook, zrOOnew, 1), 22);
}

TEST_F(ObjectTest, TheProcedureTableAnswersNoMethodInThisBuild)
{
    EXPECT_EQ(Mproc(0), nullptr);
    EXPECT_EQ(Mproc(22), nullptr);
    EXPECT_EQ(Msym(zrooCnew), nullptr);
    EXPECT_EQ(Msym(nullptr), nullptr);
    D();
    D0();
}

}  // namespace
