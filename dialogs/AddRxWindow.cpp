/*
 * Builds the dialog in which the user names a new receive channel, picks its mode from a list and
 * sets its frequency between 300 and 2500 Hz. One container at a fixed place holds a vertical
 * layout: a column of labels beside a column of fields, an expanding gap, then OK and Cancel. The
 * constructor sets the texts before fitToFont, because the fit measures captions. It then runs
 * init, which fills the mode list and proposes a title. OK and Cancel only accept or reject, so
 * the caller reads the fields afterwards.
 */
#include "AddRxWindow.h"

#include "DialogParts.h"
#include "ModeRows.h"
#include "Parameter.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using DialogParts::nested;
using DialogParts::widget;

namespace {

// Focus comes only by click, and neither button becomes the dialog's default, so Return in the
// title field presses neither of them.
QPushButton* plainButton(QWidget* parent, const char* name) {
    auto* b = widget<QPushButton>(parent, name);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

AddRxWindow::AddRxWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("AddRxWindow"));
    setModal(modal);
    setSizeGripEnabled(true);

    // The fields keep their place when the dialog is resized.
    auto* box = widget<QWidget>(this, "Layout");
    // Design pixels for a 10-pixel font; fitToFont scales this rectangle to the dialog's font.
    box->setGeometry(5, 19, 222, 174);
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(7, 7, 7, 7);
    outer->setSpacing(6);

    // One row of two columns, so that each label stays level with its field.
    QBoxLayout* fields = nested(false);
    QBoxLayout* labels = nested(true);
    QBoxLayout* values = nested(true);
    RxWindowName = widget<QLabel>(box, "RxWindowName");
    Modulation = widget<QLabel>(box, "Modulation");
    RxFrequency = widget<QLabel>(box, "RxFrequency");
    labels->addWidget(RxWindowName);
    labels->addWidget(Modulation);
    labels->addWidget(RxFrequency);

    TitleText = widget<QLineEdit>(box, "TitleText");
    RxMode = widget<QListWidget>(box, "RxMode");
    RxMode->setMinimumSize(135, 42);
    RxMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The scroll bar is always shown, so the list's width does not change when the rows outgrow
    // its height.
    RxMode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RxMode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frequency = widget<QSpinBox>(box, "Frequency");
    Frequency->setRange(300, 2500);
    Frequency->setValue(1000);
    values->addWidget(TitleText);
    values->addWidget(RxMode);
    values->addWidget(Frequency);
    fields->addLayout(labels);
    fields->addLayout(values);
    outer->addLayout(fields);

    // Takes any extra height, so the fields stay at the top and the buttons at the bottom.
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QBoxLayout* buttons = nested(false);
    buttonOk = plainButton(box, "buttonOk");
    buttonCancel = plainButton(box, "buttonCancel");
    buttons->addWidget(buttonOk);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(buttonCancel);
    outer->addLayout(buttons);

    resize(QSize(245, 211).expandedTo(minimumSizeHint()));
    // The texts must be in place before fitToFont, which sizes buttons and labels by their
    // captions.
    languageChange();
    DialogParts::fitToFont(this);

    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after languageChange, which clears TitleText and would otherwise wipe the proposed
    // title.
    init();
}

AddRxWindow::~AddRxWindow() = default;

void AddRxWindow::languageChange() {
    setWindowTitle(tr("Add another RxWIndow"));
    RxWindowName->setText(tr("Title"));
    Modulation->setText(tr("Mode"));
    RxFrequency->setText(tr("Rx Frequency"));
    TitleText->clear();
    Frequency->setSuffix(tr("Hz"));
    buttonOk->setText(tr("OK"));
    // An empty key sequence drops any keyboard shortcut the translated caption might bring.
    buttonOk->setShortcut(QKeySequence());
    buttonCancel->setText(tr("Cancel"));
    buttonCancel->setShortcut(QKeySequence());
}

void AddRxWindow::init() {
    insertModeRows(RxMode);
    // setCurrentRow takes the BPSK value as a row index.
    RxMode->setCurrentRow(BPSK);
    // For example, with 2 channels open the proposed title is "Rx 3".
    TitleText->setText(QStringLiteral("Rx %1").arg(settings.NumberOfRxChannels + 1));
}
