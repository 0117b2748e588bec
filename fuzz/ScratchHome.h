#ifndef KESTRO_SCRATCHHOME_H
#define KESTRO_SCRATCHHOME_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder in TMPDIR as HOME and current directory for one input. The folder and all
// that the input wrote into it go with the object; HOME and the current directory are set
// back first, so that nothing works on in a removed folder.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    QString path() const { return Dir.path(); }
    bool isValid() const { return Dir.isValid(); }

private:
    QString OldCurrent;
    QByteArray OldHome;
    QTemporaryDir Dir;
};

#endif
