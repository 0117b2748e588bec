#ifndef KESTRO_TEST_TEMPHOME_H
#define KESTRO_TEST_TEMPHOME_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh HOME that is also the working directory for the life of the object. By default it
// holds a configuration file that only fixes the UTC offset at -2 hours, so that a main window
// built in it starts without the first-start box and with a clock that does not depend on the
// machine's zone.
class TempHome {
public:
    enum Config { WithConfig, WithoutConfig };

    explicit TempHome(Config config = WithConfig);
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return Dir.path(); }
    QString file(const QString& name) const { return Dir.filePath(name); }
    // Replaces the file `name` in the home directory with `contents`.
    void write(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir Dir;
    QByteArray OldHome;
    bool HadHome;
    QString OldCwd;
};

#endif
