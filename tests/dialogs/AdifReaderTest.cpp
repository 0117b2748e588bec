// The log as another program sees it: adif-parser-ts, run by node, reads the file the form
// wrote, and every field must come back as it was typed.

#include "FixedClock.h"
#include "FocusLineEdit.h"
#include "Parameter.h"
#include "QSOData.h"
#include "TempHome.h"
#include "TypeText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using Record = std::map<QString, QString>;

// The records of an ADIF file as the independent parser reads them.
std::vector<Record> readWithParser(const QString& file) {
    const QString reader = QStringLiteral(KESTRO_ADIF_READER);
    QProcess node;
    node.start(QStandardPaths::findExecutable(QStringLiteral("node")),
               {reader + QStringLiteral("/read-adif.js"), file});
    EXPECT_TRUE(node.waitForFinished(30000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    EXPECT_TRUE(parsed.value(QStringLiteral("header")).isNull()) << "the log has no header";
    std::vector<Record> records;
    for (const QJsonValue& r : parsed.value(QStringLiteral("records")).toArray()) {
        Record record;
        const QJsonObject fields = r.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            record[it.key()] = it.value().toString();
        records.push_back(record);
    }
    return records;
}

void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

TEST(AdifReader, ReadsBackEveryFieldOfTheWrittenLogNonAsciiIncluded) {
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "node is not installed (scripts/install-deps.sh installs it): the log "
                        "is not read back by an independent ADIF parser";
    ASSERT_TRUE(QDir(QStringLiteral(KESTRO_ADIF_READER "/node_modules/adif-parser-ts")).exists())
        << "adif-parser-ts is missing: run scripts/install-deps.sh";

    TempHome home;
    settings = Parameter();
    settings.Callsign = QStringLiteral("DK2XY");
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    QSOData form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Contact {
        const char *call, *name, *qth, *locator, *frequency, *his, *mine, *time;
    };
    const Contact contacts[] = {
        {"DL1ABC", "Jürgen", "Zürich", "JN47", "14.070", "599", "579", "9:05"},
        {"SP9XYZ", "Łukasz", "Kraków", "", "20m", "", "", ""},
        {"JA1ABC", "ひろし", "東京", "PM95", "", "", "", "23:59"},
    };
    const std::vector<Record> expected = {
        {{"call", "DL1ABC"},
         {"operator", "DK2XY"},
         {"qth", "Zürich"},
         {"gridsquare", "JN47"},
         {"freq", "14.070"},
         {"qso_date", "20260304"},
         {"time_on", "0905"},
         {"rst_sent", "599"},
         {"rst_rcvd", "579"}},
        {{"call", "SP9XYZ"},
         {"operator", "DK2XY"},
         {"qth", "Kraków"},
         {"band", "20m"},
         {"qso_date", "20260304"}},
        {{"call", "JA1ABC"},
         {"operator", "DK2XY"},
         {"qth", "東京"},
         {"gridsquare", "PM95"},
         {"qso_date", "20260304"},
         {"time_on", "2359"}},
    };
    FocusLineEdit* const edits[] = {form.RemoteCallsign, form.OPName, form.QTHName, form.Loc,
                                    form.QSOFrequency,   form.HisRST, form.MineRST, form.QSOTime};
    for (const Contact& c : contacts) {
        const char* values[] = {c.call,      c.name, c.qth,  c.locator,
                                c.frequency, c.his,  c.mine, c.time};
        for (int i = 0; i < 8; ++i)
            type(edits[i], QString::fromUtf8(values[i]));
        QTest::mouseClick(form.Save, Qt::LeftButton);
    }

    const std::vector<Record> records = readWithParser(home.file(QStringLiteral("QSOData.adif")));
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i], expected[i]);
    }
    settings = Parameter();
}
