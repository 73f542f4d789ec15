/*
 * Builds and runs the main menu window: five coloured columns of buttons placed from the
 * buttonPlaces table, the emblem and association logo area, the special days of the year, the
 * print-year field and a status bar. Each button starts disabled with a "not yet available" tip
 * until setAction connects it. Each show by the program resets status_, runs runShowSequence and
 * lets applyStatus copy the result onto the labels, logo and emblem; closing runs
 * runCloseSequence. Presses on an emblem and double clicks on the logo reach eventFilter, which
 * toggles the logo or its transparency.
 */
#include "ui/shell/main.h"

#include "core/data/databases.h"
#include "core/data/dataerror.h"
#include "core/help/manualfile.h"
#include "core/report/wincolor.h"
#include "core/settings/administrations.h"
#include "core/settings/appstate.h"
#include "core/shell/holidays.h"
#include "ui/shell/emblems.h"
#include "ui/widgets/confirm.h"
#include "ui/widgets/errorbox.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

const QString TForm1::kNotYetAvailable = QStringLiteral("Nog niet beschikbaar");

namespace {

// Window colours, as Windows colour values.
constexpr quint32 kWindowColour = 5252903;
constexpr quint32 kColumnColour = 4194304;
constexpr quint32 kHeaderColour = 10747904;
constexpr quint32 kBalancedColour = 14134444;
constexpr quint32 kUnbalancedColour = 255;

// Geometry of the menu: five columns of eight button slots, 34 pixels apart.
constexpr int kColumnTop = 160;
constexpr int kColumnLeft = 10;
constexpr int kColumnWidth = 168;
constexpr int kColumnGap = 10;
constexpr int kHeaderHeight = 24;
constexpr int kSlotPitch = 34;
constexpr int kSlots = 8;
constexpr int kEmblemSize = 100;
// Top edge of the association logo; its left and size come from the status.
constexpr int kLogoTop = 467;

// The column index in buttonPlaces picks the heading: 0 is "Verwerken", 4 "Opzetten
// administratie".
const QStringList kColumnHeadings = {"Verwerken", "Overzichten", "Opties", "Leden administratie",
                                     "Opzetten administratie"};

QString shortDate(QDate date) {
    // Dutch short format whatever the system locale is.
    return QLocale(QLocale::Dutch).toString(date, QLocale::ShortFormat);
}

void paintBackground(QWidget* widget, quint32 colour) {
    // Without auto-fill a child widget would not paint its Window colour and would show its parent
    // through.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, winColor(colour));
    widget->setPalette(palette);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

const std::vector<TForm1::ButtonPlace>& TForm1::buttonPlaces() {
    // Each entry gives function, caption, column (0 to 4) and slot (0 to 7); slots not listed,
    // such as slot 6 of the first column, stay empty. Each function appears once, since makeButton
    // files buttons by function and a second entry would replace the first in buttons_. Built once
    // on first call and returned by reference.
    static const std::vector<ButtonPlace> places = {
        {Function::Inkomsten, "Inkomsten", 0, 0},
        {Function::VerwerkenTeOntvangen, "Te ontvangen", 0, 1},
        {Function::Uitgaven, "Uitgaven", 0, 2},
        {Function::VerwerkenTeBetalen, "Te betalen", 0, 3},
        {Function::Kruisposten, "Kruisposten", 0, 4},
        {Function::Bankafschrift, "Bankafschrift", 0, 5},
        {Function::InkoopInvesteringen, "Inkoop invent.", 0, 7},
        {Function::OverzichtTeOntvangen, "Te ontvangen", 1, 0},
        {Function::OverzichtTeBetalen, "Te betalen", 1, 1},
        {Function::Balans, "Balans", 1, 2},
        {Function::WinstVerlies, "Winst Verlies", 1, 3},
        {Function::RekeningOverzicht, "Rek. overzicht", 1, 4},
        {Function::Journaalmutaties, "Journaalmutaties", 1, 5},
        {Function::Grafiek1, "Grafiek 1", 1, 6},
        {Function::Grafiek2, "Grafiek 2", 1, 7},
        {Function::Backup, "Backup", 2, 0},
        {Function::Restore, "Restore", 2, 1},
        {Function::Begroting, "Begroting", 2, 3},
        {Function::BegrotingVoortgang, "Begr.voortgang", 2, 4},
        {Function::Afschrijvingen, "Afschrijvingen", 2, 6},
        {Function::JaarAfsluiten, "Jaar afsluiten", 2, 7},
        {Function::InvoerLeden, "Invoer leden", 3, 0},
        {Function::Contributies, "Contributies", 3, 3},
        {Function::Mailing, "Mailing", 3, 7},
        {Function::Rekeningen, "Rekeningen", 4, 0},
        {Function::StartBalans, "Start balans", 4, 1},
        {Function::SchoneLei, "Schone lei", 4, 3},
        {Function::Instellingen, "Instellingen", 4, 6},
    };
    return places;
}

TForm1::TForm1(TDataModule1& data, AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowContextHelpButtonHint)
    , data_(data)
    , state_(state)
    , today_(QDate::currentDate()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Administratie programma"));
    setMinimumSize(900, 600);
    resize(900, 683);
    paintBackground(this, kWindowColour);
    buildColumns();
    buildLogoArea();
    buildTopRightButtons();
    buildPrintYear();
    buildStatusBar();
    // Runs after the widgets exist: it writes into printYear_, whose textChanged handler copies
    // the year into state_.printYear.
    runCreateSequence();
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// --- building the screen ---------------------------------------------------------------------

QPushButton* TForm1::makeButton(Function function, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Disabled with a tip until setAction gives the button its action.
    button->setEnabled(false);
    button->setToolTip(kNotYetAvailable);
    button->setCursor(Qt::PointingHandCursor);
    // buttons_ is keyed by function, so button() and setAction find it; asking for a function
    // never made here throws from at().
    buttons_[function] = button;
    return button;
}

void TForm1::buildColumns() {
    for (int column = 0; column < kColumnHeadings.size(); ++column) {
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("Column%1").arg(column + 1));
        // Column 2 starts at 10 + 2 × (168 + 10) = 366; each column is 24 + 8 × 34 + 8 = 304
        // pixels high.
        box->setGeometry(kColumnLeft + column * (kColumnWidth + kColumnGap), kColumnTop,
                         kColumnWidth, kHeaderHeight + kSlots * kSlotPitch + 8);
        paintBackground(box, kColumnColour);
        auto* header = new QLabel(kColumnHeadings[column], box);
        header->setGeometry(0, 0, kColumnWidth, kHeaderHeight);
        header->setAlignment(Qt::AlignCenter);
        header->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        paintBackground(header, kHeaderColour);
        setTextColour(header, Qt::white);
    }
    for (const ButtonPlace& place : buttonPlaces()) {
        // Finds the column frame by the object name given above, so the columns must be built
        // before the buttons.
        QWidget* box = findChild<QFrame*>(QStringLiteral("Column%1").arg(place.column + 1));
        QPushButton* button = makeButton(place.function, QString::fromUtf8(place.caption), box);
        // Slot 7 lands at 24 + 6 + 7 × 34 = 268 and its 28-pixel button ends at 296, inside the
        // 304-pixel column. Grafiek2 is 104 wide to leave room for its two check boxes.
        button->setGeometry(10, kHeaderHeight + 6 + place.slot * kSlotPitch,
                            place.function == Function::Grafiek2 ? 104 : kColumnWidth - 20, 28);
    }
    // The two options of chart 2 stand beside its button, both ticked.
    QPushButton* chart2 = buttons_.at(Function::Grafiek2);
    const QStringList optionHints = {QStringLiteral("Grafiek 2: inkomsten en uitgaven"),
                                     QStringLiteral("Grafiek 2: lopende gemiddelden")};
    for (int i = 0; i < optionHints.size(); ++i) {
        auto* option = new QCheckBox(chart2->parentWidget());
        option->setObjectName(QStringLiteral("Grafiek2Optie%1").arg(i + 1));
        option->setChecked(true);
        option->setToolTip(optionHints[i]);
        // The button's left is 10 and width 104, so right() is 113 and the boxes go at 121 and
        // 145.
        option->setGeometry(chart2->geometry().right() + 8 + i * 24, chart2->y() + 5, 20, 20);
    }
}

void TForm1::buildLogoArea() {
    const std::pair<Emblem, const char*> emblems[] = {{Emblem::Default, "Image1"},
                                                      {Emblem::Winter, "Image10"},
                                                      {Emblem::Autumn, "Image11"},
                                                      {Emblem::Spring, "Image12"},
                                                      {Emblem::Summer, "Image13"}};
    // All five emblems share one place; showEmblem leaves just the one the status picks visible.
    for (const auto& [emblem, name] : emblems) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(name));
        picture->setPixmap(emblemPixmap(emblem, kEmblemSize));
        picture->setGeometry(16, 8, kEmblemSize, kEmblemSize);
        picture->setToolTip(QStringLiteral("Click voor aan/uit eigenlogo"));
        picture->setCursor(Qt::PointingHandCursor);
        // Clicks on the pictures are handled in eventFilter.
        picture->installEventFilter(this);
        emblems_[emblem] = picture;
    }
    // Hidden until applyStatus gives it a picture.
    associationLogo_ = new QLabel(this);
    associationLogo_->setObjectName(QStringLiteral("Image9"));
    associationLogo_->setScaledContents(true);
    associationLogo_->hide();
    associationLogo_->installEventFilter(this);

