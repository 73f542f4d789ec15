/*
 * Gives every function screen its window behaviour: it takes the main screen's place when opened,
 * keeps its controls' enabled state current through a QTimer while shown, and hands the main
 * screen back when closed. Subclasses fill in updateControls, prepareForShow and cleanUpOnClose. A
 * show by the program calls prepareForShow, then updateControls, then starts the timer; closing
 * stops the timer before cleanUpOnClose.
 */
#include "ui/shell/functionscreen.h"

#include "core/data/dataerror.h"
#include "ui/widgets/errorbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

FunctionScreen::FunctionScreen(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(caption);
    resize(900, 683);
    enableTimer_.setInterval(kEnableIntervalMs);
    connect(&enableTimer_, &QTimer::timeout, this, &FunctionScreen::updateControls);
    if (QScreen* screen = QApplication::primaryScreen()) {
        // Centred on the primary screen until openInPlaceOf moves it over the main screen.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void FunctionScreen::openInPlaceOf(QWidget* mainScreen) {
    // Kept in a QPointer, so closing does not touch a main screen that has been deleted meanwhile.
    mainScreen_ = mainScreen;
    // Function screens open where the main screen is, wherever the user moved it.
    move(mainScreen->geometry().center() - rect().center());
    show();
    raise();
    mainScreen->hide();
}

QPushButton* FunctionScreen::makeHelpButton(QWidget* parent, const QString& objectName) {
    auto* help = new QPushButton(QStringLiteral("Help"), parent);
    help->setObjectName(objectName);
    // Emits helpTopic_ as it is at click time, so a later setHelpTopic still applies.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(helpTopic_); });
    return help;
}

QPushButton* FunctionScreen::makeCloseButton(QWidget* parent, const QString& objectName) {
    auto* close = new QPushButton(QStringLiteral("Sluit venster"), parent);
    close->setObjectName(objectName);
    close->setAutoDefault(true); // Return closes as Space does
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return close;
}

// Only DataError is caught here; any other exception passes through to the caller.
bool FunctionScreen::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const DataError& error) {
        showError(this, error.message());
        return false;
    }
}

bool FunctionScreen::focusNextPrevChild(bool next) {
    updateControls();
    return QWidget::focusNextPrevChild(next);
}

void FunctionScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows from the window system, such as restoring from minimised, neither prepare the screen
    // again nor restart the timer.
    if (event->spontaneous()) {
        return;
    }
    prepareForShow();
    updateControls();
    enableTimer_.start();
}

void FunctionScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide, such as minimising, leaves the timer running; only a hide by the program
    // stops it.
    if (!event->spontaneous()) {
        enableTimer_.stop();
    }
}

void FunctionScreen::closeEvent(QCloseEvent* event) {
    enableTimer_.stop();
    cleanUpOnClose();
    event->accept();
    if (mainScreen_) {
        // The main screen comes back and runs its show sequence.
        mainScreen_->show();
    }
}
