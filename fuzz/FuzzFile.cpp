/*
 * Writes the fuzzer's bytes to a uniquely named temporary file and names it as the demo file until
 * destruction clears that name.
 */
#include "FuzzFile.h"

#include "Parameter.h"

#include <QDir>

FuzzFile::FuzzFile(const char* suffix, const uint8_t* data, size_t size)
    : File(QDir::tempPath() + QStringLiteral("/kestro-fuzz-XXXXXX") + QLatin1String(suffix)) {
    if (File.open()) {
        File.write(reinterpret_cast<const char*>(data), qint64(size));
        // The readers open the file by its name.
        File.flush();
    }
    settings.DemoFile = File.fileName();
}

FuzzFile::~FuzzFile() {
    settings.DemoFile.clear();
}
