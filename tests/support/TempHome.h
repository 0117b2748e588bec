#ifndef KESTRO_TEST_TEMPHOME_H
#define KESTRO_TEST_TEMPHOME_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh HOME that is also the working directory for the life of the object.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return Dir.path(); }
    QString file(const QString& name) const { return Dir.filePath(name); }

private:
    QTemporaryDir Dir;
    QByteArray OldHome;
    bool HadHome;
    QString OldCwd;
};

#endif
