/*
 * Builds the statement of one account. A list of accounts with their balances sits on the left,
 * and the statement is built into the hulpT table on the right under a filter. The "Opbouwen
 * vanuit Journaal" button calls buildAccountStatement, and the statement grid is then reloaded
 * from hulpT. Only a successful build changes the account name and balance shown above it. The
 * print takes its heading from those two display fields, so the paper carries what the screen
 * shows.
 */
#include "ui/overviews/rekoverzicht.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/report/wincolor.h"
#include "core/settings/appstate.h"
#include "ui/accounts/invoeromschr.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/tablegrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Four columns; buildStatementPanel sets the widths of columns 0, 1 and 3, and the description
// column stretches.
std::vector<DbfTableModel::Column> statementColumns() {
    using Kind = DbfTableModel::Kind;
    return {{field::kJrNr, QStringLiteral("Bkst"), Kind::WholeNumber},
            {field::kDatum, QStringLiteral("Datum"), Kind::Date},
            {field::kOmschrijving, QStringLiteral("Omschrijving")},
            {field::kBedrag, QStringLiteral("Bedrag"), Kind::Amount}};
}

QLineEdit* displayField(const QString& objectName, QWidget* parent) {
    auto* display = new QLineEdit(parent);
    display->setObjectName(objectName);
    display->setReadOnly(true);
    // These display fields are read-only and never take focus, so Tab skips them.
    display->setFocusPolicy(Qt::NoFocus);
    return display;
}

} // namespace

TForm32::TForm32(TDataModule1& data, AppState& state, QWidget* parent)
    : OverviewScreen(QStringLiteral("Overzicht mutaties per rekening"), data.hulpT,
                     overviewfilters::statement(), statementColumns(),
                     {QStringLiteral("Overzicht mutaties rekeningen"),
                      QStringLiteral("rekeningmutaties.pdf"),
                      [this] {
                          // The heading is read when the print is made, so it matches the
                          // statement on screen at that time.
                          return report_.pages(shownHeading());
                      }},
                     state, parent)
    , data_(data)
    , state_(state)
    , report_(data, state) {
    setHelpTopic(help::topic::accountStatement);
    setObjectName(QStringLiteral("Form32"));
    resize(1000, 683);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(buildAccountPanel(), 2);
    layout->addWidget(buildStatementPanel(), 3);
}

QWidget* TForm32::buildAccountPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* instruction = new QLabel(
        QStringLiteral("Klik op de gewenste rekening, daarna op opbouwen vanuit journaal"), panel);
    instruction->setWordWrap(true);
    column->addWidget(instruction);

    // The account list has its own model on the accounts table, beside the statement model the
    // base class keeps on hulpT.
    accounts_ = new DbfTableModel(
        data_.rekeningtabel,
        {{field::kNaam, field::kNaam}, {field::kSaldo, field::kSaldo, DbfTableModel::Kind::Amount}},
        this);
    // The colour of each account row is chosen by its account number.
    accounts_->setRowColour([](const RecordView& account) {
        return accountRowColour(account.asInteger(field::kNummer));
    });
    accountGrid_ = new TableGrid(panel);
    accountGrid_->setObjectName(QStringLiteral("DBGrid2"));
    accountGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The chosen account: red on yellow, bold while the list has the focus.
    accountGrid_->setSelectedRowStyle([](bool gridHasFocus) {
        return RowStyle{winColor(255), winColor(65535), gridHasFocus};
    });
    accountGrid_->verticalHeader()->hide();
    // The link keeps the accounts table's current record and the grid's selected row together.
    accountLink_ = new TableCursorLink(accountGrid_, accounts_);
    accountGrid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    accountGrid_->setColumnWidth(1, 110);
    column->addWidget(accountGrid_, 1);

    build_ = new QPushButton(QStringLiteral("Opbouwen vanuit Journaal"), panel);
    build_->setObjectName(QStringLiteral("SRColorButton1"));
    build_->setMinimumHeight(30);
    connect(build_, &QPushButton::clicked, this, &TForm32::buildStatementOfAccount);
    column->addWidget(build_);
    return panel;
}

QWidget* TForm32::buildStatementPanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* account = new QHBoxLayout;
    account->addWidget(new QLabel(QStringLiteral("Rekening :"), panel));
    // The heading of a default StatementHeading is what shows before any statement is built.
    const StatementHeading nothingBuilt;
    name_ = displayField(QStringLiteral("Edit1"), panel);
    name_->setText(nothingBuilt.name);
    balance_ = displayField(QStringLiteral("Edit2"), panel);
    balance_->setText(nothingBuilt.balance);
    balance_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance_->setMaximumWidth(130);
    account->addWidget(name_, 1);
    account->addWidget(balance_);
    column->addLayout(account);

    column->addWidget(filterPanel());
    // The grid is made by the base class with the screen as parent, and it is moved into the
    // right-hand panel here.
    grid()->setParent(panel);
    grid()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid()->setColumnWidth(0, 60);
    grid()->setColumnWidth(1, 90);
    grid()->setColumnWidth(3, 110);
    column->addWidget(grid(), 1);

    QPushButton* print = makePrintButton(panel);
    // This is the base class's print button with another caption; its click still stores pending
    // changes and opens the preview.
    print->setText(QStringLiteral("Overzicht"));
    print->setObjectName(QStringLiteral("SRColorButton2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(panel, QStringLiteral("SRColorButton26")));
    buttons->addWidget(makeCloseButton(panel, QStringLiteral("SRColorButton25")));
    column->addLayout(buttons);
    return panel;
}

void TForm32::prepareForShow() {
    // The base class does its part first, then the account list gets the number format and is
    // reloaded.
    OverviewScreen::prepareForShow();
    accounts_->setNumberFormat(state_.numberFormat);
    accounts_->reload();
    // The base class gave the focus to the statement grid; setting it here last leaves the focus
    // on the account list.
    accountGrid_->setFocus();
}

// The heading changes only with a statement that was built: after a failure the previous
// statement and its heading stay together.
void TForm32::buildStatementOfAccount() {
    StatementHeading heading;
    const bool built =
        guarded([&] { heading = buildAccountStatement(data_, state_.numberFormat); });
    if (built) {
        name_->setText(heading.name);
        balance_->setText(heading.balance);
    }
    // The statement grid is refreshed whether or not the build succeeded.
    showRows();
}

StatementHeading TForm32::shownHeading() const {
    return {name_->text(), balance_->text()};
}
