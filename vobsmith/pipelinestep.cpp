/*
 * Ends a step at most once: endStep() keeps the first outcome and ignores later ones, and
 * emitEnd() turns it into signals.
 */
#include "pipelinestep.h"

#include <QMetaObject>

PipelineStep::PipelineStep(QObject *parent, QObject *owner) : CDVDBaseGenerate(parent, owner) {}

void PipelineStep::endStep(Outcome outcome, const QString &errorText)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    // Queued, so the caller's own code returns before receivers react to the end.
    QMetaObject::invokeMethod(
        this, [this, outcome, errorText] { emitEnd(outcome, errorText); }, Qt::QueuedConnection);
}

void PipelineStep::emitEnd(Outcome outcome, const QString &errorText)
{
    switch (outcome) {
    case Outcome::Succeeded:
        succeeded();
        break;
    case Outcome::Failed:
        emit error(errorText);
        emit canceled();
        break;
    case Outcome::Canceled:
        emit canceled();
        break;
    }
}