    ledgerLabel_ = new QLabel(this);
    ledgerLabel_->setObjectName(QStringLiteral("Label6"));
    ledgerLabel_->setGeometry(10, 114, 560, 20);
    ledgerLabel_->setAlignment(Qt::AlignCenter);
    ledgerLabel_->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    // Hidden until applyStatus finds the status complete but the ledger unbalanced.
    restoreAdvice_ = new QLabel(QStringLiteral("Zet de laatste goede backup terug"), this);
    restoreAdvice_->setObjectName(QStringLiteral("Label7"));
    restoreAdvice_->setGeometry(10, 134, 560, 20);
    restoreAdvice_->setAlignment(Qt::AlignCenter);
    setTextColour(restoreAdvice_, winColor(kUnbalancedColour));
    restoreAdvice_->hide();
}

void TForm1::buildTopRightButtons() {
    QPushButton* help = makeButton(Function::Help, QStringLiteral("Help"), this);
    help->setGeometry(640, 12, 110, 30);
    auto* stop = new QPushButton(QStringLiteral("Stop programma"), this);
    stop->setObjectName(QStringLiteral("StopProgramma"));
    stop->setGeometry(760, 12, 130, 30);
    connect(stop, &QPushButton::clicked, this, &TForm1::stopProgramma);
}

