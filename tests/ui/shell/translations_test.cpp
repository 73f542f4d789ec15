/*
 * Checks that Qt's standard message box and its non-native file dialog show Dutch captions.
 */
#include "support/qtestmain.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Qt's standard dialogs speak Dutch, with the translations the program loads at start.
class StandardDialogTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxButtonsAreDutch() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Vraag"), QStringLiteral("Zeker?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The & marks the mnemonic letter, so it is part of the expected text.
        const std::pair<QMessageBox::StandardButton, QString> captions[] = {
            {QMessageBox::Yes, QStringLiteral("&Ja")},
            {QMessageBox::No, QStringLiteral("&Nee")},
            {QMessageBox::Cancel, QStringLiteral("Annuleren")},
        };
        for (const auto& [button, caption] : captions) {
            QCOMPARE(box.button(button)->text(), caption);
        }
    }

    void fileDialogIsDutch() {
        QFileDialog dialog(nullptr, QStringLiteral("Opslaan als PDF"));
        // The non-native dialog is built from Qt widgets, so its button box and labels can be
        // found and read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
        // labelText returns the caption with its & mnemonic marker.
        QCOMPARE(dialog.labelText(QFileDialog::FileName), QStringLiteral("Bestands&naam:"));
    }
};

KIWO_QTEST(StandardDialogTest)

#include "translations_test.moc"
