/*
 * Builds the account table behind GroupedAccountList. For each group total given to the
 * constructor it adds one selectable row per member account, then a separator row that cannot be
 * selected, whose figure cell holds an underline and the group total. entries_ grows in step with
 * the table rows, so a row index is also an entry index, and groups_ holds one total figure per
 * separator in list order. refresh later fills in names and balances. The selection model alone
 * decides which entry is highlighted, and RadioMarkDelegate fills the mark of that entry.
 */
#include "ui/entry/incomeexpenselist.h"

#include "core/data/databases.h"
#include "core/data/fieldnames.h"
#include "core/ledger/chart.h"
#include "core/ledger/declar.h"
#include "core/ledger/ledgerqueries.h"
#include "ui/widgets/balancelabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fixed width in pixels of the balance column; column 0 stretches over the rest of the table.
constexpr int kFigureWidth = 80;
constexpr int kMinimumWidth = 250;

// A separator cell: neither clicks nor the arrow keys can highlight it.
QTableWidgetItem* separatorItem() {
    auto* item = new QTableWidgetItem;
    // With no flags the item is neither enabled nor selectable; isSeparator tests only the
    // selectable flag.
    item->setFlags(Qt::NoItemFlags);
    return item;
}

bool isSeparator(const QModelIndex& index) {
    // Account entries set ItemIsSelectable in addAccountEntry and separators set no flags, so a
    // missing selectable flag is what marks a separator.
    return !(index.flags() & Qt::ItemIsSelectable);
}

// Draws the radio mark before each account entry, filled on the highlighted one.
class RadioMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the name column of an account row gets a mark; the balance column and the separator
        // rows are painted unchanged.
        if (index.column() != 0 || isSeparator(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem entry(option);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionButton mark;
        const int size = markSize(option.widget);
        // The mark is square, two pixels in from the cell's left edge and centred vertically on
        // the row.
        mark.rect = QRect(option.rect.left() + 2, option.rect.center().y() - size / 2, size, size);
        // The filled state follows the row's selection, so with SelectRows and SingleSelection at
        // most one entry shows a filled mark.
        mark.state =
            QStyle::State_Enabled |
            ((option.state & QStyle::State_Selected) ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &mark, painter, option.widget);
        // The text starts four pixels past the mark so the two do not overlap.
        entry.rect.setLeft(mark.rect.right() + 4);
        QStyledItemDelegate::paint(painter, entry, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The six extra pixels cover the two before the mark and the four after it used in paint,
        // so the hint fits both the mark and the text.
        size.rwidth() += markSize(option.widget) + 6;
        return size;
    }

private:
    // The mark's side is the style's radio indicator width, taken from the widget's style or the
    // application style when there is no widget.
    static int markSize(const QWidget* widget) {
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
    }
};

BalanceLabel* figureLabel(QWidget* parent) {
    auto* figure = new BalanceLabel(parent);
    // Clicks fall through the label to the table cell beneath it, so clicking a figure still
    // selects its row.
    figure->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside the list the text role would follow the list's base colour and drop the red/grey.
    figure->setForegroundRole(QPalette::WindowText);
    return figure;
}

} // namespace

GroupedAccountList::GroupedAccountList(const QString& heading, const std::vector<int>& groupTotals,
                                       bool negated, QWidget* parent)
    : QGroupBox(heading, parent)
    , table_(new QTableWidget(0, 2, this))
    , negated_(negated) {
    table_->setObjectName(QStringLiteral("Rekeningen"));
    table_->setHorizontalHeaderLabels({QString(), QStringLiteral("SALDO")});
    table_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    table_->horizontalHeader()->resizeSection(1, kFigureWidth);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setShowGrid(false);
    table_->setMinimumWidth(kMinimumWidth);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setItemDelegate(new RadioMarkDelegate(table_));
    // A light highlight, an eighth of the style's own over the list's base: the red and grey
    // figures drawn over the chosen entry stay about as readable as on the base.
    QPalette colours = table_->palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor highlight = colours.color(QPalette::Highlight);
    const auto mixed = [](int under, int over) {
        // A weighted average per colour channel, seven parts base to one part highlight: a base of
        // 255 and a highlight of 0 give (1785 + 0) / 8 = 223.
        return (7 * under + over) / 8;
    };
    colours.setColor(QPalette::Highlight, QColor(mixed(base.red(), highlight.red()),
                                                 mixed(base.green(), highlight.green()),
                                                 mixed(base.blue(), highlight.blue())));
    // Highlighted text keeps the list's normal text colour.
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Text));
    table_->setPalette(colours);
    // Rows are built group after group, and a separator closes every group, the last one included.
    for (int total : groupTotals) {
        const std::vector<int>& members = chart::group(total).members;
        for (size_t place = 0; place < members.size(); ++place) {
            // Place counts from 0 within each group, so the placeholder text starts again at
            // "Nummer 1" in every group.
            addAccountEntry(members[place], static_cast<int>(place));
        }
        addSeparator(total);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
}

