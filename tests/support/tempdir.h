#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away data directory for one test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A throw-away data directory holding a fresh administration.
class FreshAdministration : public TempDir {
public:
    FreshAdministration();
};
