/*
 * Points HOME and the working directory at a temporary directory for the object's life. The
 * destructor restores both, and unsets HOME if it was unset before.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

TempHome::TempHome(Config config)
    : OldHome(qgetenv("HOME")), HadHome(qEnvironmentVariableIsSet("HOME")) {
    OldCwd = QDir::currentPath();
    qputenv("HOME", Dir.path().toLocal8Bit());
    QDir::setCurrent(Dir.path());
    if (config == WithConfig)
        write(QStringLiteral("KestroConfig.xml"),
              "<!DOCTYPE KestroConfiguration>\n<Parameters>\n <Operating>\n"
              "  <Timeoffset Value=\"-2\"/>\n </Operating>\n</Parameters>\n");
}

TempHome::~TempHome() {
    QDir::setCurrent(OldCwd);
    if (HadHome)
        qputenv("HOME", OldHome);
    else
        qunsetenv("HOME");
}

void TempHome::write(const QString& name, const QByteArray& contents) const {
    QFile f(file(name));
    // A file that cannot be opened is left unwritten without any report.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
}
