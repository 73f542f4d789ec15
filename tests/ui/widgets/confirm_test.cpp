/*
 * Checks the dialog that askConfirmation shows by registering a handler with user::whenAsked
 * before each call; the handler gets the open QMessageBox, reads or answers it, and the test then
 * checks the boolean askConfirmation returned. Every handler closes the box, with a key, a click
 * or reject, so that askConfirmation can return.
 */
#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/widgets/confirm.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class ConfirmTest : public QObject {
    Q_OBJECT
private slots:
    void asksInDutchWithNoAsDefault();
    void enterMeansNo();
    void escapeMeansNo();
    void jaConfirms();
    void neeDeclines();
};

void ConfirmTest::asksInDutchWithNoAsDefault() {
    QString title, text, defaultText, escapeText;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    user::whenAsked([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // A box without a default or escape button yields an empty string here, so the comparisons
        // below fail instead of dereferencing null.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        for (QAbstractButton* button : box->buttons()) {
            buttons.append(button->text());
        }
        // The box is closed only after everything has been read; the checks run on these captured
        // copies once askConfirmation has returned.
        QTest::keyClick(box, Qt::Key_Escape);
    });

    askConfirmation(nullptr, QStringLiteral("Lid verwijderen?"));

    QCOMPARE(title, QStringLiteral("Bevestiging"));
    QCOMPARE(text, QStringLiteral("Lid verwijderen?"));
    QCOMPARE(icon, QMessageBox::Question);
    // Sorting keeps the check independent of the order in which the box lists its buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nee")}));
    QCOMPARE(defaultText, QStringLiteral("Nee"));
    QCOMPARE(escapeText, QStringLiteral("Nee"));
}

void ConfirmTest::enterMeansNo() {
    // Return triggers the default button, which the first test expects to be Nee, so the answer
    // must be false.
    user::whenAsked([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::escapeMeansNo() {
    user::whenAsked([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::jaConfirms() {
    // Only this test passes a shown parent; the others pass nullptr, so both kinds of call are
    // exercised.
    QWidget parent;
    parent.show();
    user::whenAsked([](QMessageBox* box) {
        // Without a Ja button the box is rejected, so the test fails on the QVERIFY below instead
        // of waiting on an open dialog.
        if (QAbstractButton* ja = user::buttonLabelled(*box, QStringLiteral("Ja"))) {
            user::click(ja);
        } else {
            box->reject();
        }
    });
    QVERIFY(askConfirmation(&parent, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::neeDeclines() {
    user::whenAsked([](QMessageBox* box) {
        QAbstractButton* nee = user::buttonLabelled(*box, QStringLiteral("Nee"));
        // value(0) falls back to the first button and also copes with an empty button list.
        user::click(nee ? nee : box->buttons().value(0));
    });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

KIWO_QTEST(ConfirmTest)

#include "confirm_test.moc"
