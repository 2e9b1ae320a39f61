// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/ui/window_test_support.h"
#include "ui/qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Runs the real message boxes and checks their button labels, icon, default button and the answer
// they return. A modal call does not come back until its box closes, so each test first queues a
// timer callback that fires inside the box's own event loop. The callback finds the active box,
// records what it shows into shared objects and then replies by click or key, which lets the call
// return. The recorded values are compared after that.
enum class Kind { Information, Warning, Error, Question, QuestionNoDefault };
enum class Reply { ClickFirst, ClickSecond, Enter, Escape };

// The reply picks its button by position in this list, so ClickSecond needs two entries. For the
// three kinds without a question, the answer is not compared.
struct BoxCase {
    const char* name;
    Kind kind;
    Reply reply;
    QStringList buttons; // left to right
    QMessageBox::Icon icon;
    bool answer; // for questions
};

class QtMessageBoxesTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxesTest, CzechButtonsAndTheAskedDefault) {
    const BoxCase& c = GetParam();
    QWidget parent;
    parent.show();
    QtMessageBoxes boxes;

    // The callback captures by copy; shared pointers make its copies refer to the same objects
    // that the test reads after the box has closed.
    auto seen = std::make_shared<QStringList>();
    auto icon = std::make_shared<QMessageBox::Icon>(QMessageBox::NoIcon);
    auto default_text = std::make_shared<QString>();
    QTimer::singleShot(0, &parent, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        *icon = box->icon();
        QList<QAbstractButton*> buttons = box->buttons();
        // QMessageBox does not promise its button list in screen order, so the buttons are put in
        // order by their horizontal position.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        for (QAbstractButton* button : buttons) {
            seen->append(button->text());
        }
        if (box->defaultButton() != nullptr) {
            *default_text = box->defaultButton()->text();
        }
        switch (c.reply) {
        case Reply::ClickFirst:
        case Reply::ClickSecond: {
            // The button is found by its label, so the click reaches the intended one wherever the
            // platform's layout puts it: ClickFirst on a question means "Ano".
            const QString wanted = c.buttons[c.reply == Reply::ClickFirst ? 0 : 1];
            for (QAbstractButton* button : buttons) {
                if (button->text() == wanted) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            break;
        }
        case Reply::Enter:
            // The key goes to the box and not to a button, so it is the default button that
            // answers.
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Reply::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    });

    bool answer = false;
    switch (c.kind) {
    case Kind::Information:
        boxes.information(&parent, "Titulek", "Text");
        break;
    case Kind::Warning:
        boxes.warning(&parent, "Titulek", "Text");
        break;
    case Kind::Error:
        boxes.error(&parent, "Titulek", "Text");
        break;
    case Kind::Question:
        answer = boxes.ask_yes_no(&parent, "Titulek", "Text", MessageBoxes::Default::Yes);
        break;
    case Kind::QuestionNoDefault:
        answer = boxes.ask_yes_no(&parent, "Titulek", "Text", MessageBoxes::Default::No);
        break;
    }
    QStringList sorted_seen = *seen;
    QStringList sorted_expected = c.buttons;
    // Platforms order dialog buttons differently, so both lists are sorted by label and the
    // comparison covers which buttons exist, not where they stand.
    sorted_seen.sort();
    sorted_expected.sort();
    EXPECT_EQ(sorted_seen, sorted_expected);
    EXPECT_EQ(*icon, c.icon);
    if (c.kind == Kind::Question || c.kind == Kind::QuestionNoDefault) {
        // The default follows the argument of ask_yes_no: Default::Yes must show as "Ano" and
        // Default::No as "Ne".
        EXPECT_EQ(*default_text, c.kind == Kind::Question ? "Ano" : "Ne");
        EXPECT_EQ(answer, c.answer);
    }
}

// Enter is tried on both kinds of question: it gives true where the default is yes and false where
// it is no. The second kind also carries the warning icon in place of the question icon.
INSTANTIATE_TEST_SUITE_P(
    Replies, QtMessageBoxesTest,
    ::testing::Values(
        BoxCase{"InformationOk",
                Kind::Information,
                Reply::ClickFirst,
                {"OK"},
                QMessageBox::Information,
                false},
        BoxCase{"WarningOk", Kind::Warning, Reply::Enter, {"OK"}, QMessageBox::Warning, false},
        BoxCase{"ErrorOk", Kind::Error, Reply::Escape, {"OK"}, QMessageBox::Critical, false},
        BoxCase{"QuestionYes",
                Kind::Question,
                Reply::ClickFirst,
                {"Ano", "Ne"},
                QMessageBox::Question,
                true},
        BoxCase{"QuestionNo",
                Kind::Question,
                Reply::ClickSecond,
                {"Ano", "Ne"},
                QMessageBox::Question,
                false},
        BoxCase{"QuestionEnterIsYes",
                Kind::Question,
                Reply::Enter,
                {"Ano", "Ne"},
                QMessageBox::Question,
                true},
        BoxCase{"QuestionEscapeIsNo",
                Kind::Question,
                Reply::Escape,
                {"Ano", "Ne"},
                QMessageBox::Question,
                false},
        // Guarding against a loss: Enter must not throw the user's work away.
        BoxCase{"LossQuestionEnterIsNo",
                Kind::QuestionNoDefault,
                Reply::Enter,
                {"Ano", "Ne"},
                QMessageBox::Warning,
                false},
        BoxCase{"LossQuestionYes",
                Kind::QuestionNoDefault,
                Reply::ClickFirst,
                {"Ano", "Ne"},
                QMessageBox::Warning,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::testing
