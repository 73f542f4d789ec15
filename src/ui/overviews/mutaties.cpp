/*
 * Shows the journal in a filtered grid with the names of both accounts, a record count, and a
 * field in which the description of the current booking can be corrected. The field is bound to
 * one stored record, descriptionRecord_, and to the text loaded from it. storePending writes to
 * the journal only when the text differs, then reloads the model and runs rowsChanged. rowsChanged
 * refreshes the count and, through currentRowChanged, loads the description of whatever row the
 * journal stands on then. storing_ stops the nested storePending that this reload path calls.
 */
#include "ui/overviews/mutaties.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/ledger/declar.h"
#include "core/report/wincolor.h"
#include "core/settings/appstate.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The description field's maximum length, which is also the base of its minimum width.
constexpr int kDescriptionLength = 40;

std::vector<DbfTableModel::Column> journalColumns(const DbfTable& accounts) {
    using Column = DbfTableModel::Column;
    using Kind = DbfTableModel::Kind;
    // Makes one name lookup for each account number field. It captures the accounts table by
    // reference, so that table must live as long as the model.
    const auto accountName = [&accounts](const QString& numberField) {
        return [&accounts, numberField](const RecordView& row) {
            return accounts.lookup(row.asFloat(numberField), field::kNaam);
        };
    };
    // These are eight columns; sizeColumns sets the widths by position, so its list must keep this
    // order.
    return {{field::kJrNr, QStringLiteral("Boekst"), Kind::WholeNumber},
            {field::kDatum, QStringLiteral("Datum"), Kind::Date},
            {field::kOmschrijving, QStringLiteral("Omschrijving")},
            {field::kVanrekening, QStringLiteral("Rek,"), Kind::WholeNumber},
            Column::computed(QStringLiteral("van"), accountName(field::kVanrekening)),
            {field::kNaarrekening, QStringLiteral("Rek."), Kind::WholeNumber},
            Column::computed(QStringLiteral("naar"), accountName(field::kNaarrekening)),
            {field::kBedrag, QStringLiteral("Bedrag"), Kind::Amount}};
}

void sizeColumns(TableGrid* grid) {
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const auto fit = [&metrics](const QString& sample) {
        // The width of the sample in bold text, plus 16 pixels of room.
        return metrics.horizontalAdvance(sample) + 16;
    };
    // One sample for each column, in column order: each width fits its sample in a bold version of
    // the grid font.
    const std::vector<int> widths = {fit(QStringLiteral("000000")),
                                     fit(QStringLiteral("00-00-0000")),
                                     fit(QStringLiteral("Vrijwilligersvergoeding november")),
                                     fit(QStringLiteral("0000")),
                                     fit(QStringLiteral("Kruisposten bank")),
                                     fit(QStringLiteral("0000")),
                                     fit(QStringLiteral("Kruisposten bank")),
                                     fit(QStringLiteral("-000,000.00"))};
    for (int column = 0; column < int(widths.size()); ++column) {
        grid->setColumnWidth(column, widths[size_t(column)]);
    }
    // The description column, column 2, takes the width that is left over.
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

} // namespace

TForm7::TForm7(TDataModule1& data, AppState& state, QWidget* parent)
    : OverviewScreen(QStringLiteral("Overzicht journaalmutaties"), data.journaaltabel,
                     overviewfilters::journal(), journalColumns(data.rekeningtabel),
                     {QStringLiteral("Journaal"), QStringLiteral("journaal.pdf"),
                      [this] {
                          // The producer runs only when a print is opened, and by then report_,
                          // which is built after the base class, exists.
                          return report_.pages();
                      }},
                     state, parent)
    , data_(data)
    , report_(data, state) {
    setHelpTopic(help::topic::journal);
    resize(1000, 683);
    sizeColumns(grid());
    // Any move of the current record first stores a changed description, then loads the new one.
    connect(cursorLink(), &TableCursorLink::currentRecordChanged, this, &TForm7::currentRowChanged);

    auto* countLine = new QHBoxLayout;
    countLine->addWidget(filterPanel());
    auto* countLabel = new QLabel(QStringLiteral("Records"), this);
    recordCount_ = new QLabel(QStringLiteral("0"), this);
    recordCount_->setObjectName(QStringLiteral("Records"));
    countLine->addWidget(countLabel, 0, Qt::AlignBottom);
    countLine->addWidget(recordCount_, 0, Qt::AlignBottom);
    countLine->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(countLine);
    layout->addWidget(grid(), 1);
    layout->addWidget(buildDescriptionPanel());
}

