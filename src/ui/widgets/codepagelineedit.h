#pragma once

#include <QLineEdit>

// A one-line text field that accepts only characters the tables can store: those of
// Windows-1252 except control characters such as tab and line break, up to the field's maximum
// length. A refused character leaves the text as it was and is named, with why, next to the
// field; a character past the maximum length says how many the text may hold.
class CodePageLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CodePageLineEdit(QWidget* parent = nullptr);

    // What the field says when it refuses the character.
    static QString refusedMessage(const QString& character);
    // What the field says when the text would grow past its maximum length.
    static QString tooLongMessage(int maxLength);
};
