#ifndef KESTRO_FUZZFILE_H
#define KESTRO_FUZZFILE_H

#include <QString>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>

// The fuzzer's input as a scratch file in TMPDIR, named as the demo file while the object
// lives; the file goes with it, so that no input leaves anything behind.
class FuzzFile {
public:
    FuzzFile(const char* suffix, const uint8_t* data, size_t size);
    ~FuzzFile();
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    QString path() const { return File.fileName(); }

private:
    QTemporaryFile File;
};

#endif
