#pragma once

class QCoreApplication;

// The program speaks Dutch whatever the system language: Qt's own texts (the buttons and
// captions of the standard message, file, print, colour and font dialogs) come from Qt's Dutch
// translations. Returns false when those are not installed; the dialogs then stay in English.
bool loadDutchTranslations(QCoreApplication& application);
