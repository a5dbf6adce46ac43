/*
 * Splits a group path on each "/" that lies outside quotes and angle brackets.
 */
#include "gui/GroupPath.h"

std::vector<std::string> splitGroupPath(std::string_view path) {
    std::vector<std::string> groups;
    // An empty path yields no groups, but "a/" yields "a" and an empty last group;
    // "a/<link=\"../menu\">" yields two groups.
    if (path.empty()) return groups;
    std::string current;
    int brackets = 0;
    bool quoted = false;
    for (char c : path) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '<') ++brackets;
        else if (!quoted && c == '>' && brackets > 0) --brackets;
        if (c == '/' && brackets == 0 && !quoted) {
            groups.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    groups.push_back(std::move(current));
    return groups;
}
