/*
 * Shows the log of sent e-mails in mailtjestabel. Each change in the filter panel reloads the grid
 * model, recounts the rows and shows the text of the current record. A TableCursorLink ties the
 * grid's current row to the table, so moving through the grid refreshes the text below it.
 * Deleting a record and re-indexing both end in a fresh showRows, and each may set the
 * financialDataChanged flag in AppState.
 */
#include "ui/correspondence/mailtjeszicht.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/ledger/declar.h"
#include "core/settings/appstate.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"
#include "ui/widgets/waitingpanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long the waiting panel stays up after re-indexing, so that it is seen.

const std::vector<FilterBox>& logFilter() {
    // Built once, as a static. Only the subject box passes a width (30) and a compare type. The
    // date box passes an empty string where the others pass a caption.
    static const std::vector<FilterBox> boxes = {
        {field::kDatum, QString()},
        {QStringLiteral("Mnaam"), QStringLiteral("Naam")},
        {QStringLiteral("Madres"), QStringLiteral("Adres")},
        {QStringLiteral("Monderwerp"), QStringLiteral("Onderwerp"), 30,
         RecordFilter::CompareType::ctInternal},
    };
    return boxes;
}

std::vector<DbfTableModel::Column> logColumns() {
    using Kind = DbfTableModel::Kind;
    // Only the date column is given a kind (Date); Tijd passes just its field name.
    return {{field::kDatum, QString(), Kind::Date},
            {QStringLiteral("Tijd")},
            {QStringLiteral("Mnaam"), QStringLiteral("Naam")},
            {QStringLiteral("Madres"), QStringLiteral("Adres")},
            {QStringLiteral("Monderwerp"), QStringLiteral("Onderwerp")}};
}

} // namespace

TForm29::TForm29(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Overzicht verzonden mailtjes"), parent)
    , data_(data)
    , state_(state)
    , filter_(new TDBFilterPanel(data.mailtjestabel, this))
    , grid_(new TableGrid(this))
    , model_(new DbfTableModel(data.mailtjestabel, logColumns(), this))
    , count_(new QLabel(this))
    , text_(new QPlainTextEdit(this))
    , delete_(new QToolButton(this))
    , askFirst_(new QCheckBox(QStringLiteral("bevest. vragen"), this))
    , waiting_(new WaitingPanel(this)) {
    setHelpTopic(help::topic::sentMail);
    filter_->setObjectName(QStringLiteral("DBFilterPanel1"));
    filter_->addFields(logFilter());
    // Every edit in the filter panel reloads the rows, so the count and the text follow the filter
    // at once.
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &TForm29::showRows);

    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* link = new TableCursorLink(grid_, model_);
    // The link reports each change of current record, and showMail then reads the message of the
    // row the table stands on.
    connect(link, &TableCursorLink::currentRecordChanged, this, &TForm29::showMail);

    count_->setObjectName(QStringLiteral("Aantal"));
    text_->setObjectName(QStringLiteral("DBRichEdit1"));
    text_->setReadOnly(true);

    auto* counter = new QHBoxLayout;
    counter->addWidget(new QLabel(QStringLiteral("Totaal getoonde e-mails:"), this));
    counter->addWidget(count_);
    counter->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addLayout(counter);
    layout->addWidget(grid_, 2);
    layout->addWidget(text_, 1);
    layout->addWidget(buildButtons());
}

DbfTable& TForm29::log() const {
    return data_.mailtjestabel;
}

QWidget* TForm29::buildButtons() {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    delete_->setObjectName(QStringLiteral("Verwijderen"));
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    delete_->setToolTip(QStringLiteral("Record verwijderen"));
    connect(delete_, &QToolButton::clicked, this, &TForm29::deleteMail);
    askFirst_->setChecked(true);
    auto* reindexButton = new QPushButton(QStringLiteral("Herindexeren"), row);
    reindexButton->setObjectName(QStringLiteral("Herindexeren"));
    connect(reindexButton, &QPushButton::clicked, this, &TForm29::reindex);
    buttons->addWidget(delete_);
    buttons->addWidget(askFirst_);
    buttons->addWidget(reindexButton);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(row));
    buttons->addWidget(makeCloseButton(row));
    return row;
}

void TForm29::prepareForShow() {
    // The filter is switched on only when it is off, so showing the screen again leaves an active
    // filter as it is.
    if (!filter_->filterActive()) {
        guarded([this] { filter_->setFilterActive(true); });
    }
    showRows();
}

void TForm29::showRows() {
    model_->reload(); // the link then reports the current row
    // A table that is not active counts as 0 and is not asked for a record count.
    count_->setText(QString::number(log().active() ? log().recordCount() : 0));
    showMail();
}

void TForm29::showMail() {
    // Text appears only when the table is open, stands on a record and is not empty; otherwise the
    // box is cleared, for example when the filter leaves no rows.
    const bool shown = log().active() && !log().eof() && log().recordCount() > 0;
    text_->setPlainText(shown ? log().asString(QStringLiteral("Mmail")) : QString());
}

void TForm29::deleteMail() {
    // Nothing is deleted from a closed or empty table, and nothing is asked.
    if (!log().active() || log().recordCount() == 0) {
        return;
    }
    if (askFirst_->isChecked() && !askConfirmation(this, QStringLiteral("Record verwijderen??"))) {
        return;
    }
    // The flag is set only when guarded returns true for the delete. The rows are refreshed either
    // way, so the count and the text match the table.
    if (guarded([this] { deleteDurably(log()); })) {
        state_.financialDataChanged = true;
    }
    showRows();
}

void TForm29::reindex() {
    if (!askConfirmation(this, QStringLiteral("Indexen bijwerken?"))) {
        return;
    }
    waiting_->showCentred();
    // The flag is set before packing, so it stays set even when the pack does not go through.
    state_.financialDataChanged = true;
    guarded([this] { declar::packExclusively(log()); });
    showRows();
    waiting_->hideSoon();
}
