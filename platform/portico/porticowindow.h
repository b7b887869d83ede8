#pragma once

#include "porticoargs.h"

#include <QWidget>

class QLabel;

// The splash: a frameless picture with the product's name, the version, the notice line and
// the start-up messages, shown one after the other.
class PorticoWindow : public QWidget
{
public:
    explicit PorticoWindow(const PorticoTexts &texts, QWidget *parent = nullptr);

    QString currentMessage() const;
    void showNextMessage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PorticoTexts m_texts;
    int m_message = 0;
    QLabel *m_messageLabel = nullptr;
};
