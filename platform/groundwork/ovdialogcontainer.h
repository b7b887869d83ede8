#pragma once

#include "groundwork_global.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <type_traits>

class OvDialogEx;

//! Answers a hosted dialog instead of the user: sees the frame (and through it the content)
//! and returns the code exec() gives back.
using OvDialogExResponder = std::function<int(OvDialogEx &frame)>;

//! A dialog frame that hosts one content widget, usually a QDialog of its own. The content's
//! finished code becomes the frame's exec() result. Escape, closing the window and the
//! content's reject() give escapeCode() (QMessageBox::Cancel unless set), never 0, so a
//! caller that switches on the content's own codes sees "cancelled".
class GROUNDWORK_EXPORT OvDialogEx : public QDialog
{
    Q_OBJECT

public:
    explicit OvDialogEx(QWidget *parent = nullptr, int flag = 1);

    //! Takes ownership; a QDialog content is embedded, and its done(code) ends the frame.
    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }

    int escapeCode() const { return m_escapeCode; }
    void setEscapeCode(int code) { m_escapeCode = code; }

    //! With a responder set, the frame is not shown: the responder's code is the result.
    int exec() override;
    static void setResponder(const OvDialogExResponder &responder);

public slots:
    void done(int code) override;

private:
    QWidget *m_content = nullptr;
    int m_escapeCode = QMessageBox::Cancel;
};

//! OvDialogContainer<FfConvertFileOverwriteDlg> box(parent, 1); box.content()->setMessage(..);
//! int code = box.exec();  T is made with the frame as its parent.
template <typename T>
class OvDialogContainer : public OvDialogEx
{
public:
    explicit OvDialogContainer(QWidget *parent = nullptr, int flag = 1) : OvDialogEx(parent, flag)
    {
        static_assert(std::is_base_of_v<QWidget, T>, "the content must be a widget");
        m_typedContent = new T(this);
        setContentWidget(m_typedContent);
    }

    T *content() const { return m_typedContent; }
    T *operator->() const { return m_typedContent; }

private:
    T *m_typedContent;
};
