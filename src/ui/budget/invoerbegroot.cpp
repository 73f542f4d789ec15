/*
 * Runs the budget entry screen, with one box for income and one for expenses. Each box has a row
 * for every budget line: its name, its actual figure from the books and an editable budgeted
 * amount. A hidden panel holds a grid over the budget table, where named budgets are stored and
 * loaded. The constructor makes these rows once, using the line counts that lines_ holds at that
 * moment. prepareForShow refills lines_ from the account table, shows the names and actual
 * figures, recomputes the totals and reloads the grid. recalculate is the only path that moves
 * typed amounts into lines_, and takeOver, store, load and print all go through it. newRecord_ is
 * set by "Nieuw record". It is cleared by a grid move, a refresh or a successful store, and it is
 * handed to storeBudget.
 */
#include "ui/budget/invoerbegroot.h"

#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "core/settings/appstate.h"
#include "ui/widgets/amountedit.h"
#include "ui/widgets/codepagelineedit.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/errorbox.h"
#include "ui/widgets/tablegrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using budget::Side;

namespace {

// Joined with newlines into one label beside "Bewaar"; the empty entry becomes a blank line
// between the two instructions.
const QStringList kStoreInstruction = {QStringLiteral("Klik eerst het record"),
                                       QStringLiteral("aan waar de begroting"),
                                       QStringLiteral("naar bewaard moet worden."),
                                       QStringLiteral("OF maak eerst een"),
                                       QStringLiteral("NIEUW record"),
                                       QString(),
                                       QStringLiteral("Vul ook het jaar en de"),
                                       QStringLiteral("omschrijving van het"),
                                       QStringLiteral("record in.")};
const QStringList kLoadInstruction = {QStringLiteral("Klik op het record die"),
                                      QStringLiteral("geladen moet worden."),
                                      QStringLiteral("Klik daarna op LADEN")};

// Every button gets a fixed object name, so it can be found by name; the name is read as Latin-1.
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// Right-aligned with a minimum width, so the figures line up in their grid column.
QLabel* figure(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

// The preview lambda calls report_.pages() only when the preview asks for pages, so it shows
// whatever print last filled into report_. The header declares report_ before preview_, so report_
// is constructed first.
TForm30::TForm30(TDataModule1& data, AppState& state, budget::BudgetLines& lines, QWidget* parent)
    : FunctionScreen(QStringLiteral("Invoer begrotinggegevens"), parent)
    , data_(data)
    , state_(state)
    , lines_(lines)
    , report_(state)
    , preview_(QStringLiteral("Begroting"), QStringLiteral("begroting.pdf"),
               [this] { return report_.pages(); }) {
    setHelpTopic(help::topic::budget);
    setObjectName(QStringLiteral("Form30"));
    resize(1200, 760);

    // Both side boxes share one scroll area, so long line lists scroll together.
    auto* sides = new QWidget;
    auto* sideRow = new QHBoxLayout(sides);
    sideRow->addWidget(buildSide(Side::Income));
    sideRow->addWidget(buildSide(Side::Expense));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(sides);
    scroll->setWidgetResizable(true);

    // The store panel sits left of the scroll area, which takes all the spare width; the panel
    // stays hidden until "Open/bewaren begrotingen" is pressed.
    storePanel_ = buildStorePanel();
    auto* body = new QHBoxLayout;
    body->addWidget(storePanel_);
    body->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildButtonRow());
    layout->addLayout(body, 1);
    storePanel_->hide();
}

QWidget* TForm30::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* open = button(row, QStringLiteral("Open/bewaren begrotingen"), "SRColorButton3");
    connect(open, &QPushButton::clicked, this, [this] {
        // The grid is refreshed before the panel appears, so the year and description fields show
        // the current record and any pending "Nieuw record" is dropped.
        refreshGrid();
        storePanel_->show();
    });
    auto* update = button(row, QStringLiteral("Update het overzicht"), "SRColorButton2");
    connect(update, &QPushButton::clicked, this, [this] { recalculate(); });
    auto* print = button(row, QStringLiteral("Afdrukken"), "SRColorButton1");
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    layout->addWidget(open);
    layout->addWidget(update);
    layout->addWidget(makeHelpButton(row));
    layout->addWidget(print);
    layout->addStretch(1);
    layout->addWidget(makeCloseButton(row));
    return row;
}

