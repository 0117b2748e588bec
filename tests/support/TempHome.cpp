#include "TempHome.h"

#include <QDir>
#include <cstdlib>

TempHome::TempHome() : OldHome(qgetenv("HOME")), HadHome(qEnvironmentVariableIsSet("HOME")) {
    OldCwd = QDir::currentPath();
    qputenv("HOME", Dir.path().toLocal8Bit());
    QDir::setCurrent(Dir.path());
}

TempHome::~TempHome() {
    QDir::setCurrent(OldCwd);
    if (HadHome)
        qputenv("HOME", OldHome);
    else
        qunsetenv("HOME");
}
