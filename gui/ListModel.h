#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/Super_Control.h"

// One entry of a list collection.
struct ListItem {
    std::string name;
    std::u16string description;
    int32_t selected = 0;
    int pictureIndex = -1;  // into the list's item pictures; -1: none
};

// A named set of items; remembers where it was scrolled to when another collection became active.
struct ListCollection {
    std::string name;
    int startColumn = 0, startRow = 0;
    std::vector<ListItem> items;
};

struct ListCell {
    int column = -1, row = -1;
    bool operator==(const ListCell&) const = default;
};

// The collections, selection and scroll position of a list, without pictures or pointer handling.
// One of `dx` (configured columns) and `dy` (configured rows) is -1: that direction grows with the
// item count.
class ListModel {
public:
    // Item index of an absolute cell; -1 when the cell maps to no index (both or neither of dx, dy
    // are -1, or a coordinate is negative). The index may be past the last item.
    int itemIndex(ListCell cell) const;
    // The cell of item j (the inverse of itemIndex).
    ListCell cellOf(int j) const;
    void recomputeTotals();

    ListCollection* active();
    const ListCollection* active() const;
    // The first collection of that name, or none.
    ListCollection* findFirst(const std::string& name);
    // The active collection when its name matches, else the last one with that name, or none.
    ListCollection* findForQuery(const std::string& name);
    int itemCount() const;

    // The active collection's selected flags from the selection; stores its scroll position.
    void markSelected();
    // Makes the first collection of that name active (the active one stays when none has it), shows
    // it where it was left and restores its selection from the flags.
    void activate(const std::string& name);
    // Appends an item (moved to `position` unless it is -1) to the first collection of that name;
    // false when there is none.
    bool addItem(const std::string& collection, ListItem item, int position);
    // Removes the items of that name (every item for an empty name); returns their picture indices.
    std::vector<int> removeItems(const std::string& collection, const std::string& name);
    void selectItem(const std::string& collection, const std::string& name);
    void scrollTo(const std::string& collection, int column, int row, bool glide, int pitchX);
    bool isScrolling() const;
    void setValue(float value);

    ListSelection selectedItems(const std::string& collection);
    std::string selectedItem(const std::string& collection);

    bool isSelected(ListCell cell) const;
    // Puts a cell first in the selection (replacing the first, or appended to an empty one).
    void selectFirst(ListCell cell);

    int visibleColumns = 0, visibleRows = 0;
    int dx = 0, dy = 0;                 // configured columns and rows
    int totalColumns = 0, totalRows = 0;
    int firstColumn = 0, firstRow = 0;
    int targetColumn = 0, targetRow = 0;
    float offsetX = 0, offsetY = 0;
    int flingX = 0, flingY = 0;
    bool dragging = false;
    int maxSelected = 1;
    bool autoselect = false;

    std::vector<ListCollection> collections;
    int activeIndex = 0;
    std::vector<ListCell> selection;
};

// The smallest speed whose decay by 1 per update covers `pitch` pixels per cell from one cell to the
// other; negative when moving back.
int glideSpeed(int from, int to, int pitch);
