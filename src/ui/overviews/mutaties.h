#pragma once

#include "core/statements/printcontrijour.h"
#include "ui/overviews/overviewscreen.h"
#include "ui/widgets/rownavigator.h"

#include <cstdint>
#include <optional>

class QLabel;
class CodePageLineEdit;
class TDataModule1;

// "Overzicht journaalmutaties": pages through the journal, narrowed by the filter, prints what it
// shows with its total, and lets the user correct the description of a booking, the one part of
// a stored journal row that can change. A corrected description is stored when the user leaves
// the row or the field, prints, or closes the screen.
class TForm7 : public OverviewScreen {
    Q_OBJECT
public:
    TForm7(TDataModule1& data, AppState& state, QWidget* parent = nullptr);

    QLabel* recordCount() const { return recordCount_; }
    CodePageLineEdit* descriptionEdit() const { return description_; }
    RowNavigator* navigator() const { return navigator_; }

protected:
    void rowsChanged() override;
    void storePending() override;

private:
    QWidget* buildDescriptionPanel();
    void move(RowNavigator::Move move);
    void currentRowChanged();
    // Puts the description of the row the journal stands on in the field; disables the field
    // when there is no such row.
    void loadDescription();

    TDataModule1& data_;
    TQuickReport04 report_;
    QLabel* recordCount_ = nullptr;
    CodePageLineEdit* description_ = nullptr;
    RowNavigator* navigator_ = nullptr;
    // The stored journal record whose description the field holds, and that description.
    std::optional<uint32_t> descriptionRecord_;
    QString loadedDescription_;
    bool storing_ = false;
};