void GroupedAccountList::addAccountEntry(int account, int place) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    // A placeholder until refresh finds the account and writes its name.
    auto* item = new QTableWidgetItem(QStringLiteral("Nummer %1").arg(place + 1));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, 0, item);
    BalanceLabel* figure = figureLabel(table_);
    table_->setCellWidget(row, 1, figure);
    // Row height is font height plus four pixels; the vertical header is Fixed, so this height
    // stays.
    table_->setRowHeight(row, fontMetrics().height() + 4);
    // Appended in step with insertRow, which keeps entries_[row] matched to table row `row`.
    entries_.push_back({account, figure});
}

void GroupedAccountList::addSeparator(int total) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, separatorItem());
    table_->setItem(row, 1, separatorItem());

    // A container widget, so that the underline and the group total can stack in one cell.
    auto* cell = new QWidget(table_);
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* underline = new QLabel(QStringLiteral("_________"), cell);
    underline->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    BalanceLabel* figure = figureLabel(cell);
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(underline);
    stack->addWidget(figure);
    table_->setCellWidget(row, 1, cell);
    // Twice the height of an account row, room for the underline label above the total.
    table_->setRowHeight(row, 2 * (fontMetrics().height() + 4));
    // Account 0 with a null figure marks the row as a separator in entries_; the separator's total
    // figure goes to groups_.
    entries_.push_back({0, nullptr});
    groups_.push_back({total, figure});
}

void GroupedAccountList::refresh(TDataModule1& data, const NumberFormat& format) {
    // The same sign applies to group totals and to account balances.
    const double sign = negated_ ? -1.0 : 1.0;
    for (const Group& group : groups_) {
        group.figure->setAmount(sign * declar::balanceOf(data, group.total), format);
    }
    for (size_t row = 0; row < entries_.size(); ++row) {
        const Entry& entry = entries_[row];
        // Separators have account 0 and a null figure; skipping them also avoids using that null
        // figure.
        if (entry.account == 0) {
            continue;
        }
        // If the account is not found, the name keeps its earlier text and the balance shows 0.
        const auto figures = ledgerquery::account(data.rekeningtabel, entry.account);
        if (figures) {
            table_->item(static_cast<int>(row), 0)->setText(figures->name);
        }
        entry.figure->setAmount(figures ? sign * figures->balance : 0.0, format);
    }
}

int GroupedAccountList::highlightedEntry() const {
    const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
    // With SingleSelection and SelectRows the selected indexes all belong to one row, so the first
    // index's row is the entry; -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

std::optional<int> GroupedAccountList::selectedAccount() const {
    const int entry = highlightedEntry();
    return entry < 0 ? std::nullopt : accountOf(entry);
}

std::optional<int> GroupedAccountList::accountOf(int entry) const {
    // at() throws std::out_of_range for an entry past the end; a negative entry turns into a huge
    // size_t and throws as well.
    const int account = entries_.at(static_cast<size_t>(entry)).account;
    return account == 0 ? std::nullopt : std::optional<int>(account);
}

QString GroupedAccountList::entryText(int entry) const {
    return table_->item(entry, 0)->text();
}

bool GroupedAccountList::isMarked(int entry) const {
    // True only for an account entry that is also the highlighted row.
    return accountOf(entry) && highlightedEntry() == entry;
}

BalanceLabel* GroupedAccountList::balance(int entry) const {
    // Null for a separator, as stored by addSeparator.
    return entries_.at(static_cast<size_t>(entry)).figure;
}

BalanceLabel* GroupedAccountList::groupTotal(int group) const {
    // Groups are counted in list order, which matches the groupTotals given to the constructor.
    return groups_.at(static_cast<size_t>(group)).figure;
}
