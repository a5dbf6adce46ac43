#pragma once
#include <memory>
#include <string>
#include <string_view>

class XImage;
struct XImageState;

// What an expression reads while it is evaluated: the 32 variables (a..z and six constants), and the
// picture and state for img_width, img_height and life. Any of them may be missing (read as 0).
struct ExprContext {
    const float* variables = nullptr;
    const XImage* image = nullptr;
    const XImageState* state = nullptr;
};

constexpr int kExprVariableCount = 32;
// The variables' starting values: a..z zero, then $pi, $e, $sqr2, $sqr3, $d2r, $r2d.
void initExprVariables(float (&variables)[kExprVariableCount]);

// The artists' arithmetic: + - * / with left association, parentheses, numbers, variables and the
// functions sin cos tan abs sqrt xmouse ymouse scr_width scr_height scr_aspect img_width img_height
// rand life (one argument) and ipow pow atan2 mod min max len angle (two). All in single precision.
// Division by zero gives 0. Nesting deeper than kMaxDepth becomes 0 with one console line.
class Expression {
public:
    static constexpr int kMaxDepth = 200;

    static std::shared_ptr<const Expression> compile(std::string_view text);
    // Compiles and evaluates once.
    static float evaluate(std::string_view text, const ExprContext& context);

    float eval(const ExprContext& context) const;
    bool isConstant() const;

    struct Node;
    ~Expression();
    explicit Expression(std::unique_ptr<Node> root);

private:
    std::unique_ptr<Node> root_;
};

// Plain values: "(...)" is an expression evaluated now; otherwise a number with an optional
// qualifier: "%" (÷100), "px", "px/s", "pr/s", "true" (1), "false" (0).
float readPlain(std::string_view text, const ExprContext& context);
// Time values in whole milliseconds: qualifiers "ms", "fps", "k/s" (as is), "s", "m", "k" (frames at 60/s).
int32_t readTime(std::string_view text, const ExprContext& context);
