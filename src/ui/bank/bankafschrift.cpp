/*
 * Screen for booking bank statements. Chosen CAMT files are read and merged, bank::plan turns
 * their entries into proposals held in plan_, and ProposalModel shows a copy of those proposals
 * that the user edits. The panel below the grid shows the chosen line's account and description
 * and writes changes back through the model; booked lines cannot be edited. book passes the
 * model's proposals and the plan's balances to bank::bookAccepted, then shows the count booked and
 * the balance checks. Leaving with ticked unbooked lines, whether by reading other files or
 * closing, needs the user's confirmation.
 */
#include "ui/bank/bankafschrift.h"

#include "core/bank/camtreader.h"
#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "core/settings/appstate.h"
#include "ui/bank/proposalmodel.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/tablegrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each line is shown as its own label above the grid.
const QStringList kInstructions = {
    QStringLiteral("1. Kies een of meer bankafschriften (CAMT.053, .xml) met \"Afschrift kiezen\""),
    QStringLiteral("2. Controleer de voorstellen; kies bij een regel zo nodig een andere rekening "
                   "of omschrijving"),
    QStringLiteral("3. Klik op \"Boeken\": de aangevinkte regels worden geboekt")};

constexpr int kDescriptionLength = 40;

} // namespace

BankStatementScreen::BankStatementScreen(TDataModule1& data, AppState& state, QWidget* parent)
    : FunctionScreen(QStringLiteral("Bankafschrift inlezen"), parent)
    , data_(data)
    , state_(state)
    , model_(new ProposalModel(data.rekeningtabel, this))
    , grid_(new TableGrid(this))
    , summary_(new QLabel(this))
    , account_(new QComboBox(this))
    , description_(new QLineEdit(this))
    , book_(new QPushButton(QStringLiteral("Boeken"), this))
    , result_(new QLabel(this)) {
    setObjectName(QStringLiteral("BankStatementScreen"));
    setHelpTopic(help::topic::bankStatement);
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : kInstructions) {
        layout->addWidget(new QLabel(line, this));
    }
    auto* choose = new QPushButton(QStringLiteral("Afschrift kiezen"), this);
    choose->setObjectName(QStringLiteral("AfschriftKiezen"));
    connect(choose, &QPushButton::clicked, this, &BankStatementScreen::chooseFiles);
    auto* top = new QHBoxLayout;
    top->addWidget(choose);
    summary_->setObjectName(QStringLiteral("Samenvatting"));
    top->addWidget(summary_, 1);
    layout->addLayout(top);

    grid_->setObjectName(QStringLiteral("Voorstellen"));
    // The columns are as wide as their text; a bold chosen row would not fit them.
    grid_->setSelectedRowStyle([](bool gridHasFocus) {
        RowStyle style = selectedRowStyle(gridHasFocus);
        style.bold = false;
        return style;
    });
    grid_->setModel(model_);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BankStatementScreen::showCurrentLine);
    // A model reset also refills the panel, so it never shows a line from the previous proposals.
    connect(model_, &QAbstractItemModel::modelReset, this, &BankStatementScreen::showCurrentLine);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildEditPanel());

    book_->setObjectName(QStringLiteral("Boeken"));
    connect(book_, &QPushButton::clicked, this, &BankStatementScreen::book);
    result_->setObjectName(QStringLiteral("Resultaat"));
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(book_);
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    layout->addLayout(buttons);
}

QWidget* BankStatementScreen::buildEditPanel() {
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    account_->setObjectName(QStringLiteral("Rekening"));
    // activated fires only on the user's choice, so filling the combo in showCurrentLine does not
    // write to the proposal.
    connect(account_, &QComboBox::activated, this, &BankStatementScreen::applyAccount);
    description_->setObjectName(QStringLiteral("Omschrijving"));
    description_->setMaxLength(kDescriptionLength);
    // editingFinished comes on Return or when the field loses focus.
    connect(description_, &QLineEdit::editingFinished, this,
            &BankStatementScreen::applyDescription);
    form->addRow(QStringLiteral("Rekening van de gekozen regel:"), account_);
    form->addRow(QStringLiteral("Omschrijving van de gekozen regel:"), description_);
    return panel;
}

void BankStatementScreen::chooseFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Bankafschrift kiezen"), lastFolder_,
        QStringLiteral("Bankafschriften (*.xml *.XML);;Alle bestanden (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (files.isEmpty()) {
        return;
    }
    // The folder is remembered even when the user then declines to replace the lines.
    lastFolder_ = QFileInfo(files.first()).absolutePath();
    if (hasUnbookedAcceptedLines() &&
        !askConfirmation(this, QStringLiteral("De aangevinkte regels zijn nog niet geboekt. "
                                              "Toch een ander afschrift inlezen?"))) {
        return;
    }
    readStatements(files);
}

