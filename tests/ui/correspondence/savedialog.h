#pragma once

#include "core/rtf/rtf.h"
#include "support/screentestbed.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>

// The text of a saved letter or e-mail file as our reader reads it back; the reader's complaint
// when it cannot, "(missing)" when there is no file.
inline QString readBack(const QString& path) {
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(missing)");
    }
    QTextDocument document;
    const QString problem = rtf::read(stored.readAll(), document);
    return problem.isEmpty() ? document.toPlainText() : problem;
}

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
