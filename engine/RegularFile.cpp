#include "RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::Status RegularFile::open(const QString& name, int flags, int* descriptor, int mode) {
    *descriptor = -1;
    const int fd =
        ::open(QFile::encodeName(name).constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        // A FIFO opened for writing without a reader fails (ENXIO) rather than blocks.
        const int error = errno;
        struct stat info {};
        const bool other =
            ::stat(QFile::encodeName(name).constData(), &info) == 0 && !S_ISREG(info.st_mode);
        errno = error;
        return other ? NotRegular : CannotOpen;
    }
    // Checked on what was opened, not on the name, so nothing can be swapped in between.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *descriptor = fd;
    return Opened;
}

QString RegularFile::reason(Status status, int error) {
    if (status == NotRegular)
        return QStringLiteral("not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}