void TForm1::buildSpecialDays(const SpecialDays& days) {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("BijzondereDagen"));
    box->setGeometry(10, 474, 250, 176);
    box->setFrameShape(QFrame::StyledPanel);
    paintBackground(box, kColumnColour);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 6);
    auto* heading = new QLabel(QStringLiteral("Bijzondere dagen"), box);
    auto* year = new QLabel(QString::number(days.year), box);
    year->setObjectName(QStringLiteral("Jaar"));
    year->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {heading, year}) {
        label->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        setTextColour(label, Qt::white);
    }
    grid->addWidget(heading, 0, 0);
    grid->addWidget(year, 0, 1);
    const std::pair<const char*, QDate> rows[] = {
        {"Goedevrijdag :", days.goodFriday},   {"1e paasdag :", days.easterSunday},
        {"2e paasdag :", days.easterMonday},   {"Hemelvaartdag :", days.ascensionDay},
        {"1e pinksterdag :", days.whitSunday}, {"2e pinksterdag :", days.whitMonday}};
    // Row 0 holds the heading and the year, so the dates start at row 1.
    int row = 1;
    for (const auto& [caption, date] : rows) {
        auto* name = new QLabel(QString::fromUtf8(caption), box);
        auto* value = new QLabel(shortDate(date), box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel* label : {name, value}) {
            setTextColour(label, Qt::white);
        }
        grid->addWidget(name, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
}

void TForm1::buildPrintYear() {
    auto* label = new QLabel(QStringLiteral("Jaar tbv balans en\nwinst verlies prints"), this);
    label->setGeometry(680, 480, 200, 36);
    setTextColour(label, Qt::white);
    printYear_ = new QLineEdit(this);
    printYear_->setObjectName(QStringLiteral("PrintJaar"));
    printYear_->setGeometry(680, 520, 80, 24);
    printYear_->setMaxLength(AppState::kPrintYearLength);
    // Every change, including the one set in runCreateSequence, is copied into the shared state at
    // once.
    connect(printYear_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.printYear = text; });
}

void TForm1::buildStatusBar() {
    auto* bar = new QFrame(this);
    statusBar_ = bar;
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFrameShape(QFrame::StyledPanel);
    // The system's own status bar colours: black on the window's dark blue could hardly be read.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText}) {
        palette.setColor(role, QApplication::palette().color(role));
    }
    bar->setPalette(palette);
    // Keeps to the bottom 22 pixels; resizeEvent moves it again when the window changes size.
    bar->setGeometry(0, height() - 22, width(), 22);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    directoryPanel_ = new QLabel(bar);
    directoryPanel_->setObjectName(QStringLiteral("Werkmap"));
    journalNumberPanel_ = new QLabel(QStringLiteral("0"), bar);
    journalNumberPanel_->setObjectName(QStringLiteral("LaatsteBoekstuk"));
    layout->addWidget(new QLabel(QStringLiteral("Werkmap:"), bar));
    layout->addWidget(directoryPanel_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Laatste boekstuknummer:"), bar));
    layout->addWidget(journalNumberPanel_);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(QStringLiteral("Versie " KIWO_VERSION), bar));
}

// --- create, show and close sequences --------------------------------------------------------

