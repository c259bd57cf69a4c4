/*
 * Builds and runs the window that shows and edits one group's access type for every functionality.
 * Carregar filters the data module by the group, loads the functionalities and copies each row's
 * id, name and access type into the check-list, which then holds the edits; nothing is written row
 * by row. The window starts in view mode: actAlterarExecute unlocks the list, actCancelarExecute
 * undoes the selection, and actGravarExecute deletes the group's rights and writes each record the
 * list returns inside one transaction before accepting the values. Carregar must run before a
 * save, since m_idGrupo is the group the save writes under.
 */
#include "access/forms/TFrmFuncionalidadeGrupo4.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmFuncionalidadeGrupo2.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TTransacao.h"
#include "data/T_DmModeloConexao.h"
#include "ui/ExecucaoModal.h"
#include "ui/TDmImagem.h"
#include "ui/TFraKelvoCheckListBox.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QLabel>
#include <QLayout>

TFrmFuncionalidadeGrupo4::TFrmFuncionalidadeGrupo4(
    QWidget* parent, T_DmModeloConexao* conexao, int IdFuncionalidade)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmFuncionalidadeGrupo4"));
    setWindowTitle(QStringLiteral("Funcionalidades por grupo de usuários"));
    DmFuncionalidadeGrupo = new TDmFuncionalidadeGrupo2(this, conexao);

    TabSheetFuncionalidade = AdicionarPagina(QStringLiteral("Funcionalidades"));
    ToolbarFuncionalidade = new T_FrmModeloCadastroToolbar(TabSheetFuncionalidade);
    ToolbarFuncionalidade->setObjectName(QStringLiteral("ToolbarFuncionalidade"));
    TabSheetFuncionalidade->layout()->addWidget(ToolbarFuncionalidade);
    ToolbarFuncionalidade->DatasourceCadastro->SetDataSet(DmFuncionalidadeGrupo->dts);
    ToolbarFuncionalidade->SetIdFuncionalidade(IdFuncionalidade);
    // The whole set is edited through the three custom actions, not record by record.
    ToolbarFuncionalidade->OcultarTodas();
    // These three custom actions keep their slot numbers 1, 2 and 3, and acoes lists them in that
    // order.
    actAlterar = ToolbarFuncionalidade->actCustom1;
    actGravar = ToolbarFuncionalidade->actCustom2;
    actCancelar = ToolbarFuncionalidade->actCustom3;
    const struct
    {
        QAction* Acao;
        const char* Texto;
        int Imagem;
        void (TFrmFuncionalidadeGrupo4::*Execucao)();
    } acoes[] = { { actAlterar, "F4-Alterar", ImagemCadastro::Alterar,
                      &TFrmFuncionalidadeGrupo4::actAlterarExecute },
        { actGravar, "F5-Gravar", ImagemCadastro::Gravar, &TFrmFuncionalidadeGrupo4::actGravarExecute },
        { actCancelar, "F6-Cancelar", ImagemCadastro::Cancelar,
            &TFrmFuncionalidadeGrupo4::actCancelarExecute } };
    // slot advances with acoes, so each DefinirPermissaoCustom call reaches the custom slot of the
    // action built in that pass, for example actGravar in slot 2.
    int slot = 1;
    for (const auto& a : acoes) {
        a.Acao->setText(QString::fromUtf8(a.Texto));
        a.Acao->setIcon(IconeImagem(TListaImagem::imlCadastro, a.Imagem));
        a.Acao->setVisible(true);
        // Reading the rights is not enough to change them.
        ToolbarFuncionalidade->DefinirPermissaoCustom(slot++, IdFuncionalidade, TipoAcesso::Gravacao);
        // The member pointer is captured by value, so each action calls its own handler on this
        // window.
        ToolbarFuncionalidade->DefinirExecucao(
            a.Acao, [this, execucao = a.Execucao] { (this->*execucao)(); });
    }

    LabelLegenda = new QLabel(
        QStringLiteral("N/D: Não disponível    |    L: Somente leitura    |    L/G: Leitura e gravação"),
        TabSheetFuncionalidade);
    LabelDica
        = new QLabel(QStringLiteral("Para marcar todos de uma só vez clique  no nome da opção desejada"),
            TabSheetFuncionalidade);
    ChkListBoxFuncionalidade = new TFraKelvoCheckListBox(TabSheetFuncionalidade);
    ChkListBoxFuncionalidade->setObjectName(QStringLiteral("ChkListBoxFuncionalidade"));
    TabSheetFuncionalidade->layout()->addWidget(ChkListBoxFuncionalidade);
    TabSheetFuncionalidade->layout()->addWidget(LabelLegenda);
    TabSheetFuncionalidade->layout()->addWidget(LabelDica);
    // With stretch factor 1 against the labels' default 0, the list takes all the spare height.
    qobject_cast<QBoxLayout*>(TabSheetFuncionalidade->layout())
        ->setStretchFactor(ChkListBoxFuncionalidade, 1);

    FormCreate();
    PersistirPosicao = false;
    resize(680, 600);
    // Called last so the window opens read-only, with only F4 enabled.
    Visualizar();
}

