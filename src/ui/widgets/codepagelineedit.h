#pragma once

#include <QLineEdit>

// A one-line text field that accepts only characters the tables can store (Windows-1252).
// A refused character leaves the text as it was and says why, next to the field.
class CodePageLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CodePageLineEdit(QWidget* parent = nullptr);

    static const QString kRefusedMessage;
};
