#include "core/statements/overviewfilters.h"

#include "core/data/fieldnames.h"

namespace overviewfilters {

using enum RecordFilter::CompareType;

const std::vector<FilterBox>& journal() {
    static const std::vector<FilterBox> boxes = {
        {field::kJrNr, QStringLiteral("Boekstuk")},
        {field::kDatum, QString()},
        {field::kOmschrijving, QString(), 30, ctInternal},
        {field::kVanrekening, QString(), 15, ctInternal},
        {field::kNaarrekening, QString(), 15, ctInternal},
    };
    return boxes;
}

const std::vector<FilterBox>& openItems() {
    static const std::vector<FilterBox> boxes = {
        {field::kDatum, QString()},
        {field::kOmschrijving, QString(), 30, ctInternal},
        {field::kBedrag, QString()},
    };
    return boxes;
}

const std::vector<FilterBox>& statement() {
    static const std::vector<FilterBox> boxes = {
        {field::kOmschrijving, QString(), 33, ctInternal},
    };
    return boxes;
}

std::optional<RecordFilter::Condition> condition(const std::vector<FilterBox>& boxes,
                                                 const QString& fieldIsText) {
    const qsizetype equals = fieldIsText.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return std::nullopt;
    }
    const QString name = fieldIsText.left(equals).trimmed();
    for (const FilterBox& box : boxes) {
        if (name.compare(box.fieldName, Qt::CaseInsensitive) == 0 ||
            name.compare(box.shownLabel(), Qt::CaseInsensitive) == 0) {
            return RecordFilter::Condition{box.fieldName, fieldIsText.mid(equals + 1), box.compare};
        }
    }
    return std::nullopt;
}

} // namespace overviewfilters