void BankStatementScreen::readStatements(const QStringList& files) {
    // All files are read before plan_ is replaced, so when one file fails the former proposals
    // stay shown. The statements of every file are planned together, against today's date.
    guarded([this, &files] {
        std::vector<bank::Statement> statements;
        for (const QString& file : files) {
            std::vector<bank::Statement> read = bank::readStatements(file);
            statements.insert(statements.end(), read.begin(), read.end());
        }
        plan_ = bank::plan(data_, statements, bank::loadBankIbans(state_.dataDirectory),
                           QDate::currentDate());
        model_->setProposals(plan_.proposals, state_.numberFormat);
        result_->clear();
        showSummary(files);
        if (model_->rowCount() > 0) {
            grid_->selectRow(0);
        }
    });
}

void BankStatementScreen::showSummary(const QStringList& files) {
    QStringList names;
    for (const QString& file : files) {
        names << QFileInfo(file).fileName();
    }
    // For example, two files with 5 new entries and 2 skipped give "a.xml, b.xml: 5 nieuwe regels,
    // 2 al eerder geboekt en overgeslagen."
    summary_->setText(QStringLiteral("%1: %2 nieuwe regels, %3 al eerder geboekt en overgeslagen.")
                          .arg(names.join(QStringLiteral(", ")))
                          .arg(model_->rowCount())
                          .arg(plan_.alreadyBooked));
}

int BankStatementScreen::currentRow() const {
    const QModelIndex current = grid_->currentIndex();
    // Returns -1 when the grid has no current row.
    return current.isValid() ? current.row() : -1;
}

// The edit panel shows the chosen line; a booked line can no longer be changed.
void BankStatementScreen::showCurrentLine() {
    // The fields are cleared and disabled first, so with no row or a booked line they stay empty
    // or locked.
    const int row = currentRow();
    account_->clear();
    description_->clear();
    const bool editable = row >= 0 && !model_->proposal(row).booked;
    account_->setEnabled(editable);
    description_->setEnabled(editable);
    if (row < 0) {
        return;
    }
    const bank::Proposal& proposal = model_->proposal(row);
    // The combo lists the prompt for no account, then the accounts the line's bank account allows,
    // then the proposal's own account if it is not among them, so findData below always finds the
    // current choice.
    account_->addItem(model_->accountText(0), 0);
    for (const int account : bank::choosableAccounts(proposal.bankAccount)) {
        account_->addItem(model_->accountText(account), account);
    }
    if (proposal.account != 0 && account_->findData(proposal.account) < 0) {
        account_->addItem(model_->accountText(proposal.account), proposal.account);
    }
    account_->setCurrentIndex(account_->findData(proposal.account));
    description_->setText(proposal.description);
}

void BankStatementScreen::applyAccount(int comboIndex) {
    const int row = currentRow();
    if (row < 0 || model_->proposal(row).booked) {
        return;
    }
    // A failing change repaints the panel from the unchanged proposal, putting the combo back.
    const int account = account_->itemData(comboIndex).toInt();
    if (account != model_->proposal(row).account &&
        !guarded([this, row, account] { model_->chooseAccount(row, account); })) {
        showCurrentLine();
    }
}

void BankStatementScreen::applyDescription() {
    const int row = currentRow();
    if (row < 0 || model_->proposal(row).booked) {
        return;
    }
    // The text is read back from the model, which limits it to what can be stored.
    model_->setDescription(row, description_->text());
    description_->setText(model_->proposal(row).description);
}

bool BankStatementScreen::hasUnbookedAcceptedLines() const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        const bank::Proposal& proposal = model_->proposal(row);
        // Only lines that are ticked, not booked and have an account count.
        if (proposal.accepted && !proposal.booked && proposal.account != 0) {
            return true;
        }
    }
    return false;
}

void BankStatementScreen::book() {
    // Stores a description still being typed, so the booking uses it.
    applyDescription();
    bank::BookingResult result;
    guarded([this, &result] {
        result = bank::bookAccepted(data_, model_->proposals(), plan_.balances);
    });
    // Data is marked changed only when at least one line was booked.
    if (result.booked > 0) {
        state_.financialDataChanged = true;
    }
    // Every row and the panel are refreshed, as booking can change the state of any line.
    model_->refreshAll();
    showCurrentLine();
    QStringList lines{QStringLiteral("%1 regels geboekt.").arg(result.booked)};
    for (const bank::BalanceCheck& check : result.balances) {
        lines << bank::balanceText(check, state_.numberFormat);
    }
    result_->setText(lines.join(u'\n'));
    // The error comes after the result text, so the count and balances are visible with it.
    if (!result.error.isEmpty()) {
        showError(this, result.error);
    }
}

void BankStatementScreen::updateControls() {
    // Boeken is enabled only when there is a line to book.
    book_->setEnabled(hasUnbookedAcceptedLines());
}

void BankStatementScreen::closeEvent(QCloseEvent* event) {
    if (hasUnbookedAcceptedLines() &&
        !askConfirmation(this, QStringLiteral("De aangevinkte regels zijn nog niet geboekt. "
                                              "Venster toch sluiten?"))) {
        event->ignore();
        return;
    }
    FunctionScreen::closeEvent(event);
}

void BankStatementScreen::cleanUpOnClose() {
    // Plan and proposals are dropped so the next opening starts empty.
    plan_ = {};
    model_->setProposals({}, state_.numberFormat);
    summary_->clear();
    result_->clear();
}
