/*
 * Nests event loops: each run() puts the outer loop back afterwards, so end() stops the innermost
 * one.
 */
#include "platform/gui/ModalRun.h"

#include <QEventLoop>

void ModalRun::run()
{
    if (m_endPending) {
        m_endPending = false;
        return;
    }
    QEventLoop loop;
    QEventLoop* outer = m_loop;
    m_loop = &loop;
    loop.exec();
    m_loop = outer;
}

void ModalRun::end()
{
    if (m_loop)
        m_loop->quit();
    else
        m_endPending = true;
}
