#ifndef KESTRO_TEST_QSTRINGPRINTER_H
#define KESTRO_TEST_QSTRINGPRINTER_H

#include <QString>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

#endif
