/*
 * Builds the design table's columns, with the feed columns last, so their presence leaves the
 * order before them unchanged.
 */
#include "study/design/design_columns.hpp"

#include "study/common/horn_columns.hpp"

namespace flaron {

std::vector<RunColumn<DesignRow>> designColumns(const LengthUnit& unit, bool withFeed) {
    std::vector<RunColumn<DesignRow>> columns;
    addColumns(columns, kDesignColumns<DesignRow>, unit);
    if (withFeed) {
        addFeedColumns(columns, unit);
    }
    return columns;
}

}  // namespace flaron