void TFrmFuncionalidadeGrupo4::Carregar(int IdGrupo)
{
    m_idGrupo = IdGrupo;
    // The filter is applied before the load, so CarregarFuncionalidades works on the chosen group.
    DmFuncionalidadeGrupo->FiltrarPorGrupo(IdGrupo);
    DmFuncionalidadeGrupo->CarregarFuncionalidades();
    PreencherLista();
}

int TFrmFuncionalidadeGrupo4::Mostrar(int IdGrupo)
{
    Carregar(IdGrupo);
    return ExecutarModal(*this);
}

void TFrmFuncionalidadeGrupo4::PreencherLista()
{
    TDataSet* dts = DmFuncionalidadeGrupo->dts;
    // A closed or empty dataset leaves the list as it was.
    if (!dts->Active() || dts->IsEmpty())
        return;
    QStringList ids, textos, valores;
    {
        TControlesDesligados desligados(*dts);
        // The current record is saved here and restored after the walk, so filling the list does
        // not move the dataset's position.
        const int linha = dts->RecNo();
        for (dts->First(); !dts->Eof(); dts->Next()) {
            ids << dts->FieldByName(QStringLiteral("IdFuncionalidade"))->AsString();
            textos << dts->FieldByName(QStringLiteral("NomeFuncionalidade"))->AsString();
            // The access type is kept as its integer text to match the values "0", "1" and "2"
            // passed below; a row with TipoAcesso 2 shows "L/G".
            valores << QString::number(dts->FieldByName(QStringLiteral("TipoAcesso"))->AsInteger());
        }
        dts->SetRecNo(linha);
    }
    // Captions, values and check names are parallel lists: "N/D" goes with "0" and ChkSemAcesso,
    // "L" with "1", "L/G" with "2"; valores gives each row's current choice and textos its
    // caption.
    ChkListBoxFuncionalidade->Configurar(ids, 35,
        { QStringLiteral("N/D"), QStringLiteral("L"), QStringLiteral("L/G") },
        QStringLiteral("Tipo de acesso"), { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") },
        { QStringLiteral("ChkSemAcesso"), QStringLiteral("ChkLeitura"), QStringLiteral("ChkGravacao") }, {},
        valores, textos);
    Visualizar();
}

void TFrmFuncionalidadeGrupo4::Visualizar()
{
    ChkListBoxFuncionalidade->Habilitar(false);
    actAlterar->setEnabled(true);
    actGravar->setEnabled(false);
    actCancelar->setEnabled(false);
}

void TFrmFuncionalidadeGrupo4::actAlterarExecute()
{
    ChkListBoxFuncionalidade->Habilitar(true);
    actAlterar->setEnabled(false);
    actGravar->setEnabled(true);
    actCancelar->setEnabled(true);
}

void TFrmFuncionalidadeGrupo4::actCancelarExecute()
{
    // The selection is undone before Visualizar locks the list again.
    ChkListBoxFuncionalidade->DesfazerSelecao();
    Visualizar();
}

void TFrmFuncionalidadeGrupo4::actGravarExecute()
{
    // Confirmed before the transaction, so ObterRegistros returns the values just chosen.
    ChkListBoxFuncionalidade->ConfirmarSelecao();
    {
        // All the group's rights are deleted and then written again from the list, so a
        // functionality missing from the list loses its right. If a write throws, Confirmar is not
        // reached, and AceitarValores and Visualizar are skipped, which leaves the list in edit
        // mode.
        TTransacao transacao(*ConexaoOuPadrao(m_conexao));
        DmFuncionalidadeGrupo->ExcluirDireitosGrupo(m_idGrupo);
        for (const TArrayRegistro& registro : ChkListBoxFuncionalidade->ObterRegistros())
            DmFuncionalidadeGrupo->GravarDireito(registro.Id.toInt(), m_idGrupo, registro.ValorAtual.toInt());
        transacao.Confirmar();
    }
    // Accepted only after the commit, so a failed save does not mark the edits as accepted.
    ChkListBoxFuncionalidade->AceitarValores();
    Visualizar();
}
