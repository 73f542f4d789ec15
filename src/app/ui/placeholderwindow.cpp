/*
 * Builds a small window with one label, naming the data directory and the ledger status passed in,
 * and one button that closes the window.
 */
#include "placeholderwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString& dataDirectory, const QString& ledgerStatus,
                                     QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("Administratie programma"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Het hoofdscherm is nog in aanbouw.\nAdministratie: %1\n%2")
                       .arg(dataDirectory, ledgerStatus)));
    auto* stop = new QPushButton(QStringLiteral("Stop programma"));
    // With Qt's default quit-on-last-window setting, closing this window also ends the desktop
    // event loop.
    connect(stop, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(stop);
    resize(480, 160);
}