// Grid rows: row 0 holds "Overnemen" and the caption; rows 1 to count hold the budget lines;
// count+1 holds the result; count+2 the separator; count+3 the total. With 5 lines, the result is
// on row 6, the separator on 7 and the total on 8. showFigures, showAmounts and takeOver index
// these vectors by the current line count, so lines_ must not hold more lines later than it held
// here.
QWidget* TForm30::buildSide(Side side) {
    const bool income = side == Side::Income;
    auto* box = new QGroupBox(income ? QStringLiteral("INKOMSTEN") : QStringLiteral("UITGAVEN"));
    box->setObjectName(income ? QStringLiteral("Inkomsten") : QStringLiteral("Uitgaven"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    auto* takeOver = button(box, QStringLiteral("Overnemen"), income ? "BitBtn1" : "BitBtn2");
    // side is captured by value, so each button keeps its own side after buildSide returns.
    connect(takeOver, &QPushButton::clicked, this, [this, side] { this->takeOver(side); });
    grid->addWidget(takeOver, 0, 0);
    grid->addWidget(
        new QLabel(QStringLiteral("-------------Gegevens uit de administratie--------------->")), 0,
        1, 1, 2);
    const QString fieldColour = income ? QStringLiteral("#d5ffd5") : QStringLiteral("#ffd7d7");
    SidePanel& filled = panel(side);
    const int count = int(lines_.lines(side).size());
    for (int line = 0; line < count; ++line) {
        auto* name = new QLabel(box);
        auto* actual = figure(box);
        auto* amount = new AmountEdit(box);
        // The amount field takes the line's field name as its object name.
        amount->setObjectName(lines_.lines(side)[size_t(line)].field);
        amount->setStyleSheet(QStringLiteral("background-color: %1;").arg(fieldColour));
        grid->addWidget(name, line + 1, 0);
        grid->addWidget(actual, line + 1, 1);
        grid->addWidget(amount, line + 1, 2);
        filled.names.push_back(name);
        filled.actuals.push_back(actual);
        filled.amounts.push_back(amount);
    }
    auto* result = new QLabel(income ? QStringLiteral("Negatief Saldo (tekort)")
                                     : QStringLiteral("Positief Saldo (over)"));
    result->setStyleSheet(
        income ? QStringLiteral("font-weight: bold; color: maroon; background: #d5ffd5;")
               : QStringLiteral("font-weight: bold; color: green; background: #ffd7d7;"));
    (income ? deficit_ : surplus_) = figure(box);
    auto* separator = new QFrame(box);
    separator->setFrameShape(QFrame::HLine);
    filled.total = figure(box);
    grid->addWidget(result, count + 1, 0, 1, 2);
    grid->addWidget(income ? deficit_ : surplus_, count + 1, 2);
    grid->addWidget(separator, count + 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Totaal")), count + 3, 0);
    grid->addWidget(filled.total, count + 3, 2);
    return box;
}

// The grid shows the budget table's year and description columns and cannot be edited. link_
// connects the grid to the table model.
QFrame* TForm30::buildStorePanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    model_ = new DbfTableModel(data_.begrotingtabel,
                               {DbfTableModel::Column(QStringLiteral("jaar")),
                                DbfTableModel::Column(QStringLiteral("Omschrijving"))},
                               panel);
    grid_ = new TableGrid(panel);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 60);
    grid_->setColumnWidth(1, 240);
    grid_->setMinimumWidth(320);
    link_ = new TableCursorLink(grid_, model_);
    connect(link_, &TableCursorLink::currentRecordChanged, this, [this] {
        // Moving to another record drops a pending "Nieuw record", so the next "Bewaar" no longer
        // asks storeBudget to add, and the fields show that record's year and description.
        newRecord_ = false;
        showCurrentLabel();
    });

    auto* store = button(panel, QStringLiteral("Bewaar"), "SRColorButton13");
    connect(store, &QPushButton::clicked, this, [this] { this->store(); });
    auto* load = button(panel, QStringLiteral("Laden"), "SRColorButton5");
    connect(load, &QPushButton::clicked, this, [this] { this->load(); });
    auto* refresh = button(panel, QStringLiteral("ververs data"), "SRColorButton8");
    refresh->setToolTip(QStringLiteral("Verversen"));
    connect(refresh, &QPushButton::clicked, this, [this] { refreshGrid(); });
    auto* add = button(panel, QStringLiteral("Nieuw record"), "SRColorButton6");
    add->setToolTip(QStringLiteral("Record toevoegen"));
    connect(add, &QPushButton::clicked, this, [this] { newRecord(); });
    auto* hide = new QToolButton(panel);
    hide->setObjectName(QStringLiteral("SpeedButton1"));
    hide->setText(QStringLiteral("X"));
    hide->setToolTip(QStringLiteral("Sluit venster"));
    // The panel is only hidden; newRecord_ and the field contents stay as they are.
    connect(hide, &QToolButton::clicked, panel, &QWidget::hide);

    // The year field holds at most 4 characters and the description at most 40.
    year_ = new CodePageLineEdit(panel);
    year_->setObjectName(QStringLiteral("jaar"));
    year_->setMaxLength(4);
    description_ = new CodePageLineEdit(panel);
    description_->setObjectName(QStringLiteral("Omschrijving"));
    description_->setMaxLength(40);

    auto* layout = new QGridLayout(panel);
    layout->addWidget(hide, 0, 1, Qt::AlignRight);
    layout->addWidget(grid_, 1, 0, 4, 1);
    layout->addWidget(new QLabel(kStoreInstruction.join(QLatin1Char('\n'))), 1, 1);
    layout->addWidget(store, 2, 1);
    layout->addWidget(new QLabel(kLoadInstruction.join(QLatin1Char('\n'))), 3, 1);
    layout->addWidget(load, 4, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Wijzig het jaar en de omschrijving in onderstaande velden")), 5,
        0, 1, 2);
    layout->addWidget(year_, 6, 0);
    layout->addWidget(description_, 7, 0);
    layout->addWidget(refresh, 8, 0);
    layout->addWidget(add, 8, 1);
    return panel;
}

// at() throws std::out_of_range for a line outside the vector, which the [] indexing in
// showFigures does not do.
AmountEdit* TForm30::amountField(Side side, int line) const {
    return panel(side).amounts.at(size_t(line));
}

QLabel* TForm30::actualLabel(Side side, int line) const {
    return panel(side).actuals.at(size_t(line));
}

QLabel* TForm30::nameLabel(Side side, int line) const {
    return panel(side).names.at(size_t(line));
}

QLabel* TForm30::totalLabel(Side side) const {
    return panel(side).total;
}

void TForm30::prepareForShow() {
    // Lines are refilled first, so showFigures shows current names and actuals. guarded's result
    // is ignored here, so the rest still runs when the refill's call fails.
    guarded([this] { lines_.refill(data_.rekeningtabel); });
    for (Side side : {Side::Income, Side::Expense}) {
        for (AmountEdit* amount : panel(side).amounts) {
            // The number format is set on every field before recalculate reads them.
            amount->setNumberFormat(state_.numberFormat);
        }
    }
    showFigures();
    recalculate();
    refreshGrid();
}

void TForm30::showFigures() {
    for (Side side : {Side::Income, Side::Expense}) {
        const auto& lines = lines_.lines(side);
        for (size_t i = 0; i < lines.size(); ++i) {
            panel(side).names[i]->setText(lines[i].name);
            panel(side).actuals[i]->setText(state_.numberFormat.amount(lines[i].actual));
        }
    }
}

// Every field of both sides is read before anything is written. At the first field with no amount,
// the method moves focus there, names the line and its text in the error, and returns false with
// lines_ unchanged.
bool TForm30::recalculate() {
    std::vector<double> read[2];
    for (Side side : {Side::Income, Side::Expense}) {
        const SidePanel& filled = panel(side);
        for (size_t i = 0; i < filled.amounts.size(); ++i) {
            const std::optional<double> amount = filled.amounts[i]->value();
            if (!amount) {
                filled.amounts[i]->setFocus();
                showError(this, QStringLiteral("Bij \"%1\" staat geen bedrag: %2")
                                    .arg(lines_.lines(side)[i].name, filled.amounts[i]->text()));
                return false;
            }
            read[int(side)].push_back(*amount);
        }
    }
    lines_.setBudgeted(Side::Income, read[int(Side::Income)]);
    lines_.setBudgeted(Side::Expense, read[int(Side::Expense)]);
    const budget::BudgetSummary summary = lines_.summary();
    const NumberFormat& format = state_.numberFormat;
    // The deficit stays blank unless it is above zero; the surplus is always shown, even at zero.
    deficit_->setText(summary.deficit > 0.0 ? format.amount(summary.deficit) : QString());
    surplus_->setText(format.amount(summary.surplus));
    // Both totals show the same value, summary.shownTotal().
    income_.total->setText(format.amount(summary.shownTotal()));
    expense_.total->setText(format.amount(summary.shownTotal()));
    return true;
}

// Writes the stored budgeted amounts into the fields without recalculating; load recalculates
// afterwards.
void TForm30::showAmounts(Side side) {
    const auto& lines = lines_.lines(side);
    for (size_t i = 0; i < lines.size(); ++i) {
        panel(side).amounts[i]->setValue(lines[i].budgeted);
    }
}

// Copies each line's actual figure into its field for one side; recalculate then moves the fields
// into lines_ and updates the totals.
void TForm30::takeOver(Side side) {
    const auto& lines = lines_.lines(side);
    for (size_t i = 0; i < lines.size(); ++i) {
        panel(side).amounts[i]->setValue(lines[i].actual);
    }
    recalculate();
}

void TForm30::store() {
    // What the screen shows is stored, also amounts typed since the last recalculation.
    if (!recalculate()) {
        return;
    }
    // The label comes from the two fields as typed; it is not checked here.
    const budget::BudgetLabel label{year_->text(), description_->text()};
    if (guarded([&] { budget::storeBudget(data_.begrotingtabel, lines_, label, newRecord_); })) {
        // On success the flag is cleared, so a second "Bewaar" no longer asks to add. On failure
        // newRecord_ stays set, so the user can retry the add.
        newRecord_ = false;
        state_.financialDataChanged = true;
        model_->reload();
        link_->showTablePosition();
    }
}

void TForm30::load() {
    // Both sides read their stored amounts from the budget table, and the fields show them.
    guarded([this] {
        for (Side side : {Side::Income, Side::Expense}) {
            lines_.setBudgeted(side, budget::readStoredAmounts(data_.begrotingtabel, side));
            showAmounts(side);
        }
    });
    // This runs outside guarded, so the totals are recomputed from the fields even when reading
    // failed.
    recalculate();
}

// Only marks the intent and clears the label fields; nothing is written until "Bewaar".
void TForm30::newRecord() {
    newRecord_ = true;
    year_->clear();
    description_->clear();
    year_->setFocus();
}

// Order: drop the pending add, refresh the table, reload the model, move the grid to the table
// position, then show that record's label.
void TForm30::refreshGrid() {
    newRecord_ = false;
    guarded([this] { data_.begrotingtabel.refresh(); });
    model_->reload();
    link_->showTablePosition();
    showCurrentLabel();
}

void TForm30::showCurrentLabel() {
    const DbfTable& budgets = data_.begrotingtabel;
    // The year is blank when the table is inactive or empty; the description is always taken from
    // currentDescription.
    const bool any = budgets.active() && !budgets.isEmpty();
    year_->setText(any ? budgets.asString(QStringLiteral("jaar")).trimmed() : QString());
    description_->setText(budget::currentDescription(budgets));
}

void TForm30::print() {
    // Does nothing while a preview is still busy or when a field holds no amount, so the print
    // never shows stale totals.
    if (preview_.busy() || !recalculate()) {
        return;
    }
    report_.fill(lines_, budget::currentDescription(data_.begrotingtabel));
    preview_.open(this);
}
