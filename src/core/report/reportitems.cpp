#include "core/report/reportitems.h"

#include <type_traits>

namespace report {

Item translated(const Item& item, QPointF offset) {
    return std::visit(
        [offset](auto moved) -> Item {
            // Every item but a rule stands in a rectangle.
            if constexpr (std::is_same_v<decltype(moved), LineItem>) {
                moved.line.translate(offset);
            } else {
                moved.rect.translate(offset);
            }
            return moved;
        },
        item);
}

} // namespace report
