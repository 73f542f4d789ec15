/*
 * Creates the date, description and amount editors of a booking row and places them under their
 * headings in a grid the caller supplies. It returns the pointers for the screen to keep. A second
 * helper makes the "Doorboeken" button, which starts disabled.
 */
#include "ui/entry/entryfields.h"

#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The journal keeps 40 characters of a description.
constexpr int kDescriptionLength = 40;
} // namespace

EntryFields EntryFields::addTo(QGridLayout& grid, QWidget* parent) {
    grid.addWidget(new QLabel(QStringLiteral("Datum"), parent), 0, 0);
    grid.addWidget(new QLabel(QStringLiteral("Omschrijving"), parent), 0, 1);
    grid.addWidget(new QLabel(QStringLiteral("Bedrag"), parent), 0, 2);
    EntryFields fields;
    // The date is set to today when the row is built, not each time the screen is shown.
    fields.date = new QDateEdit(QDate::currentDate(), parent);
    fields.date->setObjectName(QStringLiteral("Datum"));
    fields.date->setCalendarPopup(true);
    fields.date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    fields.description = new CodePageLineEdit(parent);
    fields.description->setObjectName(QStringLiteral("Omschrijving"));
    // The length limit keeps every description within the 40 characters the journal stores.
    fields.description->setMaxLength(kDescriptionLength);
    fields.description->setMinimumWidth(240);
    fields.amount = new AmountEdit(parent);
    fields.amount->setObjectName(QStringLiteral("Bedrag"));
    grid.addWidget(fields.date, 1, 0);
    grid.addWidget(fields.description, 1, 1);
    grid.addWidget(fields.amount, 1, 2);
    return fields;
}

QPushButton* EntryFields::makeBookButton(QWidget* parent) {
    auto* book = new QPushButton(QStringLiteral("Doorboeken"), parent);
    book->setObjectName(QStringLiteral("Doorboeken"));
    // The button starts disabled; the screen's control update enables it once its rule holds.
    book->setEnabled(false);
    // Outside a dialog a push button answers only Space unless it is an auto-default button.
    book->setAutoDefault(true);
    return book;
}
