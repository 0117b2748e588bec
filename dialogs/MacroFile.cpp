/*
 * Loads the text of a regular file, capped at Limit bytes, and can return it as normalised lines.
 * read() opens through RegularFile and reads up to Limit + 1 bytes, so one extra byte shows the
 * file is longer. It then truncates to Limit and decodes. A UTF-8 sequence split by the cut is
 * dropped first, so that a cut alone never forces the Latin-1 fallback.
 */
#include "MacroFile.h"

#include "RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Length of the data without a multi-byte sequence that the size limit broke off at its end.
qsizetype withoutBrokenTail(const QByteArray& data) {
    qsizetype i = data.size();
    int continuation = 0;
    // Steps back over at most three trailing continuation bytes (10xxxxxx).
    while (i > 0 && continuation < 3 && (uchar(data[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i == 0)
        return data.size();
    const uchar lead = uchar(data[i - 1]);
    // Example: data ending E2 82 has one continuation byte, but lead E2 needs two, so the result
    // is i - 1 and both bytes go.
    const int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    return needed > continuation ? i - 1 : data.size();
}

QString decode(const QByteArray& data, bool cut) {
    const QByteArray whole = cut ? data.left(withoutBrokenTail(data)) : data;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(whole);
    if (!utf8.hasError())
        return text;
    // The fallback decodes the whole input, broken tail included.
    return QString::fromLatin1(data);
}

} // namespace

MacroFile::Result MacroFile::read(const QString& name) {
    Text.clear();
    Cut = false;
    int fd = -1;
    switch (RegularFile::open(name, O_RDONLY, &fd)) {
    case RegularFile::CannotOpen:
        return Missing;
    case RegularFile::NotRegular:
        return NotRegular;
    case RegularFile::Opened:
        break;
    }
    // One byte over the limit is enough to tell a longer file from one exactly Limit bytes long.
    QByteArray data(Limit + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        // An interrupted read is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or an error stops the loop, keeping what was read.
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    Cut = got > Limit;
    data.truncate(Cut ? Limit : got);
    Text = decode(data, Cut);
    return Read;
}

QString MacroFile::lines() const {
    QString out;
    out.reserve(Text.size() + 1);
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype end = Text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? Text.size() : end + 1;
        if (end < 0)
            end = Text.size();
        // A CR before the LF is dropped, so CRLF lines come out as LF.
        if (end > start && Text.at(end - 1) == QLatin1Char('\r'))
            --end;
        out += QStringView(Text).mid(start, end - start);
        out += QLatin1Char('\n');
        start = next;
    }
    return out;
}
