#ifndef KESTRO_MACROWINDOW_H
#define KESTRO_MACROWINDOW_H

#include <QList>
#include <QScrollArea>

class Macros;
class QButtonGroup;
class QFrame;
class QPushButton;

// A scrolled column of one button per macro, in store order; button i sends macro i.
class MacroWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit MacroWindow(QWidget* parent = nullptr, const char* name = nullptr);

    // The column holding the buttons, and the group that numbers them.
    QFrame* MacroButtons = nullptr;
    QButtonGroup* Group = nullptr;

    QPushButton* button(int id) const;
    int buttonCount() const;

signals:
    void callMacro(int index);

public slots:
    void updateMacroWindow(Macros* macros);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void fontChange(const QFont& previous);

private:
    int lineHeight() const;
    void placeButtons();
    void newGroup();

    // The group's buttons by identifier: the group itself finds one only by searching.
    QList<QPushButton*> Buttons;
};

#endif
