#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace RUV {

class SceneObject;

// The names the player still has to find. One entry per name: a grouped name gathers every object of
// its group and shows how many are left; an entry whose objects are all found fades out of the list.
class ToFindList {
public:
    enum EntryState : int { Listed = 0, Leaving = 2 };
    static constexpr int64_t kLeaveMs = 250;

    struct Entry {
        std::string name;
        std::u16string text;
        bool grouped = false;
        std::vector<const SceneObject*> objects;  // still to find
        int state = Listed;
        int64_t stateMs = 0;
    };

    // False (and nothing counted) when an ungrouped object's name is already listed.
    bool add(const SceneObject* object, const std::string& name, bool grouped, std::u16string text);
    // False when the object is not listed.
    bool remove(const SceneObject* object, int64_t now);
    // Lists of three or more entries are mixed by 150 swaps of two random positions.
    void shuffle();
    // Forgets the entries that have finished leaving.
    void prune(int64_t now);
    void clear();

    int total() const { return total_; }
    int remaining() const { return remaining_; }
    void resetCounter() { total_ = remaining_; }

    const std::vector<Entry>& entries() const { return entries_; }
    // Index of the first entry not leaving from `from` on, cyclically; -1 when there is none.
    int nextListed(int from) const;

private:
    std::vector<Entry> entries_;
    int total_ = 0;
    int remaining_ = 0;
};

} // namespace RUV
