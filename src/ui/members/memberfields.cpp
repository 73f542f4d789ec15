/*
 * Builds the labelled line edits for one member's fields, keeps each one bound to its table field
 * by name, and moves the focus along a fixed chain of fields with the keys. makeEdit records each
 * edit in edits_ under its field name, gives it that name as object name and filters its key
 * presses. edit() finds a widget through the map, and eventFilter finds the widget's chain link
 * through its object name. Typing goes through typed into the table, which is put into edit state
 * first. load pulls the values back out, and it also restores the fields when the table refuses a
 * value.
 */
#include "ui/members/memberfields.h"

#include "core/data/dataerror.h"
#include "core/data/dbftable.h"
#include "core/data/fieldnames.h"
#include "core/members/iban.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/errorbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Where Enter or Down, and Up, take the focus from a field; an empty next field stores the
// member, an empty previous one does nothing. The chain is not the order on the screen: the
// e-mail address sits above the date of birth there.
struct Link {
    QString next;
    QString previous;
};

// The map is built once, on the first call, and shared by every MemberFields after that.
const std::map<QString, Link>& chain() {
    using namespace field;
    static const std::map<QString, Link> links = [] {
        std::map<QString, Link> map = {
            {kNaam, {kStraat, {}}},
            {kVoornaam, {kStraat, {}}},
            {kStraat, {kPcode, kNaam}},
            {kPcode, {kPlaats, kStraat}},
            {kPlaats, {kGebDatum, kPcode}},
            {kGebDatum, {kEmail, kPlaats}},
            {kTelefoon1, {kEmail, kPlaats}},
            {kTelefoon2, {kEmail, kPlaats}},
            {kEmail, {kContributie, kGebDatum}},
            {kContributie, {kBankGiro, kEmail}},
            {kBankGiro, {kSoortLid, kContributie}},
            {kSoortLid, {km(1), kBankGiro}},
            {km(1), {km(2), kSoortLid}},
            {km(2), {km(3), km(1)}},
        };
        // The remarks from 3 to 10 get no next field, so Enter or Down in them asks to store the
        // member. They all step back to remark 2, so Up from remark 7 goes to remark 2, not to
        // remark 6.
        for (int i = 3; i <= 10; ++i) {
            map[km(i)] = {QString(), km(2)};
        }
        return map;
    }();
    return links;
}

} // namespace

MemberFields::MemberFields(DbfTable& members, QWidget* parent)
    : QWidget(parent)
    , members_(members) {
    using namespace field;
    // addRow and addNumbered cast layout() to this QGridLayout, so it must be set before any row
    // is added.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    addRow(0, QStringLiteral("Naam:"), {kNaam});
    addRow(1, QStringLiteral("Voornaam:"), {kVoornaam});
    addRow(2, QStringLiteral("Straat:"), {kStraat});
    addRow(3, QStringLiteral("Pcode+pl."), {kPcode, kPlaats});
    addRow(4, QStringLiteral("E-mail"), {kEmail});
    addRow(5, QStringLiteral("Geb.dat."), {kGebDatum});
    addRow(6, QStringLiteral("Contributie"), {kContributie});
    addRow(7, QStringLiteral("Bank-giro"), {kBankGiro});
    bankWarning_ = new QLabel(this);
    bankWarning_->setObjectName(QStringLiteral("BankGiroWaarschuwing"));
    bankWarning_->setWordWrap(true);
    bankWarning_->setStyleSheet(QStringLiteral("color: #b00000"));
    bankWarning_->hide();
    // Row 8 holds only the warning, in the field column under the bank account.
    grid->addWidget(bankWarning_, 8, 1);
    addRow(9, QStringLiteral("Soort lid"), {kSoortLid});
    for (int i = 1; i <= 3; ++i) {
        addRow(9 + i, QStringLiteral("Opmerk %1").arg(i), {km(i)});
    }
    // The two phone fields share one line, numbered "1:" and "2:".
    addNumbered(13, QStringLiteral("Telefoon"), {kTelefoon1, kTelefoon2});
    QStringList characteristics;
    // The remarks 4 to 10 are the seven characteristics: with two to a line they take four lines,
    // and the last line holds one field.
    for (int i = 4; i <= 10; ++i) {
        characteristics << km(i);
    }
    addNumbered(15, QStringLiteral("Kenmerken"), characteristics);
    grid->setColumnStretch(1, 1);
    // edit(kBankGiro) exists only once row 7 has been added. textChanged also fires on the setText
    // in load, so the warning follows each member that is loaded, not only typing.
    connect(edit(kBankGiro), &QLineEdit::textChanged, this, &MemberFields::checkBankAccount);
}

