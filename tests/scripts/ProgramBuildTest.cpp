// What `make run` configures: the program's tree alone, found without GoogleTest and Google
// Benchmark, so that neither they nor any test, benchmark or fuzz replay is built first.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Outcome r;
    if (!p.waitForFinished(300000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace

TEST(ProgramBuild, WithoutTheTestsOnlyTheProgramAndItsLibrariesAreTargets) {
    const QString cmake = QStandardPaths::findExecutable("cmake");
    ASSERT_FALSE(cmake.isEmpty());
    QTemporaryDir build;
    ASSERT_TRUE(build.isValid());
    // As make run configures it, with the test packages out of reach.
    const Outcome configure =
        runTool(cmake, {"-S", KESTRO_SOURCE_DIR, "-B", build.path(), "-DKESTRO_TESTS=OFF",
                        "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                        "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"});
    ASSERT_EQ(configure.exitCode, 0) << configure.output.toStdString();

    const Outcome help = runTool(cmake, {"--build", build.path(), "--target", "help"});
    ASSERT_EQ(help.exitCode, 0) << help.output.toStdString();
    QStringList targets;
    for (const QString& line : help.output.split('\n'))
        if (line.startsWith("... "))
            targets << line.mid(4).section(' ', 0, 0);
    EXPECT_TRUE(targets.contains("kestro")) << targets.join(' ').toStdString();
    // "test" is ctest's own target, no executable.
    for (const QString& t : targets) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_FALSE(t.endsWith("_tests") || t.contains("bench") || t.contains("fuzz") ||
                     t.contains("gtest") || t.contains("test_support"));
    }
}
