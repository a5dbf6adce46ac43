/*
 * Compiles arithmetic text into a tree and evaluates it against an ExprContext. build splits the
 * text at the rightmost lowest-precedence operator outside brackets, so equal ranks associate to
 * the left. It then handles bracketed text, named function calls, variables, $ constants and plain
 * numbers, folding operand pairs that are both constants at once. evalNode walks the tree and
 * reads variables, the mouse, the screen and image sizes at call time. readPlain and readTime read
 * a number with a unit qualifier, or a bracketed expression.
 */
#include "ximage/Expression.h"

#include "engine/platform/Input.h"
#include "engine/platform/Rand.h"
#include "engine/render/Render.h"
#include "ximage/Numbers.h"
#include "ximage/Verbose.h"
#include "ximage/XImage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

enum Kind : uint8_t { Constant, Variable, Func1, Func2, Add, Subtract, Multiply, Divide };

enum Function1 : uint8_t { Sin, Cos, Tan, Abs, Sqrt, XMouse, YMouse, ScrWidth, ScrHeight, ScrAspect, ImgWidth, ImgHeight, RandF, Life };
enum Function2 : uint8_t { IPow, Pow, Atan2, Mod, Min, Max, Len, Angle };

struct Named {
    const char* name;
    uint8_t id;
};
constexpr Named kFunctions1[] = {
    {"sin", Sin}, {"cos", Cos}, {"tan", Tan}, {"abs", Abs}, {"sqrt", Sqrt}, {"xmouse", XMouse},
    {"ymouse", YMouse}, {"scr_width", ScrWidth}, {"scr_height", ScrHeight}, {"scr_aspect", ScrAspect},
    {"img_width", ImgWidth}, {"img_height", ImgHeight}, {"rand", RandF}, {"life", Life},
};
constexpr Named kFunctions2[] = {
    {"ipow", IPow}, {"pow", Pow}, {"atan2", Atan2}, {"mod", Mod}, {"min", Min}, {"max", Max}, {"len", Len}, {"angle", Angle},
};
constexpr struct {
    const char* name;
    float value;
} kConstants[] = {
    {"$pi", 3.1415927f}, {"$e", 2.7182817f}, {"$sqr2", 1.4142135f}, {"$sqr3", 1.7320508f},
    {"$d2r", 0.017453292f}, {"$r2d", 57.295776f},
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

} // namespace

struct Expression::Node {
    Kind kind = Constant;
    uint8_t id = 0;  // variable index or function
    float value = 0;
    std::unique_ptr<Node> left, right;
};

