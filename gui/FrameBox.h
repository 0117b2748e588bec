#ifndef KESTRO_FRAMEBOX_H
#define KESTRO_FRAMEBOX_H

#include <QFrame>
#include <QString>

// A titled box with a real frame style (a group box can no longer take one). The title is
// drawn centred along the top edge; children are placed by their owners.
class FrameBox : public QFrame {
    Q_OBJECT
public:
    explicit FrameBox(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return Title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Title;
};

#endif
