#include "FuzzFile.h"

#include "Parameter.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

QString writeDemoFile(const char* suffix, const uint8_t* data, size_t size) {
    const QString path = QDir::tempPath() + QString("/kestro-fuzz-%1%2").arg(getpid()).arg(suffix);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    settings.DemoFile = path;
    return path;
}