namespace {

using NodePtr = std::unique_ptr<Expression::Node>;

NodePtr constant(float v) {
    auto n = std::make_unique<Expression::Node>();
    n->kind = Constant;
    n->value = v;
    return n;
}

float arithmetic(Kind kind, float a, float b) {
    switch (kind) {
    case Add: return a + b;
    case Subtract: return a - b;
    case Multiply: return a * b;
    // Division by zero yields 0 instead of infinity, both when folding and when evaluating.
    default: return b == 0 ? 0.0f : a / b;
    }
}

NodePtr build(std::string_view text, int depth, bool& tooDeep);

NodePtr binary(Kind kind, std::string_view left, std::string_view right, int depth, bool& tooDeep) {
    NodePtr l = build(left, depth + 1, tooDeep);
    NodePtr r = build(right, depth + 1, tooDeep);
    // Folding: in "2*3+x" the left side builds to the constant 6, so the tree is Add(6, x).
    if (l->kind == Constant && r->kind == Constant) return constant(arithmetic(kind, l->value, r->value));
    auto n = std::make_unique<Expression::Node>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
}

// Position of the operator that splits `s` (scanning from the right at depth 0), or npos.
std::size_t findAdditive(std::string_view s) {
    int depth = 0;
    // Scanning from the right splits at the last operator, so "a-b-c" becomes (a-b)-c.
    for (std::size_t k = s.size(); k-- > 0;) {
        const char c = s[k];
        if (c == ')') ++depth;
        else if (c == '(') --depth;
        else if (depth == 0 && (c == '+' || c == '-')) {
            // A sign right after '*' or '/' is unary, so "a*-2" is not split here and falls to
            // multiplication; a leading sign splits at 0, turning "-a" into 0 - a because empty
            // text builds to 0.
            if (k == 0 || (s[k - 1] != '*' && s[k - 1] != '/')) return k;
        }
    }
    return std::string_view::npos;
}

std::size_t findMultiplicative(std::string_view s) {
    int depth = 0;
    // As with addition, the rightmost split makes "a/b*c" mean (a/b)*c.
    for (std::size_t k = s.size(); k-- > 0;) {
        const char c = s[k];
        if (c == ')') ++depth;
        else if (c == '(') --depth;
        else if (depth == 0 && (c == '*' || c == '/')) return k;
    }
    return std::string_view::npos;
}

std::size_t findArgumentComma(std::string_view s) {
    int depth = 0;
    std::size_t any = std::string_view::npos;
    for (std::size_t k = s.size(); k-- > 0;) {
        const char c = s[k];
        if (c == ')') ++depth;
        else if (c == '(') --depth;
        else if (c == ',') {
            // The first depth-0 comma from the right separates the two arguments, so "a,min(b,c)"
            // splits after a; without one, the rightmost nested comma is used, and with no comma
            // npos leaves the second argument empty.
            if (depth == 0) return k;
            if (any == std::string_view::npos) any = k;
        }
    }
    return any;
}

NodePtr build(std::string_view text, int depth, bool& tooDeep) {
    // Nesting beyond kMaxDepth builds as the constant 0 and raises the flag that compile reports.
    if (depth > Expression::kMaxDepth) {
        tooDeep = true;
        return constant(0);
    }
    text = trim(text);
    if (text.empty()) return constant(0);

    if (std::size_t k = findAdditive(text); k != std::string_view::npos)
        return binary(text[k] == '+' ? Add : Subtract, text.substr(0, k), text.substr(k + 1), depth, tooDeep);
    if (std::size_t k = findMultiplicative(text); k != std::string_view::npos)
        return binary(text[k] == '*' ? Multiply : Divide, text.substr(0, k), text.substr(k + 1), depth, tooDeep);
    // This is reached only when no operator lies at depth 0, so "(a)*(b)" was already split and
    // this strips one enclosing pair.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return build(text.substr(1, text.size() - 2), depth + 1, tooDeep);

    // A call is recognised only when the text ends with ')' and the name is followed directly by
    // '('; the check on text[len] stops a name from matching as a prefix of longer text.
    if (text.back() == ')') {
        for (const auto& f : kFunctions1) {
            const std::size_t len = std::char_traits<char>::length(f.name);
            if (startsWith(text, f.name) && text.size() > len && text[len] == '(') {
                auto n = std::make_unique<Expression::Node>();
                n->kind = Func1;
                n->id = f.id;
                n->left = build(text.substr(len + 1, text.size() - len - 2), depth + 1, tooDeep);
                return n;
            }
        }
        for (const auto& f : kFunctions2) {
            const std::size_t len = std::char_traits<char>::length(f.name);
            if (startsWith(text, f.name) && text.size() > len && text[len] == '(') {
                const std::string_view args = text.substr(len + 1, text.size() - len - 2);
                const std::size_t comma = findArgumentComma(args);
                auto n = std::make_unique<Expression::Node>();
                n->kind = Func2;
                n->id = f.id;
                n->left = build(args.substr(0, comma), depth + 1, tooDeep);
                // A missing second argument builds from empty text and so evaluates as 0.
                n->right = build(comma == std::string_view::npos ? std::string_view{} : args.substr(comma + 1), depth + 1, tooDeep);
                return n;
            }
        }
    }
    // Any other text starting with a lowercase letter is a variable, and only its first letter
    // counts: "x" and "xy" both read slot 23.
    if (text.front() >= 'a' && text.front() <= 'z') {
        auto n = std::make_unique<Expression::Node>();
        n->kind = Variable;
        n->id = static_cast<uint8_t>(text.front() - 'a');
        return n;
    }
    // Constants match by prefix, so text beginning with "$pi" is pi whatever follows.
    for (const auto& c : kConstants)
        if (startsWith(text, c.name)) return constant(c.value);
    const std::string s(text);
    return constant(std::strtof(s.c_str(), nullptr));
}

float screenValue(Function1 which) {
    Kest3::IRender* render = Kest3::GetRender();
    if (!render) return 0;
    float w = 0, h = 0, unused = 0;
    render->GetLogicalSize(w, h, unused);
    if (which == ScrWidth) return w;
    if (which == ScrHeight) return h;
    return render->GetAspect();
}

float evalNode(const Expression::Node& n, const ExprContext& ctx) {
    switch (n.kind) {
    case Constant: return n.value;
    // A context without a variable array reads every variable as 0.
    case Variable: return ctx.variables ? ctx.variables[n.id] : 0.0f;
    case Add:
    case Subtract:
    case Multiply:
    case Divide: return arithmetic(n.kind, evalNode(*n.left, ctx), evalNode(*n.right, ctx));
    case Func1: {
        const float a = evalNode(*n.left, ctx);
        // The argument is evaluated even for the mouse, screen, image, rand and life functions,
        // which ignore it.
        switch (static_cast<Function1>(n.id)) {
        case Sin: return std::sin(a);
        case Cos: return std::cos(a);
        case Tan: return std::tan(a);
        case Abs: return std::fabs(a);
        case Sqrt: return std::sqrt(a);
        case XMouse: return Kest3::MouseX(0);
        case YMouse: return Kest3::MouseY(0);
        case ScrWidth:
        case ScrHeight:
        case ScrAspect: return screenValue(static_cast<Function1>(n.id));
        case ImgWidth: return ctx.image ? static_cast<float>(ctx.image->pictureWidth(ctx.state)) : 0.0f;
        case ImgHeight: return ctx.image ? static_cast<float>(ctx.image->pictureHeight(ctx.state)) : 0.0f;
        case RandF: return Kest3::Rand() / 32767.0f;
        case Life:
            if (!ctx.state || ctx.state->lifetime == 0) return 0;
            // The fraction of the lifetime used: age 500 of lifetime 2000 gives 0.25; without a
            // state, or with lifetime 0, the result is 0.
            return static_cast<float>(ctx.state->age) / static_cast<float>(ctx.state->lifetime);
        }
        return 0;
    }
    case Func2: {
        const float a = evalNode(*n.left, ctx);
        const float b = evalNode(*n.right, ctx);
        switch (static_cast<Function2>(n.id)) {
        case IPow: {
            // n converted to an integer; capped so that a huge exponent cannot spin.
            int64_t count = truncToInt(b);
            if (count < 1) return 1;
            if (count > 1024) count = 1024;
            float r = a;
            // Repeated multiplication: ipow(2, 3.9) truncates the exponent to 3 and gives 8; an
            // exponent below 1 gives 1.
            for (int64_t k = 1; k < count; ++k) r *= a;
            return r;
        }
        case Pow: return std::pow(a, b);
        case Atan2: return std::atan2(a, b);
        // fmod keeps the sign of a, so mod(-7, 3) is -1; a zero divisor gives 0.
        case Mod: return b == 0 ? 0.0f : std::fmod(a, b);
        case Min: return a < b ? a : b;
        case Max: return a > b ? a : b;
        case Len: return std::sqrt(a * a + b * b);
        // The arguments are swapped: angle(x, y) is the direction of the vector (x, y) in degrees,
        // e.g. angle(0, 1) is 90.
        case Angle: return std::atan2(b, a) * 57.295784f;
        }
        return 0;
    }
    }
    return 0;
}

} // namespace

