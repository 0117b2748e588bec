/*
 * Points HOME and the current directory at the temporary folder, restoring both on destruction.
 */
#include "ScratchHome.h"

#include <QDir>
#include <QFile>

ScratchHome::ScratchHome() : OldCurrent(QDir::currentPath()), OldHome(qgetenv("HOME")) {
    qputenv("HOME", QFile::encodeName(Dir.path()));
    QDir::setCurrent(Dir.path());
}

ScratchHome::~ScratchHome() {
    QDir::setCurrent(OldCurrent);
    qputenv("HOME", OldHome);
}
