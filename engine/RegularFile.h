#ifndef KESTRO_REGULARFILE_H
#define KESTRO_REGULARFILE_H

#include <QString>

// Opens a file by name for the program's own data (demo recordings, macro texts, the
// configuration, the contact log). The open never waits: on a FIFO without a peer, or a
// device, open(2) would block, maybe for ever. Only a regular file is kept open.
class RegularFile {
public:
    enum Status { Opened, CannotOpen, NotRegular };

    // `flags` as for open(2); the descriptor is blocking again once it is known to be a
    // regular file. A created file gets `mode` less the umask. On CannotOpen errno tells
    // why; the descriptor is -1 unless Opened.
    static Status open(const QString& name, int flags, int* descriptor, int mode = 0666);
    // The operator's text for a failed open: "<name> is not a regular file" or errno's text.
    static QString reason(Status status, int error);
};

#endif
