#include "support/qtestmain.h"
#include "support/screentestbed.h"
#include "ui/entry/Tebetalen.h"
#include "ui/entry/Teontvangen.h"
#include "ui/entry/afschrijvingen.h"
#include "ui/entry/inkoopinvest.h"
#include "ui/entry/invoeroverin.h"
#include "ui/entry/invoerstartbalans.h"
#include "ui/entry/invoeruitgaven.h"
#include "ui/entry/kruisposten.h"
#include "ui/widgets/amountedit.h"

#include <QtTest>

namespace {

using Books = ScreenTestbed<FunctionScreen>;

struct BookingScreen {
    const char* name;
    FunctionScreen& (*open)(Books&);
};

const BookingScreen kBookingScreens[] = {
    {"Inkomsten",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm8>();
     }},
    {"Uitgaven",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm15>();
     }},
    {"Te ontvangen",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm11>();
     }},
    {"Te betalen",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm10>();
     }},
    {"Kruisposten",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm9>();
     }},
    {"Inkoop invent.",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm34>();
     }},
    {"Afschrijvingen",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm33>();
     }},
    {"Start balans",
     [](Books& books) -> FunctionScreen& {
         return books.open<TForm5>();
     }},
};

int cursorX(const AmountEdit* field) {
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// How far apart the cursor stands at the start and at the end of the text: the text's whole
// width while it all shows, less when the field scrolls part of it out of sight.
int shownTextWidth(AmountEdit* field) {
    field->setCursorPosition(0);
    field->grab(); // the line edit scrolls to the cursor when it paints
    const int start = cursorX(field);
    field->setCursorPosition(int(field->text().size()));
    field->grab();
    return cursorX(field) - start;
}

} // namespace

// Every amount field of every booking screen shows the widest amount whole.
class AmountWidthTest : public QObject {
    Q_OBJECT

private slots:
    void widestAmountShowsWhole_data() {
        QTest::addColumn<int>("screen");
        for (int i = 0; i < int(std::size(kBookingScreens)); ++i) {
            QTest::newRow(kBookingScreens[i].name) << i;
        }
    }

    void widestAmountShowsWhole() {
        QFETCH(int, screen);
        Books books;
        FunctionScreen& shown = kBookingScreens[screen].open(books);
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        const QList<AmountEdit*> fields = shown.findChildren<AmountEdit*>();
        QVERIFY(!fields.isEmpty());
        for (AmountEdit* field : fields) {
            const QString widest = QStringLiteral("-9,999,999.99");
            user::retype(field, widest);
            QCOMPARE(field->text(), widest);
            QCOMPARE(shownTextWidth(field), field->fontMetrics().horizontalAdvance(widest));
        }
    }
};

KIWO_QTEST(AmountWidthTest)
#include "amountwidth_test.moc"
