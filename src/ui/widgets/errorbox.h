#pragma once

class QString;
class QWidget;

// The one error box of the program: "Fout" with the message as the engine or the check wrote it.
void showError(QWidget* parent, const QString& message);
