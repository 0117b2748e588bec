/*
 * Checks the ADIF writer and its two helpers against fixed tables. adifRecord turns a contact, the
 * own call, a date and an optional mode into one line of bytes, and the cases fix the field order,
 * the byte-counted lengths, whether a frequency goes into FREQ or BAND, and that Name never
 * reaches the output. adifTime and contactDate are then checked on their own, against valid and
 * invalid input.
 */
#include "AdifRecord.h"
#include "ModemTypes.h"

#include <gtest/gtest.h>

namespace {

// Every field left at "" stays empty, and adifRecord leaves empty fields out of the record, so
// each case names only the fields it tests.
QsoInfo contact(const char* call, const char* qth = "", const char* locator = "",
                const char* frequency = "", const char* time = "", const char* his = "",
                const char* mine = "") {
    QsoInfo q;
    q.RemoteCallsign = QString::fromUtf8(call);
    q.QTH = QString::fromUtf8(qth);
    q.Locator = QString::fromUtf8(locator);
    q.Frequency = QString::fromUtf8(frequency);
    q.Time = QString::fromUtf8(time);
    q.HisRST = QString::fromUtf8(his);
    q.MyRST = QString::fromUtf8(mine);
    return q;
}

} // namespace

TEST(AdifRecord, WritesOneLineWithByteLengthsInFieldOrder) {
    const QDate day(2026, 3, 4);
    struct Case {
        const char* what;
        QsoInfo qso;
        const char* ownCall;
        std::optional<int> mode;
        const char* expected;
    };
    QsoInfo named = contact("DL1ABC");
    named.Name = QStringLiteral("Jürgen"); // the name is kept in the record, never logged
    // Lengths count UTF-8 bytes, not characters: "Kraków" has 6 characters but ó takes two bytes,
    // so QTH:7; "東京" has 2 characters of three bytes each, so QTH:6. RTTY2 is written as RTTY,
    // mode 9 gives PSK31 as BPSK does, nullopt gives no MODE, and an empty own call gives no
    // OPERATOR. " 14,0705 " is trimmed and its comma becomes a point, while "25:00" leaves TIME_ON
    // out.
    const Case cases[] = {
        {"every field", contact("DL1ABC", "Bonn", "JO30", "14.070", "9:05", "599", "579"), "DK2XY",
         QPSK,
         "<CALL:6>DL1ABC<OPERATOR:5>DK2XY<QTH:4>Bonn<GRIDSQUARE:4>JO30<FREQ:6>14.070"
         "<QSO_DATE:8:d>20260304<TIME_ON:4>0905<RST_SENT:3>599<RST_RCVD:3>579"
         "<MODE:6>QPSK31<eor>\n"},
        {"empty fields and no channel", contact("W1AW"), "", std::nullopt,
         "<CALL:4>W1AW<QSO_DATE:8:d>20260304<eor>\n"},
        {"name left out", named, "", BPSK,
         "<CALL:6>DL1ABC<QSO_DATE:8:d>20260304<MODE:5>PSK31<eor>\n"},
        {"non-ASCII counts bytes", contact("SP9X", "Kraków", "", "", "", "", ""), "", RTTY,
         "<CALL:4>SP9X<QTH:7>Kraków<QSO_DATE:8:d>20260304<MODE:4>RTTY<eor>\n"},
        {"three-byte characters", contact("JA1A", "東京"), "", MFSK16,
         "<CALL:4>JA1A<QTH:6>東京<QSO_DATE:8:d>20260304<MODE:6>MFSK16<eor>\n"},
        {"band as typed", contact("G3X", "", "", "20m"), "", RTTY2,
         "<CALL:3>G3X<BAND:3>20m<QSO_DATE:8:d>20260304<MODE:4>RTTY<eor>\n"},
        {"band with unit", contact("G3X", "", "", "7 MHz"), "", 9,
         "<CALL:3>G3X<BAND:5>7 MHz<QSO_DATE:8:d>20260304<MODE:5>PSK31<eor>\n"},
        {"decimal comma", contact("G3X", "", "", " 14,0705 "), "", std::nullopt,
         "<CALL:3>G3X<FREQ:7>14.0705<QSO_DATE:8:d>20260304<eor>\n"},
        {"whole MHz", contact("G3X", "", "", "7"), "", std::nullopt,
         "<CALL:3>G3X<FREQ:1>7<QSO_DATE:8:d>20260304<eor>\n"},
        {"time after midnight", contact("G3X", "", "", "", "0:07"), "", std::nullopt,
         "<CALL:3>G3X<QSO_DATE:8:d>20260304<TIME_ON:4>0007<eor>\n"},
        {"time no time of day", contact("G3X", "", "", "", "25:00"), "", std::nullopt,
         "<CALL:3>G3X<QSO_DATE:8:d>20260304<eor>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(adifRecord(c.qso, QString::fromUtf8(c.ownCall), day, c.mode),
                  QByteArray(c.expected));
    }
}

TEST(AdifRecord, TimeBecomesFourDigits) {
    struct Case {
        const char* form;
        std::optional<QString> adif;
    };
    // An empty form time gives an empty but present QString, meaning no time, while text that is
    // no time of day gives nullopt. Both "H:MM" and four bare digits are accepted and padded, so "
    // 7:45 " is trimmed to 0745. Minutes need two digits ("9:5"), hours stop at 23 and minutes at
    // 59, and seconds are refused.
    const Case cases[] = {
        {"9:05", QStringLiteral("0905")},
        {"23:30", QStringLiteral("2330")},
        {"0:00", QStringLiteral("0000")},
        {"1230", QStringLiteral("1230")},
        {" 7:45 ", QStringLiteral("0745")},
        {"", QString()},
        {"24:00", std::nullopt},
        {"12:60", std::nullopt},
        {"9:5", std::nullopt},
        {"noon", std::nullopt},
        {"12:30:15", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(adifTime(QString::fromUtf8(c.form)), c.adif);
    }
}

// The stamp is read as day.month.year with a one-digit day allowed ("4.03.2026"). Empty text,
// words and impossible dates such as 31 February all fall back to the given today.
TEST(AdifRecord, DateIsTheFormsStampElseToday) {
    const QDate today(2026, 3, 5);
    EXPECT_EQ(contactDate(QStringLiteral("4.03.2026"), today), QDate(2026, 3, 4));
    EXPECT_EQ(contactDate(QStringLiteral("31.12.2025"), today), QDate(2025, 12, 31));
    EXPECT_EQ(contactDate(QString(), today), today);
    EXPECT_EQ(contactDate(QStringLiteral("yesterday"), today), today);
    EXPECT_EQ(contactDate(QStringLiteral("31.02.2026"), today), today);
}
