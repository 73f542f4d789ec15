#pragma once

#include "core/statements/openitemlist.h"
#include "ui/overviews/overviewscreen.h"

#include <memory>

class TDataModule1;

// What sets the two open-item overviews apart.
struct OpenItemOverviewConfig {
    QString caption;
    DbfTable TDataModule1::*items;
    QString printTitle;
    QString pdfName;
};

// A read-only list of the open items still to be paid or received, filtered by date,
// description and amount, printed with the total of what it shows.
class OpenItemOverview : public OverviewScreen {
    Q_OBJECT
protected:
    OpenItemOverview(TDataModule1& data, AppState& state, const OpenItemOverviewConfig& config,
                     std::unique_ptr<OpenItemList> report, QWidget* parent);

private:
    std::unique_ptr<OpenItemList> report_;
};

// "Overzicht nog te betalen (openstaande posten)".
class TForm13 : public OpenItemOverview {
    Q_OBJECT
public:
    TForm13(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};

// "Overzicht nog te ontvangen (openstaande posten)".
class TForm14 : public OpenItemOverview {
    Q_OBJECT
public:
    TForm14(TDataModule1& data, AppState& state, QWidget* parent = nullptr);
};
