#pragma once

#include <functional>
#include <memory>

class TDataModule1;
class TForm1;
struct AppState;

// Creates every function screen and report of the program once, and connects each to its
// button on the main screen.
class Screens {
public:
    // `created` is called after each creation, for the start-up gauge.
    Screens(TDataModule1& data, AppState& state, TForm1& mainScreen,
            const std::function<void()>& created);
    ~Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
