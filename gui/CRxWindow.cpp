/*
 * Shows received text in a fixed column of read-only one-line edits inside a scroll area.
 * Characters fill the current row, and a line end or a full row moves on; past the last row, every
 * row shifts up one. A trigger slides a window over received characters and emits once on a
 * case-insensitive match. While recording, rows shifted out at the top, and those left at the
 * stop, go to the file.
 */
#include "CRxWindow.h"

#include "Parameter.h"

#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int RowWidth = 625; // at least, however narrow the font
// Room beside the text inside a frameless row: the line edit's margins and its cursor.
constexpr int RowMargins = 8;
constexpr int ScrollBarThickness = 16;
// Shown in place of '0' when the Slashed0 setting is on, so rowWidth measures it too.
constexpr unsigned char SlashedZero = 0xF8;

// A row holds its longest line, every character the widest, without scrolling it sideways:
// a scrolled row would start in the middle of a word.
int rowWidth(const QFontMetrics& metrics) {
    // Takes the widest printable ASCII character or slashed zero and reserves RowLength of them
    // plus margins, never less than RowWidth.
    int widest = 0;
    for (char c = ' '; c <= '~'; ++c)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
    widest = std::max(widest, metrics.horizontalAdvance(QChar(SlashedZero)));
    return std::max(RowWidth, CRxWindow::RowLength * widest + RowMargins);
}

} // namespace

CRxWindow::CRxWindow(QWidget* parent, const char* name) : QScrollArea(parent) {
    setObjectName(QString::fromLatin1(name));
    // Parentless until setWidget below makes the scroll area its owner.
    LineBox = new QWidget();
    auto* column = new QVBoxLayout(LineBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The box takes exactly its rows' size, so the scroll area scrolls instead of squeezing them.
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (QLineEdit*& row : Lines) {
        row = new QLineEdit(LineBox);
        row->setFrame(false);
        row->setReadOnly(true);
        row->setFixedWidth(rowWidth(fontMetrics()));
        row->setMaxLength(RowLength);
        row->setFixedHeight(fontMetrics().height());
        column->addWidget(row);
    }
    setWidgetResizable(false);
    setWidget(LineBox);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setFixedWidth(ScrollBarThickness);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setFixedHeight(ScrollBarThickness);
}

CRxWindow::~CRxWindow() {
    // Rows still on screen belong in the recording too.
    if (RecordingOn)
        stopRecording();
}

// row must lie in 0 to Rows - 1; it is not checked.
QString CRxWindow::rowText(int row) const {
    return Lines[row]->text();
}

QColor CRxWindow::ground() const {
    return Lines[0]->palette().color(QPalette::Base);
}

void CRxWindow::updateRx(char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    // Carriage return and line feed each start a row, so CR LF leaves an empty row between lines.
    if (code == 10 || code == 13) {
        NeueZeile();
        return;
    }
    if (code == 8) {
        // A backspace at the start of a row is ignored; it never reaches into the row above.
        if (Column == 0)
            return;
        --Column;
        QLineEdit* row = Lines[ActLine];
        row->setText(row->text().left(Column));
        // The window drops its last character only when matchTrigger would have been collecting,
        // which keeps the two in step.
        if (TriggerActive && settings.RxTxStatus == STATUS_RECEIVING && !TriggerWindow.isEmpty())
            TriggerWindow.chop(1);
        return;
    }
    // The trigger sees the character as received, before the zero gets its slash.
    matchTrigger(QChar(code));
    const unsigned char shown = (code == '0' && settings.Slashed0) ? SlashedZero : code;
    QLineEdit* row = Lines[ActLine];
    row->setText(row->text() + QChar(shown));
    // When Column reaches RowLength, the row is full and the next one starts.
    if (++Column > RowLength - 1)
        NeueZeile();
    if (Column > 40)
        followHorizontally();
}

void CRxWindow::matchTrigger(QChar received) {
    if (!TriggerActive || settings.RxTxStatus != STATUS_RECEIVING)
        return;
    TriggerWindow.append(received);
    // The window never grows past the trigger text's length. With the trigger "cq", receiving x,
    // C, Q gives the windows x, xC, CQ, and the last one matches.
    if (TriggerWindow.size() > TriggerText.size())
        TriggerWindow.remove(0, 1);
    if (TriggerWindow.size() == TriggerText.size() &&
        TriggerWindow.toLower() == TriggerText.toLower()) {
        // Disarmed before emitting, so a match emits once until the trigger is armed again.
        TriggerActive = false;
        emit Triggered();
    }
}

void CRxWindow::followHorizontally() {
    QLineEdit* row = Lines[ActLine];
    const int x =
        row->fontMetrics().horizontalAdvance(row->text()) - horizontalScrollBar()->value();
    const int visible = viewport()->width();
    if (x > visible)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - visible + 40);
}

