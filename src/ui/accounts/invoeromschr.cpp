/*
 * Screen for changing account names and their always-show flag. AccountsModel reads each grid row
 * straight from the accounts table by record number without moving its cursor, and keeps its row
 * count from the last reload. TForm4 shows one account's name and flag in side-panel fields,
 * remembered by its number in fieldsAccount_. storePending writes those fields back before the
 * screen changes row, refreshes, prints or closes, and loadFields then moves the table cursor and
 * fills the fields for the new row. Resetting fieldsAccount_ to 0 stops a write of fields that no
 * longer match the table.
 */
#include "ui/accounts/invoeromschr.h"

#include "core/data/atomicwrite.h"
#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/data/fieldnames.h"
#include "core/help/helptopics.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/report/wincolor.h"
#include "core/settings/appstate.h"
#include "core/statements/printrekeningen.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/tablegrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Longest name the edit field accepts.
constexpr int kNameLength = 40;

// Each line becomes its own plain-text label, named Label1, Label2 and so on in this order.
const QStringList kExplanation = {
    QStringLiteral("Bij de rekeningen is aan te vinken of ze altijd"),
    QStringLiteral("op de uitdraaien moeten worden getoond"),
    QStringLiteral("ondanks dat het saldo NUL (0) is. "),
    QStringLiteral("In de tabel True = altijd tonen"),
    QStringLiteral("                  False= niet tonen indien saldo = 0"),
    QString(),
    QStringLiteral("De rekeningnummers zoals 100, 110 zijn saldo rekeningen."),
    QStringLiteral("Ze geven het totaal aan van de onderliggende rekeningen."),
};

} // namespace

// Tests run in order, so a total account in one of the ranges below still gets white. The ranges
// are 1 to 199, 400 to 499 and 701 to 799; any other number gives an invalid colour, which cell
// turns into no background.
QColor accountRowColour(int number) {
    if (chart::isTotalAccount(number)) {
        return QColor(Qt::white);
    }
    if (number == chart::kReceivables) {
        return winColor(10354589);
    }
    if (number == chart::kPayables) {
        return winColor(14277119);
    }
    if (number > 0 && number < 200) {
        return winColor(15794174);
    }
    if (number > 700 && number < 800) {
        return winColor(15269864);
    }
    if (number > 399 && number < 500) {
        return winColor(16053503);
    }
    return QColor();
}

// --- the grid model --------------------------------------------------------------------------

AccountsModel::AccountsModel(DbfTable& accounts, QObject* parent)
    : QAbstractTableModel(parent)
    , accounts_(accounts) {
}

// The row count is taken once here, and is 0 when the table is not open; later changes to the
// table show only after the next reload.
void AccountsModel::reload(const NumberFormat& format) {
    beginResetModel();
    format_ = format;
    rows_ = accounts_.active() ? accounts_.recordCount() : 0;
    endResetModel();
}

void AccountsModel::rowChanged(int row) {
    // Covers every column of the one row, so its colour and texts are read again.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int AccountsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int AccountsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AccountsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const QStringList headers = {field::kNummer, field::kNaam, field::kSaldo,
                                        field::kAltijdtonen};
    // value() gives an empty string for a section outside the four headings.
    return headers.value(section);
}

QVariant AccountsModel::data(const QModelIndex& index, int role) const {
    // The record count is checked again because the table may have fewer records than rows_ from
    // the last reload.
    if (!index.isValid() || !accounts_.active() || index.row() >= accounts_.recordCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // Number and balance are right-aligned; name and flag are left-aligned.
        const bool number = index.column() == Nummer || index.column() == Saldo;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole) {
        return {};
    }
    return cell(index.row(), index.column(), role);
}

