/*
 * Compares a stored budget with the books on a screen that has two bar charts and two progress
 * prints. The user picks a budget in the grid over the budget table. "Opbouw" computes one
 * comparison from lines_, the account table and the budget table, and fills both charts and both
 * prints from it. The radio group sets the look on all four at once, so they always share one
 * look. The charts sit in a stacked widget, where one is visible at a time. The previews pull
 * pages only when opened, so printing before "Opbouw" shows whatever the prints hold then.
 */
#include "ui/budget/vergelijk.h"

#include "core/budget/comparison.h"
#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "ui/widgets/chartview.h"
#include "ui/widgets/dbftablemodel.h"
#include "ui/widgets/tablegrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using budget::Side;
using report::BarLook;

namespace {

// Every button gets a fixed object name, so it can be found by name.
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// The two series of a screen chart: the budget against the actual figures.
report::BarChart screenChart(Side side, const std::vector<budget::ComparisonRow>& rows,
                             BarLook look) {
    // The side picks the chart title and both series colours; the legend is always on top.
    const bool income = side == Side::Income;
    return budget::comparisonChart(
        rows, look,
        {report::LegendPlace::Top,
         income ? QStringLiteral("Begroting inkomsten") : QStringLiteral("Begroting kosten"),
         income ? QColor(193, 193, 193) : QColor(196, 196, 196),
         income ? QColor(0, 157, 0) : QColor(213, 0, 0)});
}

} // namespace

// Both prints are members declared before their previews, so each preview's lambda reaches a
// constructed print.
TForm35::TForm35(TDataModule1& data, AppState& state, budget::BudgetLines& lines, QWidget* parent)
    : FunctionScreen(QStringLiteral("Vergelijk begroting-voortgang"), parent)
    , data_(data)
    , lines_(lines)
    , incomePrint_(state)
    , expensePrint_(state)
    , incomePreview_(QStringLiteral("Voortgang inkomsten"),
                     QStringLiteral("voortganginkomsten.pdf"),
                     [this] { return incomePrint_.pages(); })
    , expensePreview_(QStringLiteral("Voortgang uitgaven"), QStringLiteral("voortganguitgaven.pdf"),
                      [this] { return expensePrint_.pages(); }) {
    setHelpTopic(help::topic::budgetProgress);
    setObjectName(QStringLiteral("Form35"));
    resize(1100, 760);

    model_ = new DbfTableModel(data_.begrotingtabel,
                               {DbfTableModel::Column(QStringLiteral("jaar")),
                                DbfTableModel::Column(QStringLiteral("Omschrijving"))},
                               this);
    grid_ = new TableGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 32);
    grid_->setColumnWidth(1, 240);
    grid_->setFixedSize(300, 150);
    // link_ connects the grid to the table model.
    link_ = new TableCursorLink(grid_, model_);

    incomeChart_ = new ChartView(this);
    incomeChart_->setObjectName(QStringLiteral("DBChart1"));
    expenseChart_ = new ChartView(this);
    expenseChart_->setObjectName(QStringLiteral("DBChart2"));
    // The income chart is added first, so it is the one shown at start.
    charts_ = new QStackedWidget(this);
    charts_->addWidget(incomeChart_);
    charts_->addWidget(expenseChart_);

    auto* choose = new QVBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("Klik de gewenste begroting aan")));
    choose->addWidget(grid_);
    auto* top = new QHBoxLayout;
    top->addLayout(choose);
    top->addWidget(buildLookChoice());
    top->addWidget(buildButtons(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(charts_, 1);
}

// Each radio button's id is its position in the list and is cast straight to BarLook, so the list
// order is the enumerator order it selects.
QWidget* TForm35::buildLookChoice() {
    auto* box = new QGroupBox(QStringLiteral(" Grafiekweergave "), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const QStringList items = {QStringLiteral("Normaal"), QStringLiteral("Gradient"),
                               QStringLiteral("3D normaal"), QStringLiteral("3D gradient"),
                               QStringLiteral("3D cylinder")};
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], box);
        group->addButton(item, i);
        column->addWidget(item);
    }
    // setChecked emits no idClicked, so checking "Normaal" here calls no setLook; the charts and
    // prints keep their own starting look.
    group->button(0)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setLook(BarLook(id)); });
    return box;
}

QWidget* TForm35::buildButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(makeHelpButton(panel), 0, 3);
    grid->addWidget(makeCloseButton(panel), 0, 4);
    auto* printIncome = button(panel, QStringLiteral("Afdrukken"), "SRColorButton1");
    // Both print buttons open their previews at once, without running "Opbouw" first.
    connect(printIncome, &QPushButton::clicked, this, [this] { incomePreview_.open(this); });
    auto* printExpense = button(panel, QStringLiteral("Afdrukken"), "SRColorButton4");
    connect(printExpense, &QPushButton::clicked, this, [this] { expensePreview_.open(this); });
    auto* build = button(panel, QStringLiteral("Opbouw"), "SRColorButton2");
    connect(build, &QPushButton::clicked, this, [this] { this->build(); });
    auto* showIncome = button(panel, QStringLiteral("Toon inkomsten"), "SRColorButton10");
    connect(showIncome, &QPushButton::clicked, this,
            [this] { charts_->setCurrentWidget(incomeChart_); });
    auto* showExpense = button(panel, QStringLiteral("Toon uitgaven"), "SRColorButton3");
    connect(showExpense, &QPushButton::clicked, this,
            [this] { charts_->setCurrentWidget(expenseChart_); });
    grid->addWidget(printIncome, 1, 1);
    grid->addWidget(printExpense, 1, 2);
    grid->addWidget(build, 2, 0);
    grid->addWidget(showIncome, 2, 1);
    grid->addWidget(showExpense, 2, 2);
    grid->setRowStretch(3, 1);
    return panel;
}

const ProgressPrint& TForm35::print(Side side) const {
    // The two prints have different types, so one operand is cast to the shared ProgressPrint base
    // to give the conditional a common reference type.
    return side == Side::Income ? static_cast<const ProgressPrint&>(incomePrint_) : expensePrint_;
}

const ReportPreviewer& TForm35::previewer(Side side) const {
    return side == Side::Income ? incomePreview_ : expensePreview_;
}

// Only the grid is refreshed; the charts and prints keep the last "Opbouw" until it is pressed
// again.
void TForm35::prepareForShow() {
    guarded([this] { data_.begrotingtabel.refresh(); });
    model_->reload();
    link_->showTablePosition();
}

void TForm35::build() {
    guarded([this] {
        // One comparison feeds both sides, so the charts and prints all come from the same
        // figures.
        const budget::Comparison comparison =
            budget::compareWithBooks(lines_, data_.rekeningtabel, data_.begrotingtabel);
        // The look is read from incomePrint_; setLook keeps all four equal, so any of them would
        // give the same value.
        const BarLook look = incomePrint_.look();
        incomeChart_->setChart(screenChart(Side::Income, comparison.income, look));
        expenseChart_->setChart(screenChart(Side::Expense, comparison.expense, look));
        incomePrint_.fill(comparison.income);
        expensePrint_.fill(comparison.expense);
    });
}

// Sets the same look on both charts and both prints, keeping them in step; build relies on that.
void TForm35::setLook(BarLook look) {
    incomeChart_->setLook(look);
    expenseChart_->setLook(look);
    incomePrint_.setLook(look);
    expensePrint_.setLook(look);
}
