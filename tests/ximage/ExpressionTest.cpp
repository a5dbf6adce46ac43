/*
 * Checks the expression evaluator against hand-computed values by two routes: one-shot evaluate,
 * and compile followed by eval, which must agree on every case. Further tests cover constant
 * folding, the range of rand, the nesting limit, malformed text, and the readPlain and readTime
 * readers with their unit suffixes.
 */
#include "ximage/Expression.h"

#include "support/CaptureStdout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// Variable table with t = 2 and x = 10 over the defaults from initExprVariables. Slots are indexed
// by letter minus 'a', so 't' lands in slot 19.
struct Vars {
    float v[kExprVariableCount];
    Vars() {
        initExprVariables(v);
        v['t' - 'a'] = 2;
        v['x' - 'a'] = 10;
    }
    // The two other context fields are null, so functions that need a picture, such as img_width,
    // see none and give 0.
    ExprContext context() const { return ExprContext{v, nullptr, nullptr}; }
};

TEST(Expressions, EvaluateAgainstHandComputedValues) {
    const Vars vars;
    struct Case {
        const char* text;
        float want;
    } const cases[] = {
        {"(10*-2+3)", -17},
        {"(2*3-4/2)", 4},
        {"(min(1,2)+angle(0,1))", 91},
        {"", 0},
        {"  7  ", 7},
        {"1-2-3", -4},         // left association
        {"8/4/2", 1},
        {"-5", -5},
        {"2*(3+4)", 14},
        {"t*x+1", 21},
        {"time", 2},           // any text starting with a letter names that letter's variable
        {"$pi", 3.1415927f},
        {"$r2d*$d2r", 1},
        {"$sqr2*$sqr2", 2},
        {"sqrt(16)+abs(-3)", 7},
        {"ipow(2,10)", 1024},
        {"ipow(5,0)", 1},
        {"pow(2,0.5)", 1.4142135f},
        {"max(min(4,9),3)", 4},
        {"len(3,4)", 5},
        {"mod(7,3)", 1},
        {"atan2(1,1)*4", 3.1415927f},
        {"pow(min(2,3),max(1,2))", 4},   // two-argument calls split at the outer comma
        {"sin(0)+cos(0)", 1},
        {"img_width(0)", 0},             // no picture in this context
        {"life(0)", 0},
        {"1/0", 0},                      // division by zero gives 0
        {"mod(5,0)", 0},
        {"x/(t-2)", 0},
    };
    for (const auto& c : cases) {
        // Checking both routes catches any difference between direct parsing and the compiled
        // tree. The 1e-4 tolerance absorbs float rounding in $pi and atan2.
        EXPECT_NEAR(Expression::evaluate(c.text, vars.context()), c.want, 1e-4f) << c.text;
        EXPECT_NEAR(Expression::compile(c.text)->eval(vars.context()), c.want, 1e-4f) << c.text;
    }
}

TEST(Expressions, ConstantsFoldAndVariablesStayLive) {
    // Literal arithmetic and $ constants are expected to fold. A variable or rand must stay live
    // and be worked out again on each eval.
    EXPECT_TRUE(Expression::compile("(2*3-4/2)")->isConstant());
    EXPECT_TRUE(Expression::compile("$pi*2")->isConstant());
    EXPECT_FALSE(Expression::compile("t*2")->isConstant());
    EXPECT_FALSE(Expression::compile("rand(0)")->isConstant());

    Vars vars;
    const auto e = Expression::compile("t*3");
    EXPECT_FLOAT_EQ(e->eval(vars.context()), 6);
    // The compiled tree reads t when eval runs, not when it is compiled, so the same expression
    // now gives 3 * 5 = 15.
    vars.v['t' - 'a'] = 5;
    EXPECT_FLOAT_EQ(e->eval(vars.context()), 15);
}

TEST(Expressions, RandStaysInItsRange) {
    const Vars vars;
    const auto e = Expression::compile("rand(0)");
    for (int i = 0; i < 200; ++i) {
        const float r = e->eval(vars.context());
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 1);
    }
}

TEST(Expressions, DeepNestingIsBoundedAndMalformedTextIsHarmless) {
    const Vars vars;
    qftest::CaptureStdout capture;
    // 5000 opening brackets exceed the nesting limit. Evaluation must return 0 and print the
    // warning instead of recursing without bound.
    std::string deep(5000, '(');
    deep += '1';
    deep.append(5000, ')');
    EXPECT_EQ(Expression::evaluate(deep, vars.context()), 0);
    EXPECT_NE(capture.text().find("zbyt zagniezdzone"), std::string::npos);

    std::string longSum = "1";
    // A long flat sum tests left-associative chaining rather than nesting, and only a finite
    // result is required.
    for (int i = 0; i < 5000; ++i) longSum += "+1";
    EXPECT_TRUE(std::isfinite(Expression::evaluate(longSum, vars.context())));

    // Missing operands count as 0, an unclosed text gives 0, and overflow stays infinite.
    const float inf = std::numeric_limits<float>::infinity();
    // pow(,) gives 1 because both missing operands read as 0, and 0 to the power 0 is 1. 1e999
    // already overflows a float to infinity.
    const std::pair<const char*, float> malformed[] = {
        {"(", 0},      {")", 0}, {"((", 0}, {"))((", 0},  {"sin(", 0},          {"pow(,)", 1}, {"min(1,2", 0},
        {"*", 0},      {"/", 0}, {"+-*/", 0}, {"$", 0},  {"1e999*1e999", inf}, {"ipow(2,1e30)", inf},
    };
    for (const auto& [text, want] : malformed) EXPECT_EQ(Expression::evaluate(text, vars.context()), want) << text;
}

TEST(Values, PlainAndTimeQualifiers) {
    const Vars vars;
    struct Case {
        const char* text;
        float want;
    } const plain[] = {
        {"50%", 0.5f}, {"12", 12}, {"-3.5", -3.5f}, {"10px", 10}, {"4px/s", 4}, {"4pr/s", 4},
        {"true", 1}, {"false", 0}, {"7zz", 7}, {"abc", 0}, {"(1+2)", 3}, {"(t*x)", 20},
    };
    // readPlain drops unit suffixes such as px and px/s, reads % as hundredths, true and false as
    // 1 and 0, and an unknown word as 0.
    for (const auto& c : plain) EXPECT_FLOAT_EQ(readPlain(c.text, vars.context()), c.want) << c.text;

    struct TimeCase {
        const char* text;
        int32_t want;
    } const times[] = {
        {"2s", 2000}, {"1.5m", 90000}, {"30k", 499}, {"5fps", 5}, {"250ms", 250}, {"250", 250},
        {"3k/s", 3}, {"", 0}, {"(t*1000)", 2000}, {"1e30s", INT32_MAX}, {"-1e30s", INT32_MIN},
    };
    // readTime returns milliseconds: s multiplies by 1000, m by 60000, and a bare number is
    // already in ms. 30k gives 499, and results clamp at the int32 limits.
    for (const auto& c : times) EXPECT_EQ(readTime(c.text, vars.context()), c.want) << c.text;
}

} // namespace
