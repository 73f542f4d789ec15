#pragma once

#include <QWidget>

// Stands in for the main screen until it is built: names the administration that was opened
// and whether its ledger balances.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& dataDirectory, const QString& ledgerStatus,
                      QWidget* parent = nullptr);
};
