#include "support/qtestmain.h"
#include "ui/widgets/confirm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs the answer on the message box as soon as it is on screen.
void whenAsked(std::function<void(QMessageBox*)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        answer(box);
    });
    poll->start();
}

QAbstractButton* buttonLabelled(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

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
    whenAsked([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        for (QAbstractButton* button : box->buttons()) {
            buttons.append(button->text());
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });

    askConfirmation(nullptr, QStringLiteral("Lid verwijderen?"));

    QCOMPARE(title, QStringLiteral("Bevestiging"));
    QCOMPARE(text, QStringLiteral("Lid verwijderen?"));
    QCOMPARE(icon, QMessageBox::Question);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nee")}));
    QCOMPARE(defaultText, QStringLiteral("Nee"));
    QCOMPARE(escapeText, QStringLiteral("Nee"));
}

void ConfirmTest::enterMeansNo() {
    whenAsked([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::escapeMeansNo() {
    whenAsked([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::jaConfirms() {
    QWidget parent;
    parent.show();
    whenAsked([](QMessageBox* box) {
        if (QAbstractButton* ja = buttonLabelled(box, QStringLiteral("Ja"))) {
            QTest::mouseClick(ja, Qt::LeftButton);
        } else {
            box->reject();
        }
    });
    QVERIFY(askConfirmation(&parent, QStringLiteral("Doorgaan?")));
}

void ConfirmTest::neeDeclines() {
    whenAsked([](QMessageBox* box) {
        QAbstractButton* nee = buttonLabelled(box, QStringLiteral("Nee"));
        QTest::mouseClick(nee ? nee : box->buttons().value(0), Qt::LeftButton);
    });
    QVERIFY(!askConfirmation(nullptr, QStringLiteral("Doorgaan?")));
}

KIWO_QTEST(ConfirmTest)

#include "confirm_test.moc"
