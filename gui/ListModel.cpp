/*
 * Holds list items in named collections, one of which is active, and maps item indices to grid
 * cells, growing in whichever direction has -1 configured. The selection is a list of cells for
 * the active collection. markSelected mirrors it into each item's selected flag and stores the
 * scroll position in the collection, which lets activate restore both after a switch. Totals are
 * recomputed from the active collection's item count after activating, adding or removing.
 * Scrolling keeps a first and a target cell; glides set the target and a fling speed, and
 * isScrolling compares them.
 */
#include "gui/ListModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds up: 7 items at 3 per column give 3; a non-positive divisor gives 0.
int ceilDiv(int count, int per) { return per > 0 ? (count + per - 1) / per : 0; }

} // namespace

// Negative coordinates never map to an item.
int ListModel::itemIndex(ListCell cell) const {
    if (cell.column < 0 || cell.row < 0) return -1;
    // Columns grow with dy rows each, column-major: with dy 3, cell {2, 1} gives 2 * 3 + 1 = 7; a
    // row of 3 or more gives -1.
    if (dx == -1 && dy > 0) return cell.row < dy ? cell.column * dy + cell.row : -1;
    // Rows grow with dx columns each, row-major: with dx 4, cell {1, 2} gives 2 * 4 + 1 = 9.
    if (dy == -1 && dx > 0) return cell.column < dx ? cell.row * dx + cell.column : -1;
    // With both directions growing, the grid is a square of totalColumns per side, laid out
    // column-major, so the totals must be current.
    if (dx == -1 && dy == -1 && totalColumns > 0)
        return cell.row < totalColumns ? cell.column * totalColumns + cell.row : -1;
    return -1;
}

// Inverse of itemIndex under the same layout: with dy 3, item 7 gives column 2, row 1. A negative
// index or an unmapped layout gives {-1, -1}.
ListCell ListModel::cellOf(int j) const {
    if (j < 0) return {};
    if (dx == -1 && dy > 0) return {j / dy, j % dy};
    if (dy == -1 && dx > 0) return {j % dx, j / dx};
    if (dx == -1 && dy == -1 && totalColumns > 0) return {j / totalColumns, j % totalColumns};
    return {};
}

void ListModel::recomputeTotals() {
    const int count = itemCount();
    if (dx == -1 && dy == -1) {
        // Square grid: 10 items give ceil(sqrt(10)) = 4 columns and 4 rows.
        totalColumns = totalRows = int(std::ceil(std::sqrt(double(count))));
    } else if (dx == -1) {
        totalColumns = ceilDiv(count, dy);
        totalRows = dy;
    } else if (dy == -1) {
        totalRows = ceilDiv(count, dx);
        totalColumns = dx;
    }
}

ListCollection* ListModel::active() {
    // Null for an index outside the collections, e.g. -1 or an empty list.
    return activeIndex >= 0 && activeIndex < int(collections.size()) ? &collections[std::size_t(activeIndex)] : nullptr;
}

// Delegates to the non-const overload, which only reads.
const ListCollection* ListModel::active() const { return const_cast<ListModel*>(this)->active(); }

ListCollection* ListModel::findFirst(const std::string& name) {
    for (ListCollection& collection : collections)
        if (collection.name == name) return &collection;
    return nullptr;
}

