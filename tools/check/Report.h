#pragma once
// What the content checker found: one entry per problem or warning, printed as one line each.
#include <map>
#include <string>
#include <vector>

namespace QuenfoldCheck {

struct Finding {
    bool warning = false;
    std::string kind;   // "story", "dialog", "art", "language", "layout", "media", "names"
    std::string file;   // relative to the checked folder
    std::string where;  // "3" (a line), "layer 12 `door <link=...>`", or empty
    std::string reason;

    // "Data/game.txt:3: RunTxt names no registered step" ("warning: " before the reason for warnings).
    std::string line() const;
};

class Report {
public:
    void problem(std::string kind, std::string file, std::string where, std::string reason);
    void warn(std::string kind, std::string file, std::string where, std::string reason);
    // Counts a file as checked (each path once).
    void checked(const std::string& file);

    const std::vector<Finding>& findings() const { return findings_; }
    int problemCount() const;
    int warningCount() const;
    std::size_t filesChecked() const { return checkedFiles_.size(); }

    // "checked 412 files: 2 problems (story 1, art 1), 3 warnings (names 3)"
    std::string summary() const;
    // One JSON object: {"files":N,"problems":N,"warnings":N,"findings":[...]}.
    std::string json() const;

private:
    void add(bool warning, std::string kind, std::string file, std::string where, std::string reason);

    std::vector<Finding> findings_;
    std::map<std::string, int> checkedFiles_;
};

} // namespace QuenfoldCheck