QWidget* TForm7::buildDescriptionPanel() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Omschrijving aanpassen"), panel);
    description_ = new CodePageLineEdit(panel);
    description_->setObjectName(QStringLiteral("OmschrijvingAanpassen"));
    description_->setMaxLength(kDescriptionLength);
    // The field is wide enough for 44 average characters: the 40 allowed plus room.
    description_->setMinimumWidth(description_->fontMetrics().averageCharWidth() *
                                  (kDescriptionLength + 4));
    QFont bold = description_->font();
    bold.setBold(true);
    description_->setFont(bold);
    QPalette red = description_->palette();
    red.setColor(QPalette::Text, winColor(255));
    description_->setPalette(red);
    label->setBuddy(description_);
    // editingFinished fires on Enter and when the field loses focus, so leaving the field stores
    // the correction.
    connect(description_, &QLineEdit::editingFinished, this, &TForm7::storePending);

    navigator_ = new RowNavigator(panel);
    connect(navigator_, &RowNavigator::moveRequested, this, &TForm7::move);

    row->addWidget(label);
    row->addWidget(description_);
    row->addSpacing(12);
    row->addWidget(navigator_);
    row->addStretch(1);
    row->addWidget(makePrintButton(panel));
    row->addWidget(makeHelpButton(panel));
    row->addWidget(makeCloseButton(panel));
    return panel;
}

void TForm7::rowsChanged() {
    recordCount_->setText(QString::number(table().recordCount()));
    currentRowChanged();
}

void TForm7::currentRowChanged() {
    storePending();
    loadDescription();
    // The navigator shows the journal's record number out of the record count.
    navigator_->showPosition(table().recNo(), table().recordCount());
}

void TForm7::move(RowNavigator::Move move) {
    storePending();
    // Any changed description is stored before the move, so the typed text is not overwritten by
    // the next row's description.
    guarded([this, move] { moveTable(table(), move); });
    // The grid is put on the row the table moved to before the description is loaded from it.
    cursorLink()->showTablePosition();
    currentRowChanged();
}

void TForm7::loadDescription() {
    DbfTable& journal = table();
    // No record when the journal is closed or when it stands on no stored row; the field is then
    // emptied and disabled.
    descriptionRecord_ = journal.active() ? journal.storedRecord() : std::nullopt;
    loadedDescription_ = descriptionRecord_ ? journal.asString(field::kOmschrijving) : QString();
    description_->setText(loadedDescription_);
    description_->setEnabled(descriptionRecord_.has_value());
}

void TForm7::storePending() {
    // Returns at once when a store is already running, when there is no record, or when the text
    // is unchanged. This also stops the nested call from rowsChanged below.
    if (storing_ || !descriptionRecord_ || description_->text() == loadedDescription_) {
        return;
    }
    // storing_ goes back to false on every return from here.
    const QScopedValueRollback busy(storing_, true);
    const uint32_t record = *descriptionRecord_;
    const QString text = description_->text();
    // On failure the old text comes back, so the next call sees no change and does not try the
    // same store again.
    if (!guarded([&] { declar::changeJournalDescription(data_, record, text); })) {
        description_->setText(loadedDescription_);
        return;
    }
    state().financialDataChanged = true;
    // The row may have left the filter with its new description.
    descriptionRecord_.reset();
    model()->reload();
    rowsChanged();
}
