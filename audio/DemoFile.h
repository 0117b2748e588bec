#ifndef KESTRO_DEMOFILE_H
#define KESTRO_DEMOFILE_H

#include <QString>
#include <cstddef>
#include <sys/types.h>

// A demo file read through a buffer, so a byte or a sample at a time costs no system call.
class DemoFile {
public:
    DemoFile() = default;
    ~DemoFile();
    DemoFile(const DemoFile&) = delete;
    DemoFile& operator=(const DemoFile&) = delete;

    // Opens the file named by DemoFile of settings; false with the operator's message. `context`
    // is the translation context of the caller.
    bool open(const char* context, QString* message);
    void close();
    bool isOpen() const { return descriptor >= 0; }
    const QString& name() const { return fileName; }
    // Size in bytes at opening time.
    off_t size() const { return fileSize; }

    // Bytes copied into `dest`, fewer than `count` only at the end of the file or on an error.
    std::size_t read(char* dest, std::size_t count);
    // Reads the bytes at `offset` without disturbing later buffered reads.
    std::size_t readAt(off_t offset, char* dest, std::size_t count);
    bool seek(off_t offset);

private:
    int descriptor = -1;
    QString fileName;
    off_t fileSize = 0;
    char buffer[8192];
    std::size_t bufferFill = 0;
    std::size_t bufferPos = 0;
};

#endif
