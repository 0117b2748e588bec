/*
 * Starts a tool from the build's bin directory with QProcess and gathers its exit code and both
 * output streams. expectRefusal checks the form every refusal takes.
 */
#include "ToolProcess.h"

#include <QProcess>
#include <gtest/gtest.h>

ToolRun runTool(const char* tool, const QStringList& args) {
    QProcess process;
    process.start(QString(KESTRO_BIN_DIR) + "/" + tool, args);
    // Two minutes at most; a hung tool gives -1 and "did not finish" in err.
    if (!process.waitForFinished(120000))
        return {-1, {}, "did not finish"};
    // A crash gives -1 instead of the exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

void expectRefusal(const ToolRun& run, const char* tool, const char* says) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QByteArray(tool) + ": ")) << run.err.constData();
    EXPECT_TRUE(run.err.contains(says)) << run.err.constData();
    EXPECT_EQ(run.err.count('\n'), 1);
    EXPECT_TRUE(run.out.isEmpty());
}
