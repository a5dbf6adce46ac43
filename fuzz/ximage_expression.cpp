/*
 * Compiles the bytes as an expression and evaluates it, then reads them as a plain value and as a
 * time, all against freshly initialised variables.
 */
#include "ximage/Expression.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    float variables[kExprVariableCount];
    initExprVariables(variables);
    const ExprContext context{variables, nullptr, nullptr};
    (void)Expression::compile(text)->eval(context);
    (void)readPlain(text, context);
    (void)readTime(text, context);
    return 0;
}
