/*
 * Reads a sent and a decoded text file, each decoded from UTF-8, measures the character error rate
 * of the decoded text against the sent one and prints the result line on stdout. A wrong argument
 * count, a path that is not a regular file or a file that fails to open ends the program with
 * status 1 and a one-line reason.
 */
#include "CharacterErrorRate.h"
#include "ToolOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
constexpr const char* Program = "kestro-cer";

bool readText(const QString& path, std::u32string* text, QString* error) {
    // A FIFO or device would block or never end.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        *error = path + ": not a regular file";
        return false;
    }
    // A missing path passes the check above and fails here, so its reason comes from the open
    // error.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": cannot open: " + file.errorString();
        return false;
    }
    *text = CharacterErrorRate::fromUtf8(file.readAll().toStdString());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2)
        return toolError(Program, "usage: kestro-cer SENT.txt DECODED.txt  (prints: CER DIST "
                                  "REFLEN START END)");
    std::u32string sent, decoded;
    QString error;
    // The short-circuit keeps the first file's error, and the decoded file is not read once the
    // sent one has failed.
    if (!readText(args.at(0), &sent, &error) || !readText(args.at(1), &decoded, &error))
        return toolError(Program, error);
    std::printf("%s\n", CharacterErrorRate::measure(sent, decoded).line().c_str());
    return 0;
}
