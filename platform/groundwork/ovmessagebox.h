#pragma once

#include "groundwork_global.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

//! One message box as it was asked for; what a responder sees and a script records.
struct OvMessageBoxRequest
{
    QString kind; // "information", "question", "warning", "critical" or "message"
    QString title;
    QString text;
    int icon = QMessageBox::NoIcon;
    int buttons = QMessageBox::NoButton;
    int defaultButton = QMessageBox::NoButton;
    int escapeButton = QMessageBox::NoButton;
    int answer = QMessageBox::NoButton;
};

//! Answers a box instead of the user; returns the button pressed.
using OvMessageBoxResponder = std::function<int(const OvMessageBoxRequest &)>;

//! Modal message boxes with the button values of QMessageBox::StandardButton. Buttons may be
//! passed as flags or as plain numbers (0x400 is Ok, 0x400000 Cancel, 0 no button).
//! Escape and closing the box return the escape button, also when that button is not shown,
//! so a caller can tell "dismissed" from every shown answer.
class GROUNDWORK_EXPORT OvMessageBox
{
public:
    static QMessageBox::StandardButton information(QWidget *parent,
                                                   const QString &title,
                                                   const QString &text,
                                                   int buttons = QMessageBox::Ok,
                                                   int defaultButton = QMessageBox::NoButton,
                                                   int escapeButton = QMessageBox::Cancel);
    static QMessageBox::StandardButton question(QWidget *parent,
                                                const QString &title,
                                                const QString &text,
                                                int buttons = QMessageBox::Yes | QMessageBox::No,
                                                int defaultButton = QMessageBox::NoButton,
                                                int escapeButton = QMessageBox::Cancel);
    static QMessageBox::StandardButton warning(QWidget *parent,
                                               const QString &title,
                                               const QString &text,
                                               int buttons = QMessageBox::Ok,
                                               int defaultButton = QMessageBox::NoButton,
                                               int escapeButton = QMessageBox::Cancel);
    static QMessageBox::StandardButton critical(QWidget *parent,
                                                const QString &title,
                                                const QString &text,
                                                int buttons = QMessageBox::Ok,
                                                int defaultButton = QMessageBox::NoButton,
                                                int escapeButton = QMessageBox::Cancel);
    //! icon is a QMessageBox::Icon value (1 information, 2 warning, 3 critical, 4 question).
    static QMessageBox::StandardButton message(QWidget *parent,
                                               const QString &title,
                                               const QString &text,
                                               int icon,
                                               int buttons = QMessageBox::Ok,
                                               int defaultButton = QMessageBox::NoButton,
                                               int escapeButton = QMessageBox::Cancel);

    //! Routes every box to responder instead of showing it; an empty one shows boxes again.
    static void setResponder(const OvMessageBoxResponder &responder);
    static bool hasResponder();

private:
    static QMessageBox::StandardButton show(OvMessageBoxRequest request, QWidget *parent);
};

//! Test helper: while it lives, boxes are answered from a script and recorded. A box that no
//! rule matches is dismissed with Escape (it gets its escape button).
class GROUNDWORK_EXPORT OvScriptedMessageBoxes
{
public:
    //! As an answer: press Escape, whatever the escape button is.
    static constexpr int Escape = -1;

    OvScriptedMessageBoxes();
    ~OvScriptedMessageBoxes();
    OvScriptedMessageBoxes(const OvScriptedMessageBoxes &) = delete;
    OvScriptedMessageBoxes &operator=(const OvScriptedMessageBoxes &) = delete;

    //! Boxes whose title or text contains pattern get button, every time; before, when given,
    //! runs first (the user acting before pressing the button: a disc change, say).
    void answer(const QString &pattern, int button, std::function<void()> before = {});
    //! The next box whose title or text contains pattern gets button; the rule is then used up.
    void answerOnce(const QString &pattern, int button, std::function<void()> before = {});
    //! The answer for boxes no rule matches (Escape unless set).
    void setDefaultAnswer(int button);

    QList<OvMessageBoxRequest> requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    OvMessageBoxRequest last() const { return m_requests.value(m_requests.size() - 1); }
    //! The texts of the boxes answered so far, in order.
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    struct Rule
    {
        QString pattern;
        int button;
        bool once;
        std::function<void()> before;
    };
    int respond(const OvMessageBoxRequest &request);

    QList<Rule> m_rules;
    QList<OvMessageBoxRequest> m_requests;
    int m_defaultAnswer = Escape;
};
