/*
 * Builds the "Mailing" screen over the member table: the filter panel narrows ledentabel, the grid
 * shows the members that pass and a label counts them. Each filter edit reloads the model and the
 * count. Showing the screen switches the filter on, and closing it clears the entries and switches
 * it off. The buttons only raise signals, so opening the letter, e-mail or sent-mail screens is up
 * to whoever listens.
 */
#include "ui/correspondence/stanbrief.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/statements/overviewfilters.h"
#include "ui/shell/main.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::vector<DbfTableModel::Column> memberColumns() {
    using namespace field;
    // Twelve fixed columns, followed by three remark columns and seven feature columns added by
    // number.
    std::vector<DbfTableModel::Column> columns = {
        {kNaam},     {kVoornaam}, {kEmail},     {kPcode},     {kPlaats},   {kStraat},
        {kGebDatum}, {kBankGiro}, {kTelefoon1}, {kTelefoon2}, {kSoortLid}, {kContributie}};
    for (int remark = 1; remark <= 3; ++remark) {
        // remark runs from 1 to 3, so km gets 1, 2 and 3 under the headings Opmerk1 to Opmerk3.
        columns.push_back({km(remark), QStringLiteral("Opmerk%1").arg(remark)});
    }
    for (int feature = 1; feature <= 7; ++feature) {
        // Features come after the remarks: feature 1 passes km(4) as Kenmerk1, and feature 7
        // passes km(10) as Kenmerk7.
        columns.push_back({km(feature + 3), QStringLiteral("Kenmerk%1").arg(feature)});
    }
    return columns;
}

} // namespace

// The state argument is not used.
TForm22::TForm22(TDataModule1& data, AppState& /*state*/, QWidget* parent)
    : FunctionScreen(QStringLiteral("Mailing"), parent)
    , data_(data)
    , filter_(new TDBFilterPanel(data.ledentabel, this))
    , grid_(new TableGrid(this))
    , model_(new DbfTableModel(data.ledentabel, memberColumns(), this))
    , count_(new QLabel(QStringLiteral("0"), this)) {
    setHelpTopic(QStringLiteral("4.3 MAILING"));
    resize(1000, 650);
    filter_->setObjectName(QStringLiteral("DBFilterPanel1"));
    filter_->setHeading(QStringLiteral("FILTER"));
    filter_->addFields(overviewfilters::mailing());
    connect(filter_, &TDBFilterPanel::OnEditChange, this, &TForm22::showCount);

    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setModel(model_);
    count_->setObjectName(QStringLiteral("TotaalGetoond"));

    auto* countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(QStringLiteral("Totaal getoonde namen:"), this));
    countLine->addWidget(count_);
    countLine->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addLayout(countLine);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildButtons());
}

QWidget* TForm22::buildButtons() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    // Each button is made on the panel and added to the row in call order. The row reads Verzonden
    // e-mail, Bewerken brief, Bewerken e-mail, then help and close.
    const auto button = [panel, row](const QString& caption, const QString& name) {
        auto* made = new QPushButton(caption, panel);
        made->setObjectName(name);
        row->addWidget(made);
        return made;
    };
    sentMail_ = button(QStringLiteral("Verzonden e-mail"), QStringLiteral("VerzondenEmail"));
    QPushButton* letter = button(QStringLiteral("Bewerken brief"), QStringLiteral("BewerkenBrief"));
    email_ = button(QStringLiteral("Bewerken e-mail"), QStringLiteral("BewerkenEmail"));
    // Only the letter button starts enabled; the other two get the not-yet-available tooltip.
    for (QPushButton* waiting : {sentMail_, email_}) {
        waiting->setEnabled(false);
        waiting->setToolTip(TForm1::kNotYetAvailable);
    }
    connect(letter, &QPushButton::clicked, this, &TForm22::letterRequested);
    connect(email_, &QPushButton::clicked, this, &TForm22::emailRequested);
    connect(sentMail_, &QPushButton::clicked, this, &TForm22::sentMailRequested);
    row->addStretch(1);
    row->addWidget(makeHelpButton(panel));
    row->addWidget(makeCloseButton(panel));
    return panel;
}

void TForm22::prepareForShow() {
    guarded([this] { filter_->setFilterActive(true); });
    showCount();
}

void TForm22::showCount() {
    model_->reload();
    // The count is the table's recordCount after the reload, so it reflects the filter just
    // applied.
    count_->setText(QString::number(data_.ledentabel.recordCount()));
}

void TForm22::cleanUpOnClose() {
    guarded([this] {
        filter_->clearEntries();
        filter_->setFilterActive(false);
    });
}
