#ifndef KESTRO_TESTS_PEERPROCESS_H
#define KESTRO_TESTS_PEERPROCESS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProcessResult {
    bool ok = false; // started, finished normally with status 0
    QByteArray out;
    QString error;
};

// Runs a program with an argument list (no shell), feeding input on stdin.
ProcessResult runProgram(const QString& program, const QStringList& args,
                         const QByteArray& input = {});

// minimodem from the PATH, or a failed result saying it is missing.
ProcessResult minimodem(const QStringList& args, const QByteArray& input = {});

#endif
