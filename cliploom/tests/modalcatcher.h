#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the modal dialogs of type T that open while it lives: each one is handed to handle
// (which reads it and closes it) as soon as it is the active modal widget.
template <typename T>
class ModalCatcher
{
public:
    explicit ModalCatcher(std::function<void(T *)> handle) : m_handle(std::move(handle))
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            ++m_count;
            m_handle(dialog);
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    std::function<void(T *)> m_handle;
    QTimer m_timer;
    QPointer<T> m_last;
    int m_count = 0;
};
