/*
 * Builds the mode dialog at fixed rectangles: a list with one row per mode and, shown only for the
 * two RTTY modes, boxes for spacing, reverse, stop bits and parity. A list row number is the mode
 * value, so init selects the active mode's row directly and changeView receives a mode from the
 * row signal. setParameter and getParameter map ExtraParameter fields to the spin box, the reverse
 * button and the two button groups, whose ids are the stored parity and stop-bit values.
 */
#include "ModeMenu.h"

#include "DialogParts.h"
#include "ModeRows.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

bool isRtty(int mode) {
    return mode == RTTY || mode == RTTY2;
}

// Creates a radio button inside parent and registers it under id, the value getParameter later
// reads back through checkedId.
QRadioButton* radio(QWidget* parent, QButtonGroup* group, int id, const char* name,
                    const QRect& rect) {
    auto* r = new QRadioButton(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(rect);
    group->addButton(r, id);
    return r;
}

QGroupBox* titledBox(QWidget* parent, const char* name, const QRect& rect) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignHCenter);
    box->setGeometry(rect);
    return box;
}

QPushButton* rowButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(60, 20);
    return b;
}

} // namespace

ModeMenu::ModeMenu(int activeMode, QWidget* parent, const char* name, bool modal,
                   Qt::WindowFlags fl)
    : QDialog(parent, fl), ActiveMode(activeMode) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("ModeMenu"));
    setModal(modal);
    setSizeGripEnabled(true);
    setMinimumSize(350, 250);
    resize(QSize(350, 250).expandedTo(minimumSizeHint()));

    RxMode = new QListWidget(this);
    RxMode->setObjectName(QStringLiteral("RxMode"));
    RxMode->setGeometry(30, 20, 100, 160);
    RxMode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Spacing = titledBox(this, "Spacing", QRect(145, 20, 100, 60));
    RTTYSpacing = new QSpinBox(Spacing);
    RTTYSpacing->setObjectName(QStringLiteral("RTTYSpacing"));
    RTTYSpacing->setGeometry(10, 23, 80, 30);
    // Spacing is in hertz, as the suffix set in languageChange shows. It is limited to 0..999 and
    // starts at 170.
    RTTYSpacing->setRange(0, 999);
    RTTYSpacing->setValue(170);

    Reverse = new QRadioButton(this);
    Reverse->setObjectName(QStringLiteral("Reverse"));
    Reverse->setGeometry(260, 30, 80, 31);
    // Alone in the dialog: not exclusive, so that each click turns it over.
    Reverse->setAutoExclusive(false);
    Reverse->setChecked(true);

    Stopbits = titledBox(this, "Stopbits", QRect(150, 89, 80, 90));
    StopbitsIds = new QButtonGroup(this);
    // Rows 22 pixels apart, the height of a radio button at the design font.
    One = radio(Stopbits, StopbitsIds, 0, "One", QRect(10, 18, 60, 22));
    Onepoint5 = radio(Stopbits, StopbitsIds, 1, "Onepoint5", QRect(10, 40, 60, 22));
    Two = radio(Stopbits, StopbitsIds, 2, "Two", QRect(10, 62, 60, 22));
    // Together with the None check below, these give 1.5 stop bits and no parity until
    // setParameter replaces them.
    Onepoint5->setChecked(true);

    Parity = titledBox(this, "Parity", QRect(250, 90, 80, 90));
    ParityIds = new QButtonGroup(this);
    None = radio(Parity, ParityIds, 0, "None", QRect(10, 18, 60, 22));
    Odd = radio(Parity, ParityIds, 1, "Odd", QRect(10, 40, 60, 22));
    Even = radio(Parity, ParityIds, 2, "Even", QRect(10, 62, 60, 22));
    None->setChecked(true);

    QBoxLayout* row = DialogParts::container(this, "Layout1", 30, 190, 300, 50, false);
    // The buttons are parented to the widget the row layout belongs to, not to the dialog itself.
    QWidget* buttons = row->parentWidget();
    buttonOk = rowButton(buttons, "buttonOk");
    buttonOk->setDefault(true);
    buttonCancel = rowButton(buttons, "buttonCancel");
    row->addWidget(buttonOk);
    row->addItem(new QSpacerItem(110, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(buttonCancel);

    languageChange();
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before init, so init's setCurrentRow already runs changeView.
    connect(RxMode, &QListWidget::currentRowChanged, this, &ModeMenu::changeView);

    init();
}

ModeMenu::~ModeMenu() = default;

void ModeMenu::languageChange() {
    setWindowTitle(tr("Change Rx Mode"));
    Spacing->setTitle(tr("Spacing"));
    RTTYSpacing->setSuffix(tr(" Hz"));
    Reverse->setText(tr("Reverse"));
    Stopbits->setTitle(tr("Stopbits"));
    One->setText(tr("1"));
    Onepoint5->setText(tr("1.5"));
    Two->setText(tr("2"));
    Parity->setTitle(tr("Parity"));
    None->setText(tr("None"));
    Odd->setText(tr("Odd"));
    Even->setText(tr("Even"));
    buttonOk->setText(tr("&OK"));
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setText(tr("&Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}

void ModeMenu::init() {
    insertModeRows(RxMode);
    RxMode->setCurrentRow(ActiveMode);
    // A mode without a row selects nothing; its options stay hidden all the same.
    showOptions(isRtty(ActiveMode));
}

void ModeMenu::changeView(int mode) {
    // The range check keeps -1, which is sent when no row is current, away from item().
    if (mode >= 0 && mode < RxMode->count())
        RxMode->item(mode)->setSelected(true);
    // Any other mode, -1 included, hides the options.
    showOptions(isRtty(mode));
}

void ModeMenu::showOptions(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(Parity), static_cast<QWidget*>(Spacing),
                       static_cast<QWidget*>(Reverse), static_cast<QWidget*>(Stopbits)})
        w->setVisible(on);
}

void ModeMenu::setParameter(ExtraParameter p) {
    RTTYSpacing->setValue(p.spacing);
    // An id with no button in the group, for example a parity of 3, leaves the previous choice
    // checked.
    if (QAbstractButton* b = ParityIds->button(p.parity))
        b->setChecked(true);
    if (QAbstractButton* b = StopbitsIds->button(p.stopbits))
        b->setChecked(true);
    // Any nonzero reverse value checks the button, and getParameter returns it as 1.
    Reverse->setChecked(p.reverse != 0);
}

ExtraParameter ModeMenu::getParameter() const {
    ExtraParameter p;
    p.reverse = Reverse->isChecked() ? 1 : 0;
    // Returns the id given to the checked button in radio() above, 0 to 2.
    p.parity = ParityIds->checkedId();
    p.spacing = RTTYSpacing->value();
    p.stopbits = StopbitsIds->checkedId();
    return p;
}
