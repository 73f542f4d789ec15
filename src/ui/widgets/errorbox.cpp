/*
 * Shows a modal critical message box titled "Fout" over the parent.
 */
#include "ui/widgets/errorbox.h"

#include <QMessageBox>

void showError(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("Fout"), message);
}
