/*
 * Exercises the contact form QSOData end to end. Fields are typed and committed with Return or by
 * losing focus, and each commit is copied both into the form's working record and into the shared
 * settings.CurrentQso. Save appends one ADIF line to the log in a temporary home, once per commit,
 * while Clear empties everything and Refresh stamps the UTC date and time. Failures show a modal
 * message that ModalCatcher intercepts, and FixedClock pins "now" so that the dates in the log are
 * known.
 */
#include "FixedClock.h"
#include "FocusLineEdit.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "QSOData.h"
#include "TempHome.h"
#include "TypeText.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ContactForm : public testing::Test {
protected:
    // The form must be the active window, or setFocus and the synthetic keys never reach its
    // edits.
    void SetUp() override {
        settings = Parameter();
        Form = std::make_unique<QSOData>();
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void TearDown() override {
        // The form is destroyed while the temporary home still exists, and only then are the
        // shared settings returned to their defaults for the next test.
        Form.reset();
        settings = Parameter();
    }

    // Focus comes first so that the keys go to this edit; Return then commits the text.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->clear();
        typeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void save() { QTest::mouseClick(Form->Save, Qt::LeftButton); }
    // Gives an empty array while the log does not exist, so comparisons never fail on a missing
    // file.
    QByteArray log() const {
        QFile f(Home.file(QStringLiteral("QSOData.adif")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before Form so it outlives the form even without TearDown, since members are
    // destroyed in reverse order.
    TempHome Home;
    std::unique_ptr<QSOData> Form;
};

} // namespace

TEST_F(ContactForm, SaveAppendsWhatTheEditsShowOncePerCommit) {
    settings.Callsign = QStringLiteral("DK2XY");
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    type(Form->QTHName, QStringLiteral("Bonn"));
    type(Form->HisRST, QStringLiteral("599"));
    // Typed but never committed with Return: Save commits it.
    Form->MineRST->setFocus();
    QTest::keyClicks(Form->MineRST, QStringLiteral("579"));
    save();
    const QByteArray one = "<CALL:6>DL1ABC<OPERATOR:5>DK2XY<QTH:4>Bonn<QSO_DATE:8:d>20260304"
                           "<RST_SENT:3>599<RST_RCVD:3>579<eor>\n";
    EXPECT_EQ(log(), one);
    // Save committed the pending text into the shared contact as well as into the log.
    EXPECT_EQ(settings.CurrentQso->MyRST, "579");

    save();
    EXPECT_EQ(log(), one) << "a second Save without a commit writes nothing";

    // Return on an unchanged field is a commit all the same.
    Form->QTHName->setFocus();
    QTest::keyClick(Form->QTHName, Qt::Key_Return);
    save();
    // The Return commit re-arms Save, which appends the same record a second time.
    EXPECT_EQ(log(), one + one);
}

// Without a callsign, or with an empty log name, Save creates no file. The failed attempts do not
// use up the commit, so the later Save still writes. With the default settings no OPERATOR field
// appears, since CALL is followed directly by QTH.
TEST_F(ContactForm, NothingIsWrittenWithoutCallsignOrLogName) {
    type(Form->QTHName, QStringLiteral("Bonn"));
    save();
    EXPECT_FALSE(QFile::exists(Home.file(QStringLiteral("QSOData.adif"))));

    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    settings.QsoFile = QString();
    save();
    EXPECT_FALSE(QFile::exists(Home.file(QStringLiteral("QSOData.adif"))));

    settings.QsoFile = QStringLiteral("QSOData.adif");
    save();
    EXPECT_TRUE(log().startsWith("<CALL:6>DL1ABC<QTH:4>Bonn"));
}

TEST_F(ContactForm, EveryFocusLossCommitsEvenAnUnchangedText) {
    type(Form->OPName, QStringLiteral("Jürgen"));
    EXPECT_EQ(settings.CurrentQso->Name, "Jürgen");

    // Changed behind the form's back, the shared value is overwritten on the next focus loss, even
    // though the edit's text did not change.
    settings.CurrentQso->Name = QStringLiteral("changed elsewhere");
    Form->OPName->setFocus();
    Form->QTHName->setFocus();
    EXPECT_EQ(settings.CurrentQso->Name, "Jürgen");
    EXPECT_EQ(Form->workingRecord().Name, "Jürgen");

    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    save();
    // The name is kept in the form's records but never written to the log.
    EXPECT_FALSE(log().contains("Jürgen")) << "the name is not a field of the log";
}

TEST_F(ContactForm, ClearEmptiesFormRecordAndSharedContact) {
    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    type(Form->Loc, QStringLiteral("JO30"));
    QTest::mouseClick(Form->Refresh, Qt::LeftButton);
    QTest::mouseClick(Form->Clear, Qt::LeftButton);

    for (QLineEdit* e : Form->findChildren<FocusLineEdit*>())
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    for (const QsoInfo* q :
         {&Form->workingRecord(), static_cast<const QsoInfo*>(settings.CurrentQso.get())}) {
        EXPECT_EQ(q->RemoteCallsign, "");
        EXPECT_EQ(q->Locator, "");
        EXPECT_TRUE(q->Date.isNull());
        EXPECT_TRUE(q->Time.isNull());
    }
    save();
    EXPECT_FALSE(QFile::exists(Home.file(QStringLiteral("QSOData.adif"))));
}

TEST_F(ContactForm, RefreshStampsUtcAndTheLogKeepsItsDate) {
    // 01:30 local on the 5th with UTC two hours behind is 23:30 on the 4th.
    FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(1, 30)));
    settings.Timeoffset = -2;
    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    QTest::mouseClick(Form->Refresh, Qt::LeftButton);
    EXPECT_EQ(Form->QSOTime->text(), "23:30");
    // The date is shown as day.month.year, with no leading zero on the day.
    EXPECT_EQ(Form->QsoDate->text(), "4.03.2026");
    EXPECT_EQ(settings.CurrentQso->Time, "23:30");
    EXPECT_EQ(settings.CurrentQso->Date, "4.03.2026");

    // Saved a little later, after midnight UTC: the contact still belongs to the 4th.
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(2, 10)));
    save();
    EXPECT_EQ(log(), "<CALL:6>DL1ABC<QSO_DATE:8:d>20260304<TIME_ON:4>2330<eor>\n");

    // A time typed without a date takes today's UTC date.
    QTest::mouseClick(Form->Clear, Qt::LeftButton);
    type(Form->RemoteCallsign, QStringLiteral("G3X"));
    // The clock still reads 02:10 on the 5th with an offset of -2, which is 00:10 UTC on the 5th,
    // so the log takes 20260305.
    type(Form->QSOTime, QStringLiteral("0:05"));
    save();
    EXPECT_TRUE(log().endsWith("<CALL:3>G3X<QSO_DATE:8:d>20260305<TIME_ON:4>0005<eor>\n"));
}