void TForm1::runCreateSequence() {
    printYear_->setText(QString::number(today_.year()));
    administrations::ensureAlias();
    state_.helpFilePath = help::installedManual(state_.programPath);
    // Resets to a default NumberFormat and clears the changed flag on each start.
    state_.numberFormat = NumberFormat();
    state_.financialDataChanged = false;
    buildSpecialDays(specialDaysOf(today_.year()));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows by the program refresh; restoring from minimised keeps the last status.
    if (!event->spontaneous()) {
        refresh();
    }
}

void TForm1::refresh() {
    // Reset first so values from an earlier refresh do not linger when runShowSequence stops part
    // way.
    status_ = MainScreenStatus();
    try {
        runShowSequence(data_, state_, today_, status_);
    } catch (const DataError& error) {
        // On an error whatever the sequence filled in before it is still shown, then the error's
        // own text.
        applyStatus();
        showError(this, error.message());
        return;
    }
    applyStatus();
}

void TForm1::applyStatus() {
    directoryPanel_->setText(status_.dataDirectory);
    showEmblem(status_.emblem);
    // An empty caption keeps the current title.
    if (!status_.caption.isEmpty()) {
        setWindowTitle(status_.caption);
    }
    // Without a logo the label is cleared and hidden; with one it takes the fitted size at
    // kLogoTop, but its visibility is left as it was.
    if (!status_.logo.isNull()) {
        associationLogo_->setPixmap(QPixmap::fromImage(status_.logo));
        associationLogo_->setGeometry(status_.logoLeft, kLogoTop, status_.fittedLogoSize.width(),
                                      status_.fittedLogoSize.height());
    } else {
        associationLogo_->clear();
        associationLogo_->hide();
    }
    journalNumberPanel_->setText(QString::number(status_.lastJournalNumber));
    ledgerLabel_->setText(status_.ledgerMessage);
    setTextColour(ledgerLabel_,
                  winColor(status_.ledgerBalanced ? kBalancedColour : kUnbalancedColour));
    // The advice appears only for a complete status whose ledger does not balance.
    restoreAdvice_->setVisible(status_.complete && !status_.ledgerBalanced);
}

void TForm1::showEmblem(Emblem emblem) {
    // All five kinds are in emblems_, so any emblem leaves just one picture shown.
    for (const auto& [kind, picture] : emblems_) {
        picture->setVisible(kind == emblem);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    try {
        // An error while closing is shown, but the window closes anyway.
        runCloseSequence(data_);
    } catch (const DataError& error) {
        showError(this, error.message());
    }
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    statusBar_->setGeometry(0, height() - 22, width(), 22);
}

void TForm1::stopProgramma() {
    // When data changed and the user says yes, the Backup button's action runs instead of closing,
    // and the window stays open.
    if (state_.financialDataChanged &&
        askConfirmation(this, QStringLiteral("Gegevens in financiële administratie zijn "
                                             "gewijzigd, backup maken?"))) {
        button(Function::Backup)->click();
        return;
    }
    close();
}

// --- buttons and screens ---------------------------------------------------------------------

void TForm1::setAction(Function function, std::function<void()> action) {
    QPushButton* target = button(function);
    // Enabled and without the tip once it has an action.
    target->setEnabled(true);
    target->setToolTip(QString());
    connect(target, &QPushButton::clicked, this, std::move(action));
}

QPushButton* TForm1::button(Function function) const {
    return buttons_.at(function);
}

// --- logo clicks and returning screens -------------------------------------------------------

void TForm1::toggleAssociationLogo() {
    // Without a picture there is nothing to show or hide.
    if (associationLogo_->pixmap().isNull()) {
        return;
    }
    associationLogo_->setVisible(!associationLogo_->isVisible());
}

void TForm1::toggleLogoTransparency() {
    logoTransparent_ = !logoTransparent_;
    // Rebuilt from status_.logo each time, so toggling back gives the original picture without a
    // mask.
    QPixmap picture = QPixmap::fromImage(status_.logo);
    if (logoTransparent_ && !status_.logo.isNull()) {
        // The colour of the bottom-left pixel becomes see-through.
        const QColor key = status_.logo.pixelColor(0, status_.logo.height() - 1);
        // MaskInColor hides every pixel of the key colour, not only the corner one.
        picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    }
    associationLogo_->setPixmap(picture);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on any of the emblems toggles the association logo and is consumed there.
        for (const auto& [kind, picture] : emblems_) {
            if (watched == picture) {
                toggleAssociationLogo();
                return true;
            }
        }
    }
    // A double click on the logo toggles its transparency and is consumed too; everything else
    // goes on to QWidget.
    if (watched == associationLogo_ && event->type() == QEvent::MouseButtonDblClick) {
        toggleLogoTransparency();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
