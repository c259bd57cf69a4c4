#pragma once

#include <QString>

class QWidget;

/// A composite control (the lookup edit frame) that hands FocarSelecionar on to one of its
/// parts, its code edit.
class IFocoDelegado
{
public:
    virtual ~IFocoDelegado() = default;
    virtual QWidget* ControleFoco() const = 0;
};

/// Gives the control the focus when it is visible, enabled and takes focus, then selects all
/// its text when it is an edit, a memo, a rich-text edit or a spin box. A composite control
/// (IFocoDelegado) passes this on to its part. Never fails; nullptr does nothing.
void FocarSelecionar(QWidget* Controle);

/// Opens a file or address the way the desktop shell does: an executable file is started,
/// detached, with the command line Parametros (split as a shell would) in the working folder
/// Pasta; any other file, folder or address opens with the desktop's associated program.
/// A relative file name is looked for in Pasta, then the current folder, then the PATH.
/// Each text is cut at 479 characters. ModoExibicao (the Windows show-window code) has no
/// equivalent here and is ignored.
/// Returns the classic shell codes: 33 on success, 2 when the file does not exist, 0 when it
/// could not be started or opened.
int ExecutarArquivo(
    const QString& Arquivo, const QString& Parametros, const QString& Pasta, int ModoExibicao);
