/*
 * Keeps the names still to find as entries of unfound objects, with counts of total and remaining
 * objects. add places an object in a matching listed entry or opens a new one. remove takes it
 * out, and an emptied entry is marked Leaving with the time given. It stays in entries() until
 * prune forgets it after kLeaveMs, and nextListed skips it meanwhile.
 */
#include "game/scene/ToFindList.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Rand.h"

namespace RUV {

bool ToFindList::add(const SceneObject* object, const std::string& name, bool grouped, std::u16string text) {
    for (Entry& entry : entries_) {
        // A Leaving entry is never joined: a name met again after its entry emptied opens a fresh
        // entry beside the one fading out.
        if (entry.name != name || entry.state == Leaving)
            continue;
        if (!grouped)
            return false;
        if (std::find(entry.objects.begin(), entry.objects.end(), object) != entry.objects.end())
            return false;
        entry.objects.push_back(object);
        ++total_;
        ++remaining_;
        return true;
    }
    entries_.push_back(Entry{name, std::move(text), grouped, {object}, Listed, 0});
    ++total_;
    ++remaining_;
    return true;
}

bool ToFindList::remove(const SceneObject* object, int64_t now) {
    for (Entry& entry : entries_) {
        auto it = std::find(entry.objects.begin(), entry.objects.end(), object);
        if (it == entry.objects.end())
            continue;
        entry.objects.erase(it);
        // total_ is left as it was, so total() minus remaining() counts the objects found since
        // the last resetCounter.
        --remaining_;
        if (entry.objects.empty()) {
            entry.state = Leaving;
            entry.stateMs = now;
        }
        return true;
    }
    return false;
}

void ToFindList::shuffle() {
    const int n = int(entries_.size());
    if (n < 3)
        return;
    for (int i = 0; i < 150; ++i)
        std::swap(entries_[Kest3::Rand() % n], entries_[Kest3::Rand() % n]);
}

void ToFindList::prune(int64_t now) {
    std::erase_if(entries_, [now](const Entry& e) { return e.state == Leaving && now - e.stateMs > kLeaveMs; });
}

void ToFindList::clear() {
    entries_.clear();
    total_ = remaining_ = 0;
}

int ToFindList::nextListed(int from) const {
    const int n = int(entries_.size());
    for (int k = 0; k < n; ++k) {
        // Adding n before the last modulo keeps a negative start in range: from = -1, n = 4 gives
        // (-1 + 4 + 0) % 4 = 3.
        const int i = ((from % n) + n + k) % n;
        if (entries_[i].state != Leaving)
            return i;
    }
    return -1;
}

} // namespace RUV
