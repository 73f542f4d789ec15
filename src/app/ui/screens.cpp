#include "screens.h"

#include "app/shell/appstate.h"
#include "app/ui/main.h"
#include "data/databases.h"

// The screens and reports, owned for the whole run.
struct Screens::Parts {};

Screens::Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
                 const std::function<void()>& created)
    : parts_(std::make_unique<Parts>()) {
    Q_UNUSED(data);
    Q_UNUSED(state);
    Q_UNUSED(mainScreen);
    Q_UNUSED(created);
}

Screens::~Screens() = default;
