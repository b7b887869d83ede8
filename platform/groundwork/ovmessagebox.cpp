#include "ovmessagebox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

OvMessageBoxResponder s_responder;

// QMessageBox ignores Escape and refuses to close when no shown button can serve as the
// escape button; here both always end the box as "escaped".
class EscapableMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool escaped() const { return m_escaped; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            m_escaped = true;
            QDialog::done(QDialog::Rejected);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        m_escaped = true;
        QDialog::closeEvent(event);
    }

private:
    bool m_escaped = false;
};

QMessageBox::Icon iconFor(int icon)
{
    return (icon >= QMessageBox::NoIcon && icon <= QMessageBox::Question) ? QMessageBox::Icon(icon)
                                                                          : QMessageBox::NoIcon;
}

bool matches(const OvMessageBoxRequest &request, const QString &pattern)
{
    return request.title.contains(pattern) || request.text.contains(pattern);
}

// A box asked for without buttons shows Ok, as QMessageBox does.
int shownButtons(const OvMessageBoxRequest &request)
{
    const int buttons = request.buttons & QMessageBox::ButtonMask;
    return buttons ? buttons : int(QMessageBox::Ok);
}

OvScriptedMessageBoxes *s_script = nullptr;

} // namespace

QMessageBox::StandardButton OvMessageBox::information(QWidget *parent,
                                                      const QString &title,
                                                      const QString &text,
                                                      int buttons,
                                                      int defaultButton,
                                                      int escapeButton)
{
    return show({"information", title, text, QMessageBox::Information, buttons, defaultButton,
                 escapeButton},
                parent);
}

QMessageBox::StandardButton OvMessageBox::question(QWidget *parent,
                                                   const QString &title,
                                                   const QString &text,
                                                   int buttons,
                                                   int defaultButton,
                                                   int escapeButton)
{
    return show(
        {"question", title, text, QMessageBox::Question, buttons, defaultButton, escapeButton},
        parent);
}

QMessageBox::StandardButton OvMessageBox::warning(QWidget *parent,
                                                  const QString &title,
                                                  const QString &text,
                                                  int buttons,
                                                  int defaultButton,
                                                  int escapeButton)
{
    return show(
        {"warning", title, text, QMessageBox::Warning, buttons, defaultButton, escapeButton},
        parent);
}

QMessageBox::StandardButton OvMessageBox::critical(QWidget *parent,
                                                   const QString &title,
                                                   const QString &text,
                                                   int buttons,
                                                   int defaultButton,
                                                   int escapeButton)
{
    return show(
        {"critical", title, text, QMessageBox::Critical, buttons, defaultButton, escapeButton},
        parent);
}

QMessageBox::StandardButton OvMessageBox::message(QWidget *parent,
                                                  const QString &title,
                                                  const QString &text,
                                                  int icon,
                                                  int buttons,
                                                  int defaultButton,
                                                  int escapeButton)
{
    return show({"message", title, text, iconFor(icon), buttons, defaultButton, escapeButton},
                parent);
}

void OvMessageBox::setResponder(const OvMessageBoxResponder &responder)
{
    s_responder = responder;
}

bool OvMessageBox::hasResponder()
{
    return bool(s_responder);
}

QMessageBox::StandardButton OvMessageBox::show(OvMessageBoxRequest request, QWidget *parent)
{
    if (s_responder)
        return QMessageBox::StandardButton(s_responder(request));

    EscapableMessageBox box(iconFor(request.icon), request.title, request.text,
                            QMessageBox::StandardButtons::fromInt(shownButtons(request)), parent);
    if (request.defaultButton != QMessageBox::NoButton) {
        const auto standard = QMessageBox::StandardButton(request.defaultButton);
        if (auto *button = qobject_cast<QPushButton *>(box.button(standard)))
            box.setDefaultButton(button);
    }
    box.exec();
    if (box.escaped() || !box.clickedButton())
        return QMessageBox::StandardButton(request.escapeButton);
    return box.standardButton(box.clickedButton());
}

OvScriptedMessageBoxes::OvScriptedMessageBoxes()
{
    s_script = this;
    OvMessageBox::setResponder(
        [](const OvMessageBoxRequest &request) { return s_script->respond(request); });
}

OvScriptedMessageBoxes::~OvScriptedMessageBoxes()
{
    if (s_script == this) {
        OvMessageBox::setResponder({});
        s_script = nullptr;
    }
}

void OvScriptedMessageBoxes::answer(const QString &pattern,
                                    int button,
                                    std::function<void()> before)
{
    m_rules.append({pattern, button, false, std::move(before)});
}

void OvScriptedMessageBoxes::answerOnce(const QString &pattern,
                                        int button,
                                        std::function<void()> before)
{
    m_rules.append({pattern, button, true, std::move(before)});
}

QStringList OvScriptedMessageBoxes::texts() const
{
    QStringList list;
    for (const OvMessageBoxRequest &request : m_requests)
        list << request.text;
    return list;
}

void OvScriptedMessageBoxes::setDefaultAnswer(int button)
{
    m_defaultAnswer = button;
}

int OvScriptedMessageBoxes::respond(const OvMessageBoxRequest &request)
{
    int button = m_defaultAnswer;
    std::function<void()> before;
    for (int i = 0; i < m_rules.size(); ++i) {
        if (matches(request, m_rules[i].pattern)) {
            button = m_rules[i].button;
            before = m_rules[i].before;
            if (m_rules[i].once)
                m_rules.removeAt(i);
            break;
        }
    }
    // Run on a copy: the action may change the rules.
    if (before)
        before();
    // A user can only press a button that is shown, or Escape.
    if (button == Escape || (button & shownButtons(request)) != button || button == 0) {
        if (button != Escape)
            qWarning("OvScriptedMessageBoxes: answer 0x%x is not a button of \"%s\"", button,
                     qPrintable(request.text));
        button = request.escapeButton;
    }
    OvMessageBoxRequest recorded = request;
    recorded.answer = button;
    m_requests.append(recorded);
    return button;
}
