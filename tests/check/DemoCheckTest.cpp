// The demo builder's output checks clean: a demo change that breaks a reference fails here at once.
#include <gtest/gtest.h>

#include <cstdio>

#include "DemoCopy.h"
#include "check/Checker.h"

namespace qfcheck {
namespace {

TEST(DemoCheck, HasNoProblems) {
    ASSERT_FALSE(BuiltDemo().empty()) << "the build wrote no demo";
    const QuenfoldCheck::CheckResult result = QuenfoldCheck::CheckGame(BuiltDemo());
    std::string problems;
    for (const QuenfoldCheck::Finding& finding : result.report.findings()) {
        std::printf("%s\n", finding.line().c_str());
        if (!finding.warning) problems += finding.line() + "\n";
    }
    std::printf("%s\n", result.report.summary().c_str());
    EXPECT_EQ(problems, "");
    EXPECT_EQ(result.outcome, QuenfoldCheck::Outcome::Clean);
    EXPECT_GT(result.report.filesChecked(), 100u);
}

} // namespace
} // namespace qfcheck
