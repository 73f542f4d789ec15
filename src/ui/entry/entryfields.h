#pragma once

class AmountEdit;
class CodePageLineEdit;
class QDateEdit;
class QGridLayout;
class QPushButton;
class QWidget;

// The date, description and amount fields of a booking under their headings "Datum",
// "Omschrijving" and "Bedrag". The date starts at today; the description holds what the
// journal can store.
struct EntryFields {
    QDateEdit* date = nullptr;
    CodePageLineEdit* description = nullptr;
    AmountEdit* amount = nullptr;

    // Puts the headings in the grid's first row and the fields in its second.
    static EntryFields addTo(QGridLayout& grid, QWidget* parent);

    // "Doorboeken", disabled until the screen's enable rule allows it; Space or Return books
    // when it has the focus.
    static QPushButton* makeBookButton(QWidget* parent);
};
