/*
 * Shows a modal question box whose buttons are relabelled "Ja" and "Nee", with "Nee" as both
 * default and escape button.
 */
#include "ui/widgets/confirm.h"

#include <QAbstractButton>
#include <QMessageBox>

bool askConfirmation(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bevestiging"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nee"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