TEST_F(ContactForm, LogThatCannotBeWrittenWarnsAndKeepsTheContactForAnotherSave) {
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    // One path lies in a folder that does not exist, and the other is a device whose writes fail.
    // Each gives a warning captioned Kestro that names the path.
    const char* unwritable[] = {"no/such/folder/QSOData.adif", "/dev/full"};
    for (const char* path : unwritable) {
        SCOPED_TRACE(path);
        settings.QsoFile = QString::fromLatin1(path);
        ModalCatcher catcher;
        save();
        EXPECT_TRUE(catcher.caught());
        EXPECT_EQ(catcher.caption(), "Kestro");
        EXPECT_TRUE(catcher.text().contains(QString::fromLatin1(path)))
            << catcher.text().toStdString();
    }
    // Nothing was counted as saved: the same Save goes through once the name is mended.
    settings.QsoFile = QStringLiteral("QSOData.adif");
    save();
    EXPECT_EQ(log(), "<CALL:6>DL1ABC<QSO_DATE:8:d>20260304<eor>\n");
}

TEST_F(ContactForm, TimeThatIsNoTimeOfDayIsRefusedWithAWarning) {
    type(Form->RemoteCallsign, QStringLiteral("DL1ABC"));
    // "noon" is not a time of day, so Save warns, quotes the text and creates no log at all.
    type(Form->QSOTime, QStringLiteral("noon"));
    ModalCatcher catcher;
    save();
    EXPECT_TRUE(catcher.caught());
    EXPECT_TRUE(catcher.text().contains("noon"));
    EXPECT_FALSE(QFile::exists(Home.file(QStringLiteral("QSOData.adif"))));
}

TEST_F(ContactForm, InitShowsTheSharedContact) {
    settings.CurrentQso->RemoteCallsign = QStringLiteral("OK1AB");
    settings.CurrentQso->Frequency = QStringLiteral("20m");
    settings.CurrentQso->Time = QStringLiteral("7:15");
    // init copies the shared contact into the edits as stored: "7:15" stays unpadded, and the
    // unset name stays empty.
    Form->init();
    EXPECT_EQ(Form->RemoteCallsign->text(), "OK1AB");
    EXPECT_EQ(Form->QSOFrequency->text(), "20m");
    EXPECT_EQ(Form->QSOTime->text(), "7:15");
    EXPECT_EQ(Form->OPName->text(), "");
}

// Plain numbers below 1000 are MHz and pass through as typed ("432", "999.9"). From 1000 on they
// are kHz divided by 1000, keeping at least three decimals: 14070 gives 14.070, 3573,5 gives
// 3.5735 and 10489550 gives 10489.550. A leading zero or surrounding blanks change nothing. Text
// that is not one number goes unchanged into BAND.
TEST_F(ContactForm, FrequencyBelowAThousandIsMHzAndFromAThousandOnKHz) {
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    const struct {
        const char* typed;
        const char* field;
    } cases[] = {
        {"14070", "<FREQ:6>14.070"},        {"144174", "<FREQ:7>144.174"},
        {"7.035", "<FREQ:5>7.035"},         {"999.9", "<FREQ:5>999.9"},
        {"1000", "<FREQ:5>1.000"},          {"3573,5", "<FREQ:6>3.5735"},
        {" 7074 ", "<FREQ:5>7.074"},        {"01000", "<FREQ:5>1.000"},
        {"10489550", "<FREQ:9>10489.550"},  {"432", "<FREQ:3>432"},
        {"14.070.1", "<BAND:8>14.070.1"},   {"20m", "<BAND:3>20m"},
        {"14070 kHz", "<BAND:9>14070 kHz"},
    };
    QByteArray expected;
    for (const auto& c : cases) {
        // The callsign is typed again in each round, so every Save has a fresh commit and appends
        // a new line.
        type(Form->RemoteCallsign, QStringLiteral("G3X"));
        type(Form->QSOFrequency, QString::fromUtf8(c.typed));
        save();
        expected += "<CALL:3>G3X" + QByteArray(c.field) + "<QSO_DATE:8:d>20260304<eor>\n";
    }
    EXPECT_EQ(log().toStdString(), expected.toStdString());
}
