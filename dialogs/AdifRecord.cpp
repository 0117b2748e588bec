/*
 * Turns one logged contact into an ADIF record. Each field is written as <NAME:length>value, with
 * the length counted in UTF-8 bytes. CALL is always written, and the other text fields are skipped
 * when empty. A frequency that reads as a plain number becomes FREQ in MHz; any other non-empty
 * text goes out unchanged as BAND. adifTime and contactDate bring the form's time and date into
 * the forms ADIF expects.
 */
#include "AdifRecord.h"

#include "ModemTypes.h"

#include <QRegularExpression>

namespace {

// The length counts bytes rather than characters: "Zürich" has 6 characters but gives
// <QTH:7>Zürich.
void appendField(QByteArray& record, const char* name, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    record += '<';
    record += name;
    record += ':';
    record += QByteArray::number(bytes.size());
    record += '>';
    record += bytes;
}

void appendIfSet(QByteArray& record, const char* name, const QString& value) {
    if (!value.isEmpty())
        appendField(record, name, value);
}

// A frequency typed as a plain number (decimal point or comma), in MHz: a number below 1000
// is MHz, one from 1000 on kHz. The point is moved in the digits, so nothing is rounded.
std::optional<QString> frequencyInMHz(const QString& text) {
    // Accepts digits with an optional fraction, or a bare fraction such as ".5"; signs, units or
    // inner spaces give nullopt.
    static const QRegularExpression number(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    QString value = trimmed;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? value : value.left(point);
    qsizetype first = 0; // leading zeros do not count
    // Strips leading zeros but keeps the last digit: "007" gives "7", and "0" stays "0".
    while (first + 1 < whole.size() && whole[first] == QLatin1Char('0'))
        ++first;
    const QString kHz = whole.mid(first);
    // Three whole digits or fewer are already MHz and come back with the comma turned to a point:
    // "14,07" gives "14.07".
    if (kHz.size() < 4)
        return value;
    const QString fraction = point < 0 ? QString() : value.mid(point + 1);
    // "14070,5" gives kHz "14070", so the result is "14" + "." + "070" + "5" = "14.0705".
    return kHz.left(kHz.size() - 3) + QLatin1Char('.') + kHz.right(3) + fraction;
}

// RTTY and RTTY2 share one ADIF name; any mode not listed is written as PSK31.
QString modeText(int mode) {
    switch (mode) {
    case RTTY:
    case RTTY2:
        return QStringLiteral("RTTY");
    case MFSK16:
        return QStringLiteral("MFSK16");
    case QPSK:
        return QStringLiteral("QPSK31");
    default:
        return QStringLiteral("PSK31");
    }
}

} // namespace

std::optional<QString> adifTime(const QString& formTime) {
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):?(\\d{2})$"));
    const QString trimmed = formTime.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QRegularExpressionMatch m = time.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // The pattern lets through values such as "99:99", so the range is checked here.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    // Zero-padded: "9:05" gives "0905".
    return QStringLiteral("%1%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QDate contactDate(const QString& formDate, const QDate& todayUtc) {
    // Only a strict d.M.yyyy date counts; an empty or differently written date falls back to
    // todayUtc.
    const QDate date = QDate::fromString(formDate.trimmed(), QStringLiteral("d.M.yyyy"));
    return date.isValid() ? date : todayUtc;
}

QByteArray adifRecord(const QsoInfo& qso, const QString& ownCall, const QDate& date,
                      std::optional<int> mode) {
    QByteArray record;
    appendField(record, "CALL", qso.RemoteCallsign);
    appendIfSet(record, "OPERATOR", ownCall);
    appendIfSet(record, "QTH", qso.QTH);
    appendIfSet(record, "GRIDSQUARE", qso.Locator);
    if (const std::optional<QString> mhz = frequencyInMHz(qso.Frequency))
        appendField(record, "FREQ", *mhz);
    else
        appendIfSet(record, "BAND", qso.Frequency);
    if (date.isValid())
        record += "<QSO_DATE:8:d>" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // A time that does not parse is treated like an empty one, so no TIME_ON is written.
    appendIfSet(record, "TIME_ON", adifTime(qso.Time).value_or(QString()));
    // HisRST is the report sent and MyRST the one received.
    appendIfSet(record, "RST_SENT", qso.HisRST);
    appendIfSet(record, "RST_RCVD", qso.MyRST);
    if (mode)
        appendField(record, "MODE", modeText(*mode));
    record += "<eor>\n";
    return record;
}