// Model row r reads record r + 1, as the table's record numbers start at 1. The background comes
// from the account number for every column; the other roles yield texts, with the flag shown as
// True or False.
QVariant AccountsModel::cell(int row, int column, int role) const {
    // Read beside the cursor: painting never moves the row the screen is editing.
    const RecordView account = accounts_.rowView(row + 1);
    if (role == Qt::BackgroundRole) {
        const QColor colour = accountRowColour(account.asInteger(field::kNummer));
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    switch (column) {
    case Nummer:
        return QString::number(account.asInteger(field::kNummer));
    case Naam:
        return account.asString(field::kNaam);
    case Saldo:
        return format_.amount(account.asFloat(field::kSaldo));
    default:
        return account.asBoolean(field::kAltijdtonen) ? QStringLiteral("True")
                                                      : QStringLiteral("False");
    }
}

// --- the screen ------------------------------------------------------------------------------

TForm4::TForm4(TDataModule1& data, AppState& state, TQuickReport02& accountList, QWidget* parent)
    : FunctionScreen(QStringLiteral("Wijzigen rekeningomschrijvingen"), parent)
    , data_(data)
    , state_(state)
    , accountListPreview_(QStringLiteral("Rekeningoverzicht"), QStringLiteral("rekeningen.pdf"),
                          [&accountList] { return accountList.pages(); }) {
    setHelpTopic(help::topic::accounts);
    setObjectName(QStringLiteral("Form4"));
    resize(900, 695);
    setMinimumSize(900, 600);

    model_ = new AccountsModel(data_.rekeningtabel, this);
    grid_ = new TableGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    // The selected row: red on yellow, bold while the grid has the focus.
    grid_->setSelectedRowStyle([](bool gridHasFocus) {
        return RowStyle{winColor(255), winColor(65535), gridHasFocus};
    });
    // The grid never edits; names and flags change only through the side-panel fields.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setColumnWidth(AccountsModel::Nummer, 64);
    grid_->setColumnWidth(AccountsModel::Saldo, 100);
    grid_->setColumnWidth(AccountsModel::Altijdtonen, 80);
    grid_->horizontalHeader()->setSectionResizeMode(AccountsModel::Naam, QHeaderView::Stretch);
    // Each row change first stores the fields of the account being left, then loads the new one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });

    auto* left = new QVBoxLayout;
    left->addWidget(grid_, 1);
    left->addWidget(buildNavigator());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addLayout(left, 1);
    layout->addWidget(buildSidePanel());
}

QWidget* TForm4::buildNavigator() {
    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* row = new QHBoxLayout(navigator);
    row->setContentsMargins(0, 0, 0, 0);
    struct Button {
        const char* name;
        QString text;
        QString tip;
        std::function<void()> action;
    };
    const std::vector<Button> buttons = {
        {"First", QStringLiteral("|<"), QStringLiteral("Eerste rekening"),
         [this] {
             move(Move::First);
         }},
        {"Prior", QStringLiteral("<"), QStringLiteral("Vorige rekening"),
         [this] {
             move(Move::Prior);
         }},
        {"Next", QStringLiteral(">"), QStringLiteral("Volgende rekening"),
         [this] {
             move(Move::Next);
         }},
        {"Last", QStringLiteral(">|"), QStringLiteral("Laatste rekening"),
         [this] {
             move(Move::Last);
         }},
        {"Refresh", QStringLiteral("Vernieuwen"),
         QStringLiteral("Wijziging opslaan en opnieuw lezen"),
         [this] {
             refreshTable();
         }},
    };
    for (const Button& button : buttons) {
        auto* tool = new QToolButton(navigator);
        tool->setObjectName(QString::fromLatin1(button.name));
        tool->setText(button.text);
        tool->setToolTip(button.tip);
        tool->setMinimumWidth(44);
        // With this as context, the connection ends when the screen is destroyed.
        connect(tool, &QToolButton::clicked, this, button.action);
        row->addWidget(tool);
    }
    row->addStretch();
    return navigator;
}

QWidget* TForm4::buildSidePanel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    column->addWidget(new QLabel(QStringLiteral("Rekeningnaam"), panel));
    name_ = new CodePageLineEdit(panel);
    name_->setObjectName(QStringLiteral("DBEdit1"));
    name_->setMaxLength(kNameLength);
    column->addWidget(name_);
    alwaysShow_ = new QCheckBox(QStringLiteral("Altijd tonen"), panel);
    alwaysShow_->setObjectName(QStringLiteral("DBCheckBox1"));
    column->addWidget(alwaysShow_);
    column->addSpacing(24);

    for (qsizetype i = 0; i < kExplanation.size(); ++i) {
        auto* line = new QLabel(kExplanation[i], panel);
        line->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        line->setTextFormat(Qt::PlainText);
        column->addWidget(line);
    }
    column->addStretch();

    auto* print = new QPushButton(QStringLiteral("Afdrukken"), panel);
    print->setObjectName(QStringLiteral("SRColorButton1"));
    // A click while the preview is still busy is ignored; otherwise pending edits are stored first
    // so the printed list includes them.
    connect(print, &QPushButton::clicked, this, [this] {
        if (accountListPreview_.busy()) {
            return;
        }
        storePending();
        accountListPreview_.open(this);
    });
    QPushButton* help = makeHelpButton(panel, QStringLiteral("SRColorButton26"));
    QPushButton* close = makeCloseButton(panel, QStringLiteral("SRColorButton25"));
    for (QPushButton* button : {print, help, close}) {
        button->setMinimumHeight(30);
        column->addWidget(button);
    }
    return panel;
}

