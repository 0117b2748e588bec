/*
 * Lets the user move macro names from the available list to a list of macros to delete and back,
 * then deletes exactly those on OK. init must run before the dialog is shown. It remembers the
 * Macros store and tags each row with its macro's index, so moving rows never loses which macro is
 * meant. accept removes the tagged indexes from the highest down and then closes. Cancel leaves
 * the store untouched. The captions, the two lists with the move buttons between them, and OK and
 * Cancel each sit in their own container at a fixed place.
 */
#include "DeleteMacro.h"

#include "DialogParts.h"
#include "Macros.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <vector>

using namespace DialogParts;

namespace {

// Single selection, so each Add or Remove click moves at most one row.
QListWidget* list(QWidget* parent, const char* name) {
    auto* l = widget<QListWidget>(parent, name);
    l->setMinimumSize(80, 100);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// Each row carries the index of its macro, so that two macros of one name stay apart. The
// selection is taken first: removing a selected row would select the next one.
void moveSelected(QListWidget* from, QListWidget* to) {
    QList<QListWidgetItem*> chosen;
    for (int row = 0; row < from->count(); ++row)
        if (from->item(row)->isSelected())
            chosen.append(from->item(row));
    // takeItem hands the row over without deleting it; addItem appends it, so moved rows end up in
    // the order they were moved, not in macro order.
    for (QListWidgetItem* item : chosen)
        to->addItem(from->takeItem(from->row(item)));
}

} // namespace

DeleteMacro::DeleteMacro(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DeleteMacro"));
    setModal(modal);
    // Equal minimum and maximum give a fixed size in design pixels; fitToFont scales both.
    setMinimumSize(600, 400);
    setMaximumSize(600, 400);
    setBaseSize(300, 100);

    QBoxLayout* layout5 = container(this, "layout5", 52, 50, 422, 32, false);
    // The captions are as high as their row: no room above or below them.
    layout5->setContentsMargins(11, 0, 11, 0);
    MLabel = label(layout5->parentWidget(), "MLabel", 80, 30);
    layout5->addWidget(MLabel);
    // Pushes the second caption to the right, over the list of macros to delete.
    stretch(layout5, 179, 30);
    DMacros = label(layout5->parentWidget(), "DMacros", 80, 25);
    layout5->addWidget(DMacros);

    QBoxLayout* layout20 = container(this, "layout20", 50, 90, 425, 102, false);
    QWidget* lists = layout20->parentWidget();
    MacroBox = list(lists, "MacroBox");
    layout20->addWidget(MacroBox);
    // The move buttons stack in a column between the two lists.
    QBoxLayout* moves = nested(true);
    Add = button(lists, "Add");
    Add->setMinimumSize(160, 25);
    moves->addWidget(Add);
    Remove = button(lists, "Remove");
    Remove->setMinimumSize(160, 25);
    moves->addWidget(Remove);
    layout20->addLayout(moves);
    Macrostodelete = list(lists, "Macrostodelete");
    layout20->addWidget(Macrostodelete);

    QBoxLayout* layout1 = container(this, "layout1", 110, 230, 266, 34, false);
    Ok = button(layout1->parentWidget(), "Ok");
    Ok->setMinimumSize(60, 25);
    layout1->addWidget(Ok);
    stretch(layout1, 111, 20);
    Cancel = button(layout1->parentWidget(), "Cancel");
    Cancel->setMinimumSize(60, 25);
    layout1->addWidget(Cancel);

    languageChange();
    resize(QSize(600, 400).expandedTo(minimumSizeHint()));
    DialogParts::fitToFont(this);

    // This connects to the overriding accept, so OK deletes before it closes.
    connect(Ok, &QPushButton::clicked, this, &DeleteMacro::accept);
    connect(Cancel, &QPushButton::clicked, this, &DeleteMacro::reject);
    connect(Add, &QPushButton::clicked, this, &DeleteMacro::addtoList);
    connect(Remove, &QPushButton::clicked, this, &DeleteMacro::removefromList);
}

void DeleteMacro::languageChange() {
    setWindowTitle(tr("Delete Macro"));
    MLabel->setText(tr("Available Macros"));
    DMacros->setText(tr("Macros to be deleted"));
    Add->setText(tr("Add to list ->"));
    Remove->setText(tr("Remove from list <-"));
    Ok->setText(tr("Ok"));
    Cancel->setText(tr("Cancel"));
}

// Clearing both lists lets init be called again on a reused dialog without mixing in old rows.
void DeleteMacro::init(Macros* macros) {
    Store = macros;
    MacroBox->clear();
    Macrostodelete->clear();
    for (int i = 0; i < macros->Names.size(); ++i) {
        auto* item = new QListWidgetItem(macros->Names.at(i), MacroBox);
        // The row keeps the macro's position in Names, so two macros with the same name stay
        // apart.
        item->setData(Qt::UserRole, i);
    }
}

void DeleteMacro::addtoList() {
    moveSelected(MacroBox, Macrostodelete);
}

void DeleteMacro::removefromList() {
    moveSelected(Macrostodelete, MacroBox);
}

void DeleteMacro::accept() {
    // Without init, Store is null and OK just closes without deleting anything.
    if (Store != nullptr) {
        std::vector<int> doomed;
        for (int row = 0; row < Macrostodelete->count(); ++row)
            doomed.push_back(Macrostodelete->item(row)->data(Qt::UserRole).toInt());
        // From the back, so that the indexes still to come keep their meaning.
        std::sort(doomed.rbegin(), doomed.rend());
        for (int index : doomed)
            Store->remove(index);
    }
    // The dialog closes as accepted even when nothing was picked.
    QDialog::accept();
}
