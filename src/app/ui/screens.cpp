#include "screens.h"

#include "app/shell/appstate.h"
#include "data/databases.h"
#include "entry/entryscreen.h"

#include <QPushButton>

// The screens and reports, owned for the whole run.
struct Screens::Parts {};

Screens::Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
                 const std::function<void()>& created)
    : data_(data)
    , state_(state)
    , mainScreen_(mainScreen)
    , parts_(std::make_unique<Parts>()) {
    Q_UNUSED(created);
}

Screens::~Screens() = default;

void Screens::openFromMainScreen(TForm1::Function function, QWidget* screen) {
    mainScreen_.setAction(function, [this, screen] { mainScreen_.openScreen(screen); });
}

void Screens::linkShortcut(EntryScreen& screen, const QString& caption,
                           TForm1::Function target) {
    screen.addShortcut(caption, [this, &screen, target] {
        QPushButton* button = mainScreen_.button(target);
        if (button->isEnabled()) {
            button->click();
            screen.hide();
        }
    });
}
