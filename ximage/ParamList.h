#pragma once
#include <string>
#include <string_view>
#include <vector>

// The parameters written into a layer, group or story-line name: a base text, then keys with
// optional values, usually inside angle brackets, e.g. `door <take key=a,b say="hi there">`.
class ParamList {
public:
    void clear();
    // Appends the keys and values found in `text` (the base is not stored).
    void parse(std::string_view text);

    // Without a value (or with an empty one): some key equals `key`. With a value: some key equals
    // `key` and has `value` among its values.
    bool has(std::string_view key, std::string_view value = {}) const;
    // The value at `index` of the first key equal to `key` that has more than `index` values.
    std::string get(std::string_view key, std::size_t index = 0) const;
    // The values of the first key equal to `key` from `from` on, joined with ",".
    std::string join(std::string_view key, std::size_t from = 0) const;
    // The values of the first key equal to `key`, or none.
    const std::vector<std::string>* values(std::string_view key) const;

    std::size_t size() const { return keys_.size(); }
    const std::string& key(std::size_t i) const { return keys_[i]; }
    const std::vector<std::string>& valuesAt(std::size_t i) const { return values_[i]; }

private:
    std::vector<std::string> keys_;
    std::vector<std::vector<std::string>> values_;
};
