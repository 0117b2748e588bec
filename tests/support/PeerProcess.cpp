/*
 * Runs an external program with input on stdin and collects its stdout, its stderr and whether it
 * succeeded. A wrapper first looks the modem program up on the PATH.
 */
#include "PeerProcess.h"

#include <QProcess>
#include <QStandardPaths>

ProcessResult runProgram(const QString& program, const QStringList& args, const QByteArray& input) {
    ProcessResult result;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        result.error = program + ": " + p.errorString();
        return result;
    }
    p.write(input);
    p.closeWriteChannel();
    // A run that outlasts 60 s is killed and waited for, so the child does not outlive the call,
    // and only the timeout message comes back.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        result.error = program + " timed out";
        return result;
    }
    result.out = p.readAllStandardOutput();
    // After a finished run, error holds the program's stderr even when ok is true, so callers test
    // ok, not an empty error.
    result.error = QString::fromLocal8Bit(p.readAllStandardError());
    result.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return result;
}

ProcessResult minimodem(const QStringList& args, const QByteArray& input) {
    const QString program = QStandardPaths::findExecutable("minimodem");
    if (program.isEmpty()) {
        ProcessResult missing;
        missing.error = "minimodem not found on the PATH";
        return missing;
    }
    return runProgram(program, args, input);
}