void TForm4::prepareForShow() {
    // Forgetting the shown account first keeps the row selection below from storing fields left
    // over from the last visit.
    fieldsAccount_ = 0;
    // Totals are computed before the reload, so the rows read afterwards show them.
    guarded([this] { declar::computeAllGroupTotals(data_); });
    model_->reload(state_.numberFormat);
    if (model_->rowCount() > 0) {
        grid_->selectRow(0);
        // The fields are filled directly as well, not only through the current-row signal.
        loadFields(0);
    }
    grid_->setFocus();
}

void TForm4::cleanUpOnClose() {
    // Edits are stored before the shown account is forgotten; in the other order they would be
    // lost.
    storePending();
    fieldsAccount_ = 0;
}

void TForm4::currentRowChanged(const QModelIndex& current) {
    storePending();
    if (current.isValid()) {
        loadFields(current.row());
    }
}

// Moves the selection, which stores and loads the fields through currentRowChanged. With no
// current row the move counts from row 0. Prior at row 0 stays at 0, and Next at the last row
// stays there; for example, Next at row 9 of 10 rows selects row 9.
void TForm4::move(Move move) {
    const int rows = model_->rowCount();
    if (rows == 0) {
        return;
    }
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    const int target = move == Move::First   ? 0
                       : move == Move::Prior ? std::max(0, row - 1)
                       : move == Move::Next  ? std::min(rows - 1, row + 1)
                                             : rows - 1;
    grid_->selectRow(target);
}

void TForm4::refreshTable() {
    // Edits go to the table before it is read again, so the refresh does not lose them.
    storePending();
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    guarded([this] { data_.rekeningtabel.refresh(); });
    // The fields no longer match the reread table, so the selection below must not store them.
    fieldsAccount_ = 0;
    model_->reload(state_.numberFormat);
    if (model_->rowCount() > 0) {
        // The old row is kept when it still exists, else the last one is chosen: row 12 with 10
        // rows left selects row 9.
        const int kept = std::min(row, model_->rowCount() - 1);
        grid_->selectRow(kept);
        loadFields(kept);
    }
}

// Unlike cell, this moves the table cursor to record row + 1 and reads the fields from there. When
// the guarded block fails, fieldsAccount_ becomes 0 so storePending writes nothing for it.
void TForm4::loadFields(int row) {
    DbfTable& accounts = data_.rekeningtabel;
    const bool loaded = guarded([&] {
        accounts.moveTo(row + 1);
        fieldsAccount_ = accounts.asInteger(field::kNummer);
        name_->setText(accounts.asString(field::kNaam));
        alwaysShow_->setChecked(accounts.asBoolean(field::kAltijdtonen));
    });
    if (!loaded) {
        fieldsAccount_ = 0;
    }
}

// The account is found again by its number, since the cursor may have moved after the fields were
// loaded; an account no longer found is left alone. Nothing is written when name and flag equal
// the table. After a write the financial data is marked changed and the row repainted; on a
// DataError the edit is cancelled and the message shown.
void TForm4::storePending() {
    DbfTable& accounts = data_.rekeningtabel;
    if (fieldsAccount_ == 0 || !accounts.active()) {
        return;
    }
    try {
        if (!accounts.findKey(fieldsAccount_)) {
            return;
        }
        const QString name = name_->text();
        const bool alwaysShow = alwaysShow_->isChecked();
        if (name == accounts.asString(field::kNaam) &&
            alwaysShow == accounts.asBoolean(field::kAltijdtonen)) {
            return;
        }
        // The row is read before editing, from the record findKey moved to.
        const int row = accounts.recNo() - 1;
        accounts.edit();
        accounts.setString(field::kNaam, name);
        accounts.setBoolean(field::kAltijdtonen, alwaysShow);
        postDurably(accounts);
        state_.financialDataChanged = true;
        model_->rowChanged(row);
    } catch (const DataError& error) {
        accounts.cancel();
        showError(this, error.message());
    }
}
