#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

class QAction;
class QGroupBox;
class QPlainTextEdit;
class TDmCliente;
class TDmClienteFoto;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;
class T_FrmModeloProgressBar;

/// Imports the clients' photos from a folder of JPEG files named after their enrolment
/// numbers (F11), writing one line per file and a summary in the "Processamento" memo.
class TFrmClienteImportarFoto : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmClienteImportarFoto(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeImportarFoto = Funcionalidade::ImportacaoFotosClientes;

    TDmCliente* DmCliente;
    TDmClienteFoto* DmClienteFoto;
    QWidget* TabSheetImportar;
    T_FrmModeloCadastroToolbar* ToolbarImportar;
    /// "F11-Importar fotos".
    QAction* actImportarFotos;
    /// Shown on the toolbar only while photos are being imported.
    QAction* actCancelarImportacao;
    QPlainTextEdit* MemoProcessamento;
    T_FrmModeloProgressBar* ProgressBarImportacao;
    QGroupBox* GroupBoxInstrucoes;

    void actImportarFotosExecute();

protected:
    /// Closing while photos are being imported cancels the import; the window closes once
    /// the file being imported is done.
    void closeEvent(QCloseEvent* evento) override;

private:
    void AdicionarLinha(const QString& Texto);
    void CompletarLinha(const QString& Texto);
    void Importar(const QString& Pasta, bool Sobrescrever);

    bool m_fecharAoTerminar = false;
};