ListCollection* ListModel::findForQuery(const std::string& name) {
    // The active collection is preferred, so a query reaches it even when an earlier or later
    // collection has the same name.
    if (ListCollection* current = active(); current && current->name == name) return current;
    for (auto it = collections.rbegin(); it != collections.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

int ListModel::itemCount() const {
    const ListCollection* current = active();
    return current ? int(current->items.size()) : 0;
}

void ListModel::markSelected() {
    ListCollection* current = active();
    if (!current) return;
    // Flags are cleared first, so items that left the selection lose their flag; cells that map
    // past the last item are ignored.
    for (ListItem& item : current->items) item.selected = 0;
    current->startColumn = firstColumn;
    current->startRow = firstRow;
    for (const ListCell& cell : selection) {
        const int index = itemIndex(cell);
        if (index >= 0 && index < int(current->items.size())) current->items[std::size_t(index)].selected = 1;
    }
}

void ListModel::activate(const std::string& name) {
    // Saves the outgoing collection's selection and scroll before switching. When no collection
    // has the name, the active one stays and its selection is rebuilt from the flags below.
    markSelected();
    selection.clear();
    for (std::size_t i = 0; i < collections.size(); ++i) {
        if (collections[i].name == name) {
            activeIndex = int(i);
            break;
        }
    }
    ListCollection* current = active();
    if (!current) return;
    firstColumn = targetColumn = current->startColumn;
    firstRow = targetRow = current->startRow;
    // Must precede the cellOf loop, which reads totalColumns for the square layout.
    recomputeTotals();
    for (std::size_t j = 0; j < current->items.size(); ++j)
        if (current->items[j].selected == 1) selection.push_back(cellOf(int(j)));
}

bool ListModel::addItem(const std::string& collection, ListItem item, int position) {
    ListCollection* target = findFirst(collection);
    if (!target) return false;
    target->items.push_back(std::move(item));
    // Appended, then rotated into place: items a, b, c with d at position 1 become a, d, b, c.
    // Positions past the end clamp to the last slot, leaving d appended.
    if (position != -1) {
        const auto last = target->items.end() - 1;
        const auto to = target->items.begin() + std::clamp(position, 0, int(target->items.size()) - 1);
        std::rotate(to, last, target->items.end());
    }
    recomputeTotals();
    return true;
}

std::vector<int> ListModel::removeItems(const std::string& collection, const std::string& name) {
    std::vector<int> freed;
    ListCollection* target = findFirst(collection);
    if (!target) return freed;
    // Walks backwards so erasing an item does not shift the indices still to be visited.
    for (std::size_t j = target->items.size(); j-- > 0;) {
        if (!name.empty() && target->items[j].name != name) continue;
        if (target->items[j].pictureIndex >= 0) freed.push_back(target->items[j].pictureIndex);
        target->items.erase(target->items.begin() + std::ptrdiff_t(j));
    }
    recomputeTotals();
    // Pulls the first column back when it lies past the total minus half the visible width: 10
    // columns with 4 visible allow at most 8, and never less than 0.
    const int lastColumn = std::max(totalColumns - visibleColumns / 2, 0);
    if (firstColumn > totalColumns - visibleColumns / 2) firstColumn = targetColumn = lastColumn;
    const int lastRow = std::max(totalRows - visibleRows / 2, 0);
    if (firstRow > totalRows - visibleRows / 2) firstRow = targetRow = lastRow;
    return freed;
}

void ListModel::selectItem(const std::string& collection, const std::string& name) {
    const ListCollection* current = active();
    // Only single-selection lists, and only when the named collection is the active one.
    if (maxSelected != 1 || !current || current->name != collection) return;
    selection.clear();
    for (std::size_t j = 0; j < current->items.size(); ++j) {
        if (current->items[j].name != name) continue;
        const ListCell cell = cellOf(int(j));
        // Every matching item replaces the first selected cell and recentres the view, so with
        // duplicate names the last match wins.
        selectFirst(cell);
        if (cell.column >= 0 && cell.column <= totalColumns)
            firstColumn = targetColumn = std::max(cell.column - visibleColumns / 2, 0);
        if (cell.row >= 0 && cell.row <= totalRows) firstRow = targetRow = std::max(cell.row - visibleRows / 2, 0);
    }
}

void ListModel::scrollTo(const std::string& collection, int column, int row, bool glide, int pitchX) {
    if (maxSelected != 1) return;
    const ListCollection* current = active();
    if (current && current->name == collection) {
        selection.clear();
        if (column >= 0) {
            if (glide) {
                // A column glide sets a fling speed and target; a row glide only sets the target,
                // leaving flingY unchanged.
                flingX = glideSpeed(firstColumn, column, pitchX);
                targetColumn = column;
                dragging = true;
            } else {
                // Centres the column, which may go negative; the non-glide block below clamps it
                // to 0.
                firstColumn = targetColumn = column - visibleColumns / 2;
                dragging = false;
            }
        }
        if (row >= 0) {
            if (glide) {
                targetRow = row;
                dragging = true;
            } else {
                firstRow = targetRow = row - visibleRows / 2;
            }
        }
        if (!glide) {
            if (firstColumn < 0) firstColumn = targetColumn = 0;
            if (firstRow < 0) firstRow = targetRow = 0;
            // A cell is selected only when both coordinates are given.
            if (column >= 0 && row >= 0) {
                selection.push_back({column, row});
                markSelected();
            }
        }
        return;
    }
    // For a collection that is not active, the flags and start position are written directly,
    // using this list's current layout for the index, so that activate restores them later.
    const int index = itemIndex({column, row});
    for (ListCollection& other : collections) {
        if (other.name != collection) continue;
        for (ListItem& item : other.items) item.selected = 0;
        if (index >= 0 && index < int(other.items.size())) other.items[std::size_t(index)].selected = 1;
        if (column >= 0 && row >= 0) {
            other.startColumn = column;
            other.startRow = row;
        }
    }
}

bool ListModel::isScrolling() const {
    // Still scrolling while a fling heads toward a side with cells left to show, or while the
    // first cell has not reached the target.
    return (flingX < 0 && firstColumn > 0) || (flingX > 0 && firstColumn + visibleColumns < totalColumns) ||
           (flingY < 0 && firstRow > 0) || (flingY > 0 && firstRow + visibleRows < totalRows) ||
           targetColumn != firstColumn || targetRow != firstRow;
}

void ListModel::setValue(float value) {
    // Not clamped to the items, but kept to numbers that cell arithmetic cannot overflow.
    static constexpr double kFarthestCell = 1 << 24;
    // Clamps before converting so a value like 1e30 gives 16777216 instead of an out-of-range
    // conversion to int.
    auto cell = [](double v) { return int(std::clamp(v, -kFarthestCell, kFarthestCell)); };
    // Positive values scroll columns; zero and negative values scroll rows by their magnitude; NaN
    // changes nothing. Example: -5 with 4 visible rows makes the first row 3.
    if (value > 0) {
        firstColumn = targetColumn = cell(double(value) - double(visibleColumns / 2));
    } else if (!std::isnan(value)) {
        firstRow = targetRow = cell(-double(value) - double(visibleRows / 2));
    }
}

ListSelection ListModel::selectedItems(const std::string& collection) {
    // markSelected first, so the active collection's flags match the current selection. An empty
    // name collects from every collection.
    markSelected();
    ListSelection out;
    auto collect = [&out](const ListCollection& from) {
        for (const ListItem& item : from.items)
            if (item.selected == 1) out.emplace_back(item.name, from.name);
    };
    if (collection.empty()) {
        for (const ListCollection& each : collections) collect(each);
    } else if (const ListCollection* found = findForQuery(collection)) {
        collect(*found);
    }
    return out;
}

std::string ListModel::selectedItem(const std::string& collection) {
    markSelected();
    // Nothing for multi-selection lists, or when autoselect is on and the list still has a drag
    // offset.
    if (maxSelected != 1 || (autoselect && (offsetX != 0 || offsetY != 0))) return {};
    const ListCollection* found = findForQuery(collection);
    if (!found) return {};
    for (const ListItem& item : found->items)
        if (item.selected == 1) return item.name;
    return {};
}

bool ListModel::isSelected(ListCell cell) const {
    return std::find(selection.begin(), selection.end(), cell) != selection.end();
}

void ListModel::selectFirst(ListCell cell) {
    if (selection.empty()) {
        selection.push_back(cell);
    } else {
        selection.front() = cell;
    }
}

int glideSpeed(int from, int to, int pitch) {
    const float distance = float(pitch) * float(std::abs(to - from));
    // Smallest s with s + (s - 1) + ... + 1 = s(s + 1)/2 covering the distance. Pitch 100 for one
    // cell: sqrt(801) is about 28.3, so (28.3 - 1) / 2 rounds up to 14, and 14 * 15 / 2 = 105 >=
    // 100, while 13 gives only 91. Equal cells give 0.
    const int speed = int(std::ceil((std::sqrt(8.0f * distance + 1.0f) - 1.0f) * 0.5f));
    return from < to ? speed : -speed;
}
