#pragma once

#include "ui/shell/functionscreen.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TDataModule1;
class TForm12;
struct AppState;

// "Afsluiten boekjaar": closes the financial year on the chosen date at the press of a button.
// The tables as they were are kept in a folder of the data directory, which the screen names
// once the closing is done.
class TForm16 : public FunctionScreen {
    Q_OBJECT
public:
    TForm16(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QDateEdit* closingDate() const { return closingDate_; }
    QPushButton* closeYearButton() const { return closeYear_; }
    QLabel* archiveLabel() const { return archive_; }
    TForm12* popup() const { return popup_; }

protected:
    void prepareForShow() override;

private:
    void closeYear();

    TDataModule1& data_;
    QDateEdit* closingDate_;
    QPushButton* closeYear_;
    QLabel* archive_;
    TForm12* popup_;
};
