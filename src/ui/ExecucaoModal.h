#pragma once

#include <functional>

class QDialog;

/// Every modal window of the program is shown through ExecutarModal, so that tests can
/// answer windows (inspect them, type, press buttons) instead of blocking on exec().
/// Returns the dialog's result code.
int ExecutarModal(QDialog& janela);

/// Installs a replacement for exec() (nullptr: back to exec()); the caller keeps it alive.
void DefinirExecutorModal(std::function<int(QDialog&)> executor);
