#pragma once

#include "ui/shell/functionscreen.h"

class QPushButton;
class TDataModule1;
class TForm12;
struct AppState;

// "Met schone lei beginnen": after a confirmation, empties the journal and both open-item
// tables and sets every balance to zero, so the books can be entered again from the opening
// balance. Members, account names, budget and mail log stay.
class TForm31 : public FunctionScreen {
    Q_OBJECT
public:
    static inline const QString kQuestion =
        QStringLiteral("Alle rekeningen leeg maken?? Zeker weten?");

    TForm31(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QPushButton* runButton() const { return run_; }
    TForm12* popup() const { return popup_; }

private:
    void run();

    TDataModule1& data_;
    QPushButton* run_;
    TForm12* popup_;
};
