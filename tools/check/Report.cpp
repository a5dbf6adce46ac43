/*
 * Collects findings from all checks, drops exact repeats, and renders them as one line each, as a
 * summary with per-kind counts, or as a JSON document. Problems and warnings share one list and
 * are told apart by a flag, so the warning total is derived from the problem count. Checked files
 * are tallied separately by name.
 */
#include "check/Report.h"

#include <cstdio>

namespace QuenfoldCheck {
namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Counts findings of one severity by kind, and std::map keeps the kinds sorted. Two art findings
// and one media finding give " (art 2, media 1)"; no findings give an empty string with no
// parentheses.
std::string countsByKind(const std::vector<Finding>& findings, bool warnings) {
    std::map<std::string, int> byKind;
    for (const Finding& f : findings)
        if (f.warning == warnings) ++byKind[f.kind];
    std::string out;
    for (const auto& [kind, count] : byKind) out += (out.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    return out.empty() ? out : " (" + out + ")";
}

} // namespace

// Builds "file:where: reason", or "file:where: warning: reason" for a warning; an empty where
// drops its colon part.
std::string Finding::line() const {
    std::string out = file;
    if (!where.empty()) out += ":" + where;
    out += warning ? ": warning: " : ": ";
    return out + reason;
}

// The repeat test compares severity, file, where and reason but not kind, scanning every earlier
// finding. The same text filed under two kinds is therefore kept once, under the first kind.
void Report::add(bool warning, std::string kind, std::string file, std::string where, std::string reason) {
    // The same mistake reached along two paths (a folder used by two steps) is told once.
    for (const Finding& f : findings_)
        if (f.warning == warning && f.file == file && f.where == where && f.reason == reason) return;
    findings_.push_back({warning, std::move(kind), std::move(file), std::move(where), std::move(reason)});
}

void Report::problem(std::string kind, std::string file, std::string where, std::string reason) {
    add(false, std::move(kind), std::move(file), std::move(where), std::move(reason));
}

void Report::warn(std::string kind, std::string file, std::string where, std::string reason) {
    add(true, std::move(kind), std::move(file), std::move(where), std::move(reason));
}

// Counts uses per file name, so the same file checked twice is one key with count 2.
void Report::checked(const std::string& file) { ++checkedFiles_[file]; }

int Report::problemCount() const {
    int count = 0;
    for (const Finding& f : findings_) count += f.warning ? 0 : 1;
    return count;
}

// Every finding is either a problem or a warning, so the warnings are the rest.
int Report::warningCount() const { return static_cast<int>(findings_.size()) - problemCount(); }

std::string Report::summary() const {
    return "checked " + std::to_string(filesChecked()) + " files: " + std::to_string(problemCount()) + " problems" +
           countsByKind(findings_, false) + ", " + std::to_string(warningCount()) + " warnings" +
           countsByKind(findings_, true);
}

// Findings keep the order they were added. Each object gets severity "problem" or "warning", with
// all four text fields escaped through jsonString.
std::string Report::json() const {
    std::string out = "{\"files\":" + std::to_string(filesChecked()) + ",\"problems\":" +
                      std::to_string(problemCount()) + ",\"warnings\":" + std::to_string(warningCount()) +
                      ",\"findings\":[";
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        out += (i ? "," : "") + std::string("{\"severity\":") + (f.warning ? "\"warning\"" : "\"problem\"") +
               ",\"kind\":" + jsonString(f.kind) + ",\"file\":" + jsonString(f.file) +
               ",\"where\":" + jsonString(f.where) + ",\"reason\":" + jsonString(f.reason) + "}";
    }
    return out + "]}";
}

} // namespace QuenfoldCheck
