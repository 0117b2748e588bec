/*
 * Declares the macro-editing dialog, its public widget pointers and the slots that load and store
 * an entry. The Macros store is not owned. Store stays null until init(); setText then does
 * nothing, and accept only warns.
 */
#ifndef KESTRO_EDITMACRO_H
#define KESTRO_EDITMACRO_H

#include <QDialog>

class Macros;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QTextEdit;

// Shows a chosen macro's text and accelerator for editing and stores both on OK.
class EditMacro : public QDialog {
    Q_OBJECT
public:
    EditMacro(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
              Qt::WindowFlags fl = {});

    QComboBox* SelectMacro;
    QLabel* textLabel1_3;
    QLineEdit* Accelerator;
    QLabel* textLabel1;
    QSpinBox* Position;
    QLabel* textLabel2;
    QTextEdit* Definition;
    QLabel* textLabel1_2;
    QListWidget* Keywords;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void init(Macros* macros);

protected slots:
    virtual void languageChange();
    void accept() override;

private slots:
    void setText(int entry);
    void insertKeyword(QListWidgetItem* item);

private:
    Macros* Store = nullptr;
};

#endif
