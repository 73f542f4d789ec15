/*
 * Moves a report item by an offset. std::visit hands the item's alternative to Translate, whose
 * overload for that type shifts its rect (or its line, for a LineItem) and returns the moved copy
 * as a new Item.
 */
#include "reportitems.h"

namespace report {

namespace {

struct Translate {
    QPointF offset;

    Item operator()(TextItem item) const {
        item.rect.translate(offset);
        return item;
    }
    Item operator()(LineItem item) const {
        item.line.translate(offset);
        return item;
    }
    Item operator()(BoxItem item) const {
        item.rect.translate(offset);
        return item;
    }
    Item operator()(PictureItem item) const {
        item.rect.translate(offset);
        return item;
    }
    Item operator()(ChartItem item) const {
        item.rect.translate(offset);
        return item;
    }
    Item operator()(RichTextItem item) const {
        item.rect.translate(offset);
        return item;
    }
};

} // namespace

Item translated(const Item& item, QPointF offset) {
    return std::visit(Translate{offset}, item);
}

} // namespace report
