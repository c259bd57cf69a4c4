/*
 * Sends each modal run through one function-local static executor, and falls back to
 * QDialog::exec() while none is installed.
 */
#include "ui/ExecucaoModal.h"

#include <QDialog>

namespace {
std::function<int(QDialog&)>& Executor()
{
    static std::function<int(QDialog&)> executor;
    return executor;
}
} // namespace

int ExecutarModal(QDialog& janela)
{
    if (Executor())
        return Executor()(janela);
    return janela.exec();
}

void DefinirExecutorModal(std::function<int(QDialog&)> executor)
{
    Executor() = std::move(executor);
}
