/*
 * Builds the two open-item overviews, which have the same layout: a filter panel, a read-only
 * grid, and print, help and close buttons. OpenItemOverview does the building, and TForm13 and
 * TForm14 differ only in their configuration and in the report they own. The payables screen uses
 * betalentabel, and the receivables screen uses ontvangentabel.
 */
#include "ui/overviews/openitemoverview.h"

#include "core/data/databases.h"
#include "core/help/helptopics.h"
#include "ui/widgets/dbfilterpanel.h"
#include "ui/widgets/openitemgrid.h"
#include "ui/widgets/tablegrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

OpenItemOverview::OpenItemOverview(TDataModule1& data, AppState& state,
                                   const OpenItemOverviewConfig& config,
                                   std::unique_ptr<OpenItemList> report, QWidget* parent)
    : OverviewScreen(config.caption, data.*config.items, overviewfilters::openItems(),
                     openItemColumns(),
                     {config.printTitle, config.pdfName,
                      [this] {
                          // report_ is moved in after the base class is built. The producer runs
                          // only when a print is opened, and by then report_ is set.
                          return report_->pages();
                      }},
                     state, parent)
    , report_(std::move(report)) {
    // The column widths are set only after the base class has made the grid.
    sizeOpenItemColumns(grid());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makePrintButton(this));
    buttons->addStretch(1);
    buttons->addWidget(makeHelpButton(this));
    buttons->addWidget(makeCloseButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterPanel());
    layout->addWidget(grid(), 1);
    layout->addLayout(buttons);
}

TForm13::TForm13(TDataModule1& data, AppState& state, QWidget* parent)
    : OpenItemOverview(data, state,
                       {QStringLiteral("Overzicht nog te betalen (openstaande posten)"),
                        &TDataModule1::betalentabel, QStringLiteral("Nog te betalen"),
                        QStringLiteral("tebetalen.pdf")},
                       std::make_unique<TQuickReport07>(data, state), parent) {
    setHelpTopic(help::topic::payablesOverview);
}

TForm14::TForm14(TDataModule1& data, AppState& state, QWidget* parent)
    : OpenItemOverview(data, state,
                       {QStringLiteral("Overzicht nog te ontvangen (openstaande posten)"),
                        &TDataModule1::ontvangentabel, QStringLiteral("Nog te ontvangen"),
                        QStringLiteral("teontvangen.pdf")},
                       std::make_unique<TQuickReport06>(data, state), parent) {
    setHelpTopic(help::topic::receivablesOverview);
}
