#include "QsoInfo.h"

// Seven fields start empty (not null); date and time stay null.
QsoInfo::QsoInfo()
    : RemoteCallsign(""), Name(""), QTH(""), Locator(""), Frequency(""), HisRST(""), MyRST("") {}
