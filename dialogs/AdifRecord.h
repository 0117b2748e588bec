#ifndef KESTRO_ADIFRECORD_H
#define KESTRO_ADIFRECORD_H

#include "QsoInfo.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// One contact as one line of the ADIF log: UTF-8, every length counting bytes, closed by
// "<eor>" and a line feed. date is the contact's UTC date; mode is the channel's Mode, or
// none when no channel is active (then no MODE field).
QByteArray adifRecord(const QsoInfo& qso, const QString& ownCall, const QDate& date,
                      std::optional<int> mode);

// The form's time ("h:mm", "hh:mm" or "hhmm") as the four digits HHMM; an empty time gives
// an empty text; nullopt when the text is no time of day.
std::optional<QString> adifTime(const QString& formTime);

// The contact's UTC date: the form's date when it reads as d.M.yyyy (what Refresh writes,
// taken at the same moment as the time), otherwise todayUtc.
QDate contactDate(const QString& formDate, const QDate& todayUtc);

#endif