void MemberFields::addRow(int row, const QString& label, const QStringList& fields) {
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* caption = new QLabel(label, this);
    auto* line = new QHBoxLayout;
    for (const QString& field : fields) {
        CodePageLineEdit* fieldEdit = makeEdit(field);
        // The postcode gets no stretch, so the place takes the extra width of the "Pcode+pl."
        // line.
        line->addWidget(fieldEdit, field == field::kPcode ? 0 : 1);
    }
    // The caption's buddy is the first field of the row, for example the postcode on the
    // "Pcode+pl." line.
    caption->setBuddy(edit(fields.first()));
    grid->addWidget(caption, row, 0);
    grid->addLayout(line, row, 1);
}

// A heading with the fields numbered "1:", "2:", … beside each other, two to a line.
void MemberFields::addNumbered(int row, const QString& label, const QStringList& fields) {
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
    auto* numbered = new QGridLayout;
    for (int i = 0; i < fields.size(); ++i) {
        auto* number = new QLabel(QStringLiteral("%1:").arg(i + 1), this);
        CodePageLineEdit* fieldEdit = makeEdit(fields[i]);
        number->setBuddy(fieldEdit);
        numbered->addWidget(number, i / 2, (i % 2) * 2);
        numbered->addWidget(fieldEdit, i / 2, (i % 2) * 2 + 1);
    }
    grid->addLayout(numbered, row, 1);
}

CodePageLineEdit* MemberFields::makeEdit(const QString& field) {
    auto* fieldEdit = new CodePageLineEdit(this);
    fieldEdit->setObjectName(field);
    fieldEdit->installEventFilter(this);
    // textEdited fires only for the user's own changes, so the setText calls in load never write
    // back into the table.
    connect(fieldEdit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { typed(field, text); });
    edits_[field] = fieldEdit;
    return fieldEdit;
}

CodePageLineEdit* MemberFields::edit(const QString& field) const {
    const auto found = edits_.find(field);
    // Returns nullptr for a name that no edit was made for.
    return found == edits_.end() ? nullptr : found->second;
}

void MemberFields::load() {
    const bool active = members_.active();
    // There is a member when one is being inserted or when the table stands on a record (recNo
    // above 0).
    const bool hasMember =
        active && (members_.state() == DbfTable::State::Insert || members_.recNo() > 0);
    for (const auto& [field, fieldEdit] : edits_) {
        // The index is -1 when the table is closed or has no such field.
        const int fieldNo = active ? members_.fieldIndex(field) : -1;
        // 32767 is QLineEdit's own default, so without a table field the length is left unlimited.
        fieldEdit->setMaxLength(fieldNo < 0 ? 32767
                                            : members_.fields()[size_t(fieldNo)].def.length);
        fieldEdit->setText(hasMember && fieldNo >= 0 ? members_.asString(field) : QString());
        fieldEdit->setCursorPosition(0);
        // Without a member there is nothing to edit: a new one starts with "Record toevoegen".
        fieldEdit->setEnabled(hasMember);
    }
}

// An IBAN with wrong check digits gets a warning under the field; it can still be stored.
void MemberFields::checkBankAccount() {
    // An empty warning means there is nothing to report, and the label is hidden.
    const QString warning = iban::warning(edit(field::kBankGiro)->text());
    bankWarning_->setText(warning);
    bankWarning_->setVisible(!warning.isEmpty());
}

void MemberFields::typed(const QString& field, const QString& text) {
    try {
        // The first keystroke on a browsed record puts it into edit state; in edit or insert state
        // the value is set directly.
        if (members_.state() == DbfTable::State::Browse) {
            members_.edit();
        }
        members_.setString(field, text);
        emit edited();
    } catch (const DataError& error) {
        showError(this, error.message());
        load();
    }
}

bool MemberFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        // Only key presses are looked at; every other event goes on as usual.
        return QWidget::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    // Only Return, Enter, Down and Up are taken; other keys reach the line edit.
    if (!forward && key != Qt::Key_Up) {
        return QWidget::eventFilter(watched, event);
    }
    // The watched object's name is its field name, set in makeEdit. Returning true keeps the key
    // from the line edit.
    followChain(watched->objectName(), forward);
    return true;
}

void MemberFields::followChain(const QString& field, bool forward) {
    const auto link = chain().find(field);
    if (link == chain().end()) {
        // A field that is not in the chain ignores the keys.
        return;
    }
    const QString target = forward ? link->second.next : link->second.previous;
    if (!target.isEmpty()) {
        edit(target)->setFocus(Qt::TabFocusReason);
    } else if (forward) {
        emit storeRequested();
    }
}
