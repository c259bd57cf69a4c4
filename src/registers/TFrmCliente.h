#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

#include <array>

class QGroupBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDmCliente;
class TDmClienteFoto;
class TFraDBEditLookup;
class TFraDBImage;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The client register: personal data with the photo, the card data with the rotating card
/// and balance, and the academic grouping fields. It starts empty; a client is reached
/// through the search (F9) or inserted. With an integration view the personal data belong
/// to the academic system and are read-only here.
class TFrmCliente : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmCliente(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeCliente = Funcionalidade::Clientes;
    static constexpr int IdFuncionalidadeCartaoRotativo = Funcionalidade::CartaoRotativo;

    TDmCliente* DmCliente;
    TDmClienteFoto* DmClienteFoto;
    QWidget* TabSheetCliente;
    T_FrmModeloCadastroToolbar* ToolbarCliente;
    QTabWidget* PageControlCliente;
    QWidget* TabSheetDadosPessoais;
    QWidget* TabSheetInformacoesAcademicas;
    QScrollArea* ScrollBoxDadosPessoais;
    TFraDBImage* FraFoto;
    QLabel* LabelNomeCliente;
    TDBEdit* EditNomeCliente;
    TDBComboBox* ComboBoxSexo;
    TDBComboBox* ComboBoxUF;
    TFraDBEditLookup* FraSenha;
    TFraDBEditLookup* FraClienteTipo;
    QGroupBox* GroupBoxCartao;
    TDBEdit* EditNumeroCartaoRotativo;
    TDBEdit* EditSaldoAtual;
    TDBMemo* MemoObservacoes;
    std::array<QLabel*, 5> LabelsAgrupamento {};
    std::array<TDBEdit*, 5> EditsAgrupamento {};
    /// The personal data, read-only in integration mode.
    QList<QWidget*> ControlesDadosPessoais;

    void PageControlCadastroChange() override;

    void actAssociarCartaoRotativoExecute();
    void actDesassociarCartaoRotativoExecute();
    void actRelatoriosExecute();
    void actAuditoriaExecute();
    /// The password step of the "Senha" box.
    void AlterarSenha();

private:
    QWidget* CriarDadosPessoais();
    QWidget* CriarInformacoesAcademicas();
    void AplicarAgrupamentos();
    void AplicarModoIntegracao();
    void AtualizarAcoes();

    T_DmModeloConexao* m_conexao;
};
