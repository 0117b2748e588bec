// The layout checker on small fixtures: it must see a caption that left its field, a button at
// the dialog's edge and a row that moved, and must let the sound ones pass.
#include "LayoutCheck.h"
#include "DesignFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

std::string joined(const QStringList& faults) {
    return faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(LayoutCheck, CaptionMustStandBesideOrDirectlyAboveItsField) {
    struct Case {
        const char* name;
        QRect caption;
        const char* fault; // a part of the report, or nothing for a sound place
    };
    // The field stands at 200,100 150x22; the caption's text starts at its left edge and is
    // centred in its height.
    const Case cases[] = {
        {"beside", {130, 100, 60, 22}, nullptr},
        {"beside, taller than the field", {130, 90, 60, 42}, nullptr},
        {"above", {200, 76, 80, 20}, nullptr},
        {"above, starting a little to the left", {185, 76, 80, 20}, nullptr},
        {"on the field's row but far to the left", {10, 100, 60, 22}, "px left of its field"},
        {"beside but below the field's middle row", {130, 118, 60, 22}, "neither"},
        {"below the field", {200, 130, 80, 20}, "neither"},
        {"above and left of the field", {100, 76, 80, 20}, "neither"},
        {"far above the field", {200, 10, 80, 20}, "px above its field"},
    };
    const DesignFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget root;
        root.resize(400, 200);
        auto* caption = new QLabel(QStringLiteral("Name"), &root);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setGeometry(c.caption);
        auto* field = new QLineEdit(&root);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(200, 100, 150, 22);
        const QStringList faults = captionFaults(&root, {{"caption", "field"}});
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.isEmpty()) << joined(faults);
        } else {
            ASSERT_EQ(faults.size(), 1);
            EXPECT_TRUE(faults[0].contains(QLatin1String(c.fault))) << joined(faults);
        }
    }
}

TEST(LayoutCheck, MissingCaptionOrFieldIsAFault) {
    QWidget root;
    new QLabel(QStringLiteral("Name"), &root);
    const QStringList faults = captionFaults(&root, {{"caption", "field"}});
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QLatin1String("missing")));
}

TEST(LayoutCheck, ButtonsKeepHalfALineFromTheEdges) {
    const DesignFont font; // 11 pixels a line: 6 pixels of margin
    const struct {
        QRect button;
        bool fault;
    } cases[] = {{{10, 262, 80, 28}, false}, // 10 px from the bottom
                 {{10, 270, 80, 28}, true},  // 2 px
                 {{6, 6, 80, 28}, false},
                 {{4, 100, 80, 28}, true},
                 {{315, 100, 80, 28}, true}}; // 5 px from the right
    for (const auto& c : cases) {
        QWidget root;
        root.resize(400, 300);
        auto* b = new QPushButton(QStringLiteral("OK"), &root);
        b->setGeometry(c.button);
        EXPECT_EQ(edgeFaults(&root).size(), c.fault ? 1 : 0)
            << c.button.x() << "," << c.button.y() << ": " << joined(edgeFaults(&root));
    }
}

TEST(LayoutCheck, RowThatMovedAgainstTheGrownDesignIsAFault) {
    const Placement design{{"a", QRect(10, 20, 50, 20)}, {"b", QRect(10, 50, 50, 20)}};
    // Grown by 1.5: a stays at 15,30; b should stand at 15,75 but an empty band pushed it down.
    const Placement now{
        {"a", QRect(15, 30, 80, 30)}, {"b", QRect(15, 120, 80, 30)}, {"c", QRect(0, 0, 10, 10)}};
    const QStringList faults = proportionFaults(design, now, 1.5, 4);
    ASSERT_EQ(faults.size(), 1) << joined(faults);
    EXPECT_TRUE(faults[0].startsWith(QLatin1String("b:")));
    EXPECT_TRUE(proportionFaults(design, design, 1.0, 0).isEmpty());
}