Expression::Expression(std::unique_ptr<Node> root) : root_(std::move(root)) {}
Expression::~Expression() = default;

// A tree is returned even when too deep; the deep parts read as 0 and the message is printed once
// per compile.
std::shared_ptr<const Expression> Expression::compile(std::string_view text) {
    bool tooDeep = false;
    NodePtr root = build(text, 0, tooDeep);
    if (tooDeep) std::printf("error: wyrazenie zbyt zagniezdzone, glebsze czesci licza sie jako 0\n");
    return std::make_shared<const Expression>(std::move(root));
}

float Expression::evaluate(std::string_view text, const ExprContext& context) { return compile(text)->eval(context); }

float Expression::eval(const ExprContext& context) const { return evalNode(*root_, context); }

// True when the whole text folded to one value, e.g. "2*(3+4)"; a variable or any function call
// keeps a tree.
bool Expression::isConstant() const { return root_->kind == Constant; }

void initExprVariables(float (&variables)[kExprVariableCount]) {
    for (float& v : variables) v = 0;
    // Every slot starts at 0, then slots 26 to 31 take the six constants in table order.
    for (int k = 0; k < 6; ++k) variables[26 + k] = kConstants[k].value;
}

namespace {

// The leading number and the qualifier after it (digits, '-' and '.' skipped).
float splitNumber(std::string_view text, std::string_view& qualifier) {
    const std::string s(text);
    const float number = std::strtof(s.c_str(), nullptr);
    std::size_t k = 0;
    while (k < text.size() && ((text[k] >= '0' && text[k] <= '9') || text[k] == '-' || text[k] == '.')) ++k;
    qualifier = text.substr(k);
    return number;
}

} // namespace

float readPlain(std::string_view text, const ExprContext& context) {
    if (!text.empty() && text.front() == '(') return Expression::evaluate(text, context);
    std::string_view q;
    const float number = splitNumber(text, q);
    // Pixel and rate units keep the number as it is, and "50%" gives 0.5. "true" and "false" give
    // 1 and 0, since strtof reads no number from them. An unknown qualifier warns and keeps the
    // number.
    if (q.empty() || q == "px" || q == "px/s" || q == "pr/s") return number;
    if (q == "%") return number / 100;
    if (q == "true") return 1;
    if (q == "false") return 0;
    XI_VERBOSE("warning: nieznany kwalifikator \"%.*s\" przy \"%.*s\"\n", static_cast<int>(q.size()), q.data(),
               static_cast<int>(text.size()), text.data());
    return number;
}

int32_t readTime(std::string_view text, const ExprContext& context) {
    if (text.empty()) {
        XI_VERBOSE("warning: oczekiwano parametr!\n");
        return 0;
    }
    if (text.front() == '(') return truncToInt32(Expression::evaluate(text, context));
    std::string_view q;
    const float number = splitNumber(text, q);
    // Times are in milliseconds: plain, ms, fps and k/s values pass through, "1.5s" is 1500, "2m"
    // is 120000, and k multiplies by 16.666666; every result goes through truncToInt32.
    if (q.empty() || q == "ms" || q == "fps" || q == "k/s") return truncToInt32(number);
    if (q == "s") return truncToInt32(number * 1000.0f);
    if (q == "m") return truncToInt32(number * 60000.0f);
    if (q == "k") return truncToInt32(number * 16.666666f);
    XI_VERBOSE("warning: nieznany kwalifikator \"%.*s\" przy \"%.*s\"\n", static_cast<int>(q.size()), q.data(),
               static_cast<int>(text.size()), text.data());
    return truncToInt32(number);
}
