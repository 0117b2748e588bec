#ifndef KESTRO_QSOINFO_H
#define KESTRO_QSOINFO_H

#include <QString>

// The record of one contact with another station.
class QsoInfo {
public:
    QsoInfo();
    QsoInfo(const QsoInfo& other) = default;
    QsoInfo& operator=(const QsoInfo& other) = default;
    ~QsoInfo() = default;

    QString RemoteCallsign;
    QString Name;
    QString QTH;
    QString Locator;
    QString Frequency;
    QString HisRST;
    QString MyRST;
    QString Date; // null until a contact is dated
    QString Time; // null until a contact is timed
};

#endif
