/*
 * Decodes one code through a shift state that the caller keeps; only the shift codes and a space
 * change it.
 */
#include "BaudotTables.h"

int baudotDecode(int code, int& figures) {
    code &= 0x1f;
    if (code == BaudotFigs) {
        figures = 1;
        return 0;
    }
    if (code == BaudotLtrs) {
        figures = 0;
        return 0;
    }
    const int c = figures ? BaudotFigures[code] : BaudotLetters[code];
    if (c == ' ')
        figures = 0;
    return c;
}
