/*
 * Shows one push button per macro in a vertically scrolling panel, each button's id being its
 * macro's index in Macros. Clicks go to callMacro with that id through the button group.
 * updateMacroWindow rebuilds the buttons from a store and lays them out. placeButtons stacks them
 * in one column whose row height comes from the settings font. Resize events redo the layout, and
 * font-change events set the fonts again. When the global settings.Font is set, it replaces the
 * widget font on the panel and on each button.
 */
#include "MacroWindow.h"

#include "Macros.h"
#include "Parameter.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int ScrollBarThickness = 16;
constexpr int Margin = 5;
constexpr int ButtonGap = 2;
constexpr int ButtonPadding = 10;
} // namespace

MacroWindow::MacroWindow(QWidget* parent, const char* name) : QScrollArea(parent) {
    setObjectName(QString::fromLatin1(name));
    MacroButtons = new QFrame();
    MacroButtons->setFrameShape(QFrame::NoFrame);
    MacroButtons->setLineWidth(0);
    MacroButtons->setMidLineWidth(0);
    MacroButtons->setContentsMargins(0, 0, 0, 0);
    // Parented to the panel, so it is deleted with it.
    Group = new QButtonGroup(MacroButtons);
    // The panel keeps the size placeButtons fixes; the scroll area does not stretch it.
    setWidgetResizable(false);
    setWidget(MacroButtons);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed width, which placeButtons subtracts from the panel width.
    verticalScrollBar()->setFixedWidth(ScrollBarThickness);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setFixedHeight(ScrollBarThickness);
    connect(Group, &QButtonGroup::idClicked, this, &MacroWindow::callMacro);
}

QPushButton* MacroWindow::button(int id) const {
    // Null for an id that no button holds.
    return qobject_cast<QPushButton*>(Group->button(id));
}

int MacroWindow::buttonCount() const {
    return int(Group->buttons().size());
}

void MacroWindow::updateMacroWindow(Macros* macros) {
    // A pressed button's macro may still be waiting for buffer room inside its click:
    // the old buttons leave the group and the screen now and are deleted once that is over.
    for (QAbstractButton* old : Group->buttons()) {
        Group->removeButton(old);
        // Without its shortcut, a button waiting for deletion no longer answers its key.
        old->setShortcut(QKeySequence());
        old->hide();
        old->deleteLater();
    }
    if (settings.Font != nullptr)
        MacroButtons->setFont(*settings.Font);
    // A null store leaves an empty panel.
    const qsizetype count = macros == nullptr ? 0 : macros->Names.size();
    for (qsizetype i = 0; i < count; ++i) {
        auto* b = new QPushButton(MacroButtons);
        if (settings.Font != nullptr)
            b->setFont(*settings.Font);
        // value() returns an empty string when there are fewer accelerators than names, and such a
        // button gets no shortcut.
        const QString accelerator = macros->Accelerators.value(i);
        if (accelerator.isEmpty()) {
            b->setText(macros->Names.at(i));
        } else {
            b->setText(macros->Names.at(i) + QStringLiteral(" (") + accelerator +
                       QStringLiteral(")"));
            // After the caption, whose mnemonic would otherwise replace it.
            b->setShortcut(QKeySequence::fromString(accelerator, QKeySequence::PortableText));
        }
        // The id is the macro index, which placeButtons and callMacro rely on.
        Group->addButton(b, int(i));
        b->show();
    }
    placeButtons();
    show();
}

int MacroWindow::lineHeight() const {
    return settings.Font != nullptr ? QFontMetrics(*settings.Font).height()
                                    : fontMetrics().height();
}

void MacroWindow::placeButtons() {
    // A panel narrower than its scroll bar, as while the window grows for a new font.
    const int w = std::max(0, width() - verticalScrollBar()->width());
    const int h = lineHeight();
    const int n = buttonCount();
    // Example: line height 20 and three buttons give 5 + 3 * (20 + 10 + 2) + 5 = 106 pixels.
    MacroButtons->setFixedSize(w, Margin + n * (h + ButtonPadding + ButtonGap) + Margin);
    for (int i = 0; i < n; ++i) {
        QPushButton* b = button(i);
        if (settings.Font != nullptr)
            b->setFont(*settings.Font);
        // With h = 20, button i sits at y = 5 + 32 * i, 30 high and w - 15 wide.
        b->setGeometry(Margin, Margin + i * (h + ButtonPadding + ButtonGap), w - 3 * Margin,
                       h + ButtonPadding);
    }
}

void MacroWindow::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeButtons();
}

void MacroWindow::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    // Any font change on the window applies the settings font to the panel and buttons again.
    if (event->type() == QEvent::FontChange)
        fontChange(font());
}

// The passed font is ignored; only settings.Font is applied, and nothing happens without it.
void MacroWindow::fontChange(const QFont&) {
    if (settings.Font == nullptr)
        return;
    MacroButtons->setFont(*settings.Font);
    for (int i = 0; i < buttonCount(); ++i)
        button(i)->setFont(*settings.Font);
}