void CRxWindow::NeueZeile() {
    Column = 0;
    if (++ActLine > Rows - 1) {
        // The top row is written before it is shifted out, so the recording loses nothing.
        if (RecordingOn && RecordStream)
            writeRow(0);
        RemoveFirstLine();
        ActLine = Rows - 1;
    }
    QLineEdit* row = Lines[ActLine];
    const int vx = row->x() - horizontalScrollBar()->value();
    const int vy = row->y() - verticalScrollBar()->value();
    const int h = row->height();
    // A wholly visible row scrolls only if its start is hidden to the left. A row below the view
    // scrolls it down three rows; otherwise ensureVisible brings the row in.
    if (vy + h < viewport()->height() && vy > 0) {
        if (vx < 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + vx);
    } else if (vy > 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + vx);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 3 * Lines[0]->height());
    } else {
        ensureVisible(row->x(), row->y());
    }
}

void CRxWindow::RemoveFirstLine() {
    // Each row takes the text of the row below; row 0's text is dropped and the last row is
    // emptied.
    for (int i = 1; i < Rows; ++i)
        Lines[i - 1]->setText(Lines[i]->text());
    Lines[Rows - 1]->setText(QString());
}

void CRxWindow::clearRxWindow() {
    // Recording and trigger are left as they are.
    ActLine = 0;
    Column = 0;
    for (QLineEdit* row : Lines)
        row->setText(QString());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void CRxWindow::setColor(QColor colour) {
    for (QLineEdit* row : Lines) {
        QPalette p = row->palette();
        p.setColor(QPalette::Text, colour);
        p.setColor(QPalette::WindowText, colour);
        row->setPalette(p);
    }
}

void CRxWindow::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fontChange(font());
}

void CRxWindow::fontChange(const QFont&) {
    for (QLineEdit* row : Lines) {
        // Sized from the scroll area's own font metrics, as in the constructor.
        row->setFixedWidth(rowWidth(fontMetrics()));
        row->setFixedHeight(fontMetrics().height());
    }
}

void CRxWindow::activateTrigger(QString text) {
    // An empty text would match whatever arrives; arming with it leaves the trigger off.
    TriggerActive = !text.isEmpty();
    TriggerText = text;
    TriggerWindow.clear();
}

void CRxWindow::deactivateTrigger() {
    TriggerActive = false;
}

bool CRxWindow::startRecording(const QString& fileName) {
    RecordFile.setFileName(fileName);
    // Appending keeps what earlier sessions recorded for this channel.
    if (!RecordFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QMessageBox::warning(
            this, QStringLiteral("Warning"),
            tr("Cannot record to %1:\n%2").arg(fileName, RecordFile.errorString()));
        return false;
    }
    RecordingOn = true;
    RecordStream = std::make_unique<QTextStream>(&RecordFile);
    return true;
}

// Needs an open RecordStream; both callers check it first.
void CRxWindow::writeRow(int row) {
    *RecordStream << Lines[row]->text() << '\n';
    // Written through at once, so nothing waits in a buffer when the program ends.
    RecordStream->flush();
}

void CRxWindow::stopRecording() {
    // Writes rows 0 to ActLine, the rows filled so far. Without a stream it writes nothing, but
    // the file is still closed.
    if (RecordStream)
        for (int i = 0; i <= ActLine; ++i)
            writeRow(i);
    RecordStream.reset();
    RecordFile.close();
    RecordingOn = false;
}
