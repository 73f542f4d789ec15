#pragma once

class QString;
class QWidget;

// Asks a yes/no question titled "Bevestiging"; "Nee" is the default, so Enter or Escape never
// confirms by accident. True only when the user chooses "Ja".
bool askConfirmation(QWidget* parent, const QString& question);
