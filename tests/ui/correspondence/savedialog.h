#pragma once

#include "support/screentestbed.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

// Saves the editor's text as `fileName` through its save dialog (opened by the menu path) and
// answers "Nee" when asked whether to overwrite, then cancels the dialog. Returns the question
// asked, empty when there was none; `caption` receives the dialog's title.
inline QString saveRefusingOverwrite(QWidget& editor, const QStringList& menuPath,
                                     const QString& fileName, QString* caption = nullptr) {
    QString question;
    user::whenDialogOpens([&](QWidget* dialog) {
        if (caption) {
            *caption = dialog->windowTitle();
        }
        user::retype(dialog->findChild<QLineEdit*>("Bestandsnaam"), fileName);
        user::whenAsked([&question](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
            user::whenDialogOpens(
                [](QWidget* again) { user::click(again->findChild<QPushButton*>("Afbreken")); });
        });
        user::click(dialog->findChild<QPushButton*>("OK"));
    });
    user::choose(editor, menuPath);
    return question;
}
