#include "ToolProcess.h"

#include <QProcess>

ToolRun runTool(const char* tool, const QStringList& args) {
    QProcess process;
    process.start(QString(KESTRO_BIN_DIR) + "/" + tool, args);
    if (!process.waitForFinished(120000))
        return {-1, {}, "did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
