/*
 * Turns key presses and pasted text into codes in the transmit buffer and echoes them on three
 * display lines. Each character goes through queue, which refuses when no buffer is set or the
 * buffer is full, so the echo shows only what was queued. Line and Column track where the next
 * character lands, and gotoNextLine moves down a line or scrolls. The line edits only display
 * text: focus and mouse clicks go to this frame.
 */
#include "CTxWindow.h"

#include "CTxBuffer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>

namespace {
QLineEdit* makeLine(QWidget* parent, const char* name) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrame(false);
    // Keys and clicks belong to the entry, which keeps its own line and column.
    line->setFocusProxy(parent);
    // Clicks land on the frame, whose mousePressEvent puts the cursor back at Column.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// The key's 8-bit character; 0 for keys without one (arrows, function keys) and for control
// characters such as Escape or Delete, which are no text to send.
int keyCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const char16_t c = text.at(0).unicode();
    if (c > 0xff || c < 0x20 || c == 0x7f)
        return 0;
    return c;
}

int latin1Code(QChar c) {
    // Characters above Latin-1 become code 0.
    return c.unicode() <= 0xff ? c.unicode() : 0;
}
} // namespace

CTxWindow::CTxWindow(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMidLineWidth(1);
    setContentsMargins(2, 2, 2, 2);
    ClearButton = new QPushButton(this);
    ClearButton->setObjectName(QStringLiteral("Clear"));
    Zeile1 = makeLine(this, "Zeile1");
    Zeile2 = makeLine(this, "Zeile2");
    Zeile3 = makeLine(this, "Zeile3");
    languageChange();
    // Takes focus on a click, so typing reaches keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    connect(ClearButton, &QPushButton::clicked, this, &CTxWindow::clear);
    for (QLineEdit* line : {Zeile1, Zeile2, Zeile3})
        connect(line, &QLineEdit::returnPressed, this, &CTxWindow::gotoNextLine);
}

void CTxWindow::languageChange() {
    ClearButton->setText(tr("Clear"));
}

QLineEdit* CTxWindow::current() const {
    switch (Line) {
    case 0:
        return Zeile1;
    case 1:
        return Zeile2;
    default:
        return Zeile3;
    }
}

bool CTxWindow::queue(int code) {
    if (TxBuffer == nullptr || TxBuffer->Filled())
        return false;
    TxBuffer->insert(code);
    return true;
}

// With Column at 80 and the key 'a', a newline is queued first and the next line started, then 'a'
// is queued, so Column becomes 1. If the newline does not fit, the character is dropped as well.
void CTxWindow::queueAndEcho(int code) {
    if (Column + 1 > LineLength) {
        if (!queue(10))
            return;
        gotoNextLine();
    }
    if (!queue(code))
        return;
    ++Column;
    insert(static_cast<unsigned char>(code));
}

void CTxWindow::keyPressEvent(QKeyEvent* event) {
    // Beeps and ignores the event, so it can go on to the parent.
    if (TxBuffer == nullptr || TxBuffer->Filled()) {
        QApplication::beep();
        event->ignore();
        return;
    }
    // Ctrl+V pastes, and every other Ctrl combination is swallowed.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_V)
            pasteText(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        gotoNextLine();
        queue(10);
        break;
    case Qt::Key_CapsLock:
        break;
    case Qt::Key_Backspace:
        backspace();
        if (Column > 0)
            --Column;
        // Queued even when Column is already 0.
        TxBuffer->insert(TX_BACKSPACE);
        break;
    default: {
        // Unless exactly Shift is held, letters go to lower case: 'A' typed with Caps Lock on
        // gives 'a', and Alt or any other modifier lowers it too.
        int c = keyCharacter(event);
        // The C library's mapping: only plain letters change case.
        c = event->modifiers() == Qt::ShiftModifier ? std::toupper(c) : std::tolower(c);
        if (c == 0)
            return;
        queueAndEcho(c);
        break;
    }
    }
    event->accept();
}

void CTxWindow::pasteText(const QString& text) {
    // Rechecked for each character, so a long paste stops with a beep at the first code that no
    // longer fits.
    for (QChar c : text) {
        if (TxBuffer == nullptr || TxBuffer->Filled()) {
            // The rest does not fit; nothing of it is shown as if it would be sent.
            QApplication::beep();
            return;
        }
        queueAndEcho(latin1Code(c));
    }
}

void CTxWindow::insert(unsigned char c) {
    QLineEdit* line = current();
    // The code is shown as the Latin-1 character of the same value; end(false) leaves the cursor
    // after it without selecting anything.
    line->setText(line->text() + QChar(c));
    line->end(false);
}

void CTxWindow::backspace() {
    current()->backspace();
}

// Moves down until the third line, then scrolls the lines up by one and empties the bottom line.
void CTxWindow::gotoNextLine() {
    if (Line < 2) {
        ++Line;
    } else {
        Zeile1->setText(Zeile2->text());
        Zeile2->setText(Zeile3->text());
        Zeile3->clear();
    }
    Column = 0;
    current()->setCursorPosition(0);
}

void CTxWindow::clear() {
    Zeile1->clear();
    Zeile2->clear();
    Zeile3->clear();
    Column = 0;
    Line = 0;
    Zeile1->setCursorPosition(0);
    // Also empties the transmit buffer of whatever it still holds.
    if (TxBuffer != nullptr)
        TxBuffer->clear();
}

void CTxWindow::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    // The lines ignore the mouse, so a click cannot move their cursor; it is put back at Column.
    current()->setCursorPosition(Column);
}

void CTxWindow::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    calculateSizeofComponents();
}

void CTxWindow::calculateSizeofComponents() {
    const int W = width();
    const int H = height();
    const int h1 = H / 100;
    const int h3 = 3 * H / 100;
    // Four equal rows, for the three lines and the Clear button, under a 3 % top margin: H 94 and
    // W 369 give rows of 22 at y 2, 24 and 46 and the button at (296, 68, 73, 22).
    const int row = (H - 2 * h3 - h1) / 4;
    const int m = W / 100;
    Zeile1->setGeometry(m, h3, W - 2 * m, row);
    Zeile2->setGeometry(m, h3 + row, W - 2 * m, row);
    Zeile3->setGeometry(m, h3 + 2 * row, W - 2 * m, row);
    ClearButton->setGeometry(W - 20 * W / 100, h3 + 3 * row + h1, 20 * W / 100, row);
}
