#ifndef KESTRO_TESTS_TOOLPROCESS_H
#define KESTRO_TESTS_TOOLPROCESS_H

#include <QByteArray>
#include <QStringList>

// What a run of one of the developer tools gave.
struct ToolRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the tool from the build's bin directory; exit code -1 when it crashed or hung.
ToolRun runTool(const char* tool, const QStringList& args);

// Fails the test unless the run was refused (status 1) with one line "tool: ..." that holds
// `says`, and printed nothing on standard output.
void expectRefusal(const ToolRun& run, const char* tool, const char* says);

#endif
