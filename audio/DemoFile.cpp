/*
 * Reads the demo file named in settings through a fixed buffer. open checks and measures the file,
 * and read serves bytes from the buffer, refilling it with one system call per 8192 bytes. seek
 * and close discard the buffer so the next read starts afresh, while readAt reads elsewhere
 * without touching the buffer.
 */
#include "DemoFile.h"

#include "Parameter.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DemoFile::~DemoFile() {
    close();
}

bool DemoFile::open(const char* context, QString* message) {
    message->clear();
    // Drops any earlier file and its buffered bytes first.
    close();
    if (settings.DemoFile.isEmpty()) {
        *message = QCoreApplication::translate(context, "Error, no Demofile selected");
        return false;
    }
    fileName = settings.DemoFile;
    const RegularFile::Status status = RegularFile::open(fileName, O_RDONLY, &descriptor);
    // A FIFO, device or directory never gives a loopable file.
    if (status == RegularFile::NotRegular) {
        *message = fileName + QCoreApplication::translate(context, " is not a regular file\n");
        return false;
    }
    struct stat info {};
    if (status != RegularFile::Opened || fstat(descriptor, &info) != 0) {
        close();
        *message = QCoreApplication::translate(context, "Error, Could not open Demofile ");
        return false;
    }
    fileSize = info.st_size;
    return true;
}

void DemoFile::close() {
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    bufferFill = bufferPos = 0;
}

std::size_t DemoFile::read(char* dest, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (bufferPos == bufferFill) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            // Zero at end of file or negative on an error: either ends the copy with what was
            // taken so far.
            if (got <= 0)
                break;
            bufferFill = static_cast<std::size_t>(got);
            bufferPos = 0;
        }
        const std::size_t take = std::min(count - done, bufferFill - bufferPos);
        std::memcpy(dest + done, buffer + bufferPos, take);
        bufferPos += take;
        done += take;
    }
    return done;
}

std::size_t DemoFile::readAt(off_t offset, char* dest, std::size_t count) {
    // pread leaves the descriptor's offset alone, so later buffered reads continue where they
    // were. Errors and end of file both give 0.
    const ssize_t got = ::pread(descriptor, dest, count, offset);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool DemoFile::seek(off_t offset) {
    // Buffered bytes belong to the old position, so they are discarded.
    bufferFill = bufferPos = 0;
    return ::lseek(descriptor, offset, SEEK_SET) == offset;
}
