#pragma once

#include "ui/shell/functionscreen.h"

class DbfTableModel;
class QLabel;
class QPushButton;
class TDataModule1;
class TDBFilterPanel;
class TableGrid;
struct AppState;

// "Mailing": the choice of members that letters and e-mails go to. Its filter stays in force
// while an editor opened from here is shown, and is emptied when the screen closes.
class TForm22 : public FunctionScreen {
    Q_OBJECT
public:
    TForm22(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    TDBFilterPanel& filter() { return *filter_; }
    // "Verzonden e-mail" and "Bewerken e-mail" stay disabled until a screen answers them.
    QPushButton* sentMailButton() const { return sentMail_; }
    QPushButton* emailButton() const { return email_; }

signals:
    void letterRequested();
    void emailRequested();
    void sentMailRequested();

protected:
    void prepareForShow() override;
    void cleanUpOnClose() override;

private:
    void showCount();
    QWidget* buildButtons();

    TDataModule1& data_;
    TDBFilterPanel* filter_;
    TableGrid* grid_;
    DbfTableModel* model_;
    QLabel* count_;
    QPushButton* sentMail_ = nullptr;
    QPushButton* email_ = nullptr;
};
