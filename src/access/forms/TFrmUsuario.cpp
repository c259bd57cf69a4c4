/*
 * Builds the access-control window, with one page for groups of operators and one for operators,
 * each a toolbar, a grid and a field form bound to its own data module. Toolbars check the
 * standard actions against m_idFuncionalidade and the groups' rights action against
 * m_idFuncionalidadeDireitos; for the support technician both become the always-allowed id. Custom
 * actions open relationship windows for an operator's groups or canteens and for a group's
 * operators, the rights window TFrmFuncionalidadeGrupo4, and the audit history of the current
 * record. The password field opens TFrmSenha and writes back only the stored form, and each page's
 * dataset opens the first time the page is shown.
 */
#include "access/forms/TFrmUsuario.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmGrupo2.h"
#include "access/TDmUsuario.h"
#include "access/TDmUsuarioCantina.h"
#include "access/TDmUsuarioGrupo.h"
#include "access/forms/TFrmFuncionalidadeGrupo4.h"
#include "access/forms/TFrmSenha.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TDmImagem.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableView>

namespace {

QTableView* CriarGrade(QWidget* dono, TDataSource* fonte, const char* nome)
{
    // Same as CriarGradeDados, plus the object name.
    QTableView* grade = CriarGradeDados(fonte, dono);
    grade->setObjectName(QString::fromLatin1(nome));
    return grade;
}

/// A page with its label and grid on the left and the record's fields on the right.
QWidget* CorpoDaPagina(QWidget* pagina, const QString& rotulo, QTableView* grade, QWidget* campos)
{
    // The left column gets stretch 2 and the right 1, so the grid takes about two thirds of the
    // width; the trailing stretch keeps the fields at the top.
    auto* corpo = new QWidget(pagina);
    auto* linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(0, 0, 0, 0);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(rotulo, corpo));
    esquerda->addWidget(grade, 1);
    linha->addLayout(esquerda, 2);
    auto* direita = new QVBoxLayout;
    direita->addWidget(campos);
    direita->addStretch();
    linha->addLayout(direita, 1);
    return corpo;
}

} // namespace

TFrmUsuario::TFrmUsuario(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmUsuario"));
    setWindowTitle(QStringLiteral("Controle de acesso"));
    // The support technician keeps full access whatever his groups say.
    const bool suporte = DmControleAcesso2 && DmControleAcesso2->EhSuporte();
    const int sempre = FuncionalidadeEspecial::SemprePermitida;
    m_idFuncionalidade = suporte ? sempre : IdFuncionalidadeControleAcesso;
    m_idFuncionalidadeDireitos = suporte ? sempre : IdFuncionalidadeFuncionalidades;

    DmUsuario = new TDmUsuario(this, conexao);
    DmGrupo = new TDmGrupo2(this, conexao);
    CriarPaginaGrupo(m_idFuncionalidade, m_idFuncionalidadeDireitos);
    CriarPaginaUsuario(m_idFuncionalidade);
    // Each page's list opens when its page is shown: none for a user without the right.
    FormCreate();
    resize(1000, 560);
}

void TFrmUsuario::CriarPaginaGrupo(int IdFuncionalidade, int IdFuncionalidadeDireitos)
{
    TabSheetGrupo = AdicionarPagina(QStringLiteral("Grupos de operadores"));
    ToolbarGrupo = new T_FrmModeloCadastroToolbar(TabSheetGrupo);
    ToolbarGrupo->setObjectName(QStringLiteral("ToolbarGrupo"));
    TabSheetGrupo->layout()->addWidget(ToolbarGrupo);
    TDataSource* fonte = ToolbarGrupo->DatasourceCadastro;
    fonte->SetDataSet(DmGrupo->dts);
    // The key stays out of the grid.
    DmGrupo->dts->FieldByName(QStringLiteral("IdGrupo"))->SetVisible(false);

    auto* campos = new QWidget(TabSheetGrupo);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir(
        { TDefinicaoCampo { QStringLiteral("NomeGrupo"), QString(), TTipoControle::Edit, 0 } }, campos);
    EditNomeGrupo = construtor.Controle<TDBEdit>(QStringLiteral("NomeGrupo"));
    DBGridGrupo = CriarGrade(TabSheetGrupo, fonte, "DBGridGrupo");
    TabSheetGrupo->layout()->addWidget(
        CorpoDaPagina(TabSheetGrupo, QStringLiteral("Grupos"), DBGridGrupo, campos));

    QAction* operadores = ToolbarGrupo->actCustom1;
    operadores->setText(QStringLiteral("F7-Operadores"));
    operadores->setVisible(true);
    operadores->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Usuarios));
    ToolbarGrupo->DefinirExecucao(operadores, [this] { actUsuariosDoGrupoExecute(); });
    QAction* funcionalidades = ToolbarGrupo->actCustom2;
    funcionalidades->setText(QStringLiteral("F12-Funcionalidades"));
    funcionalidades->setVisible(true);
    funcionalidades->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Funcionalidades));
    ToolbarGrupo->DefinirExecucao(funcionalidades, [this] { actFuncionalidadesExecute(); });
    ToolbarGrupo->actAuditoria->setVisible(true);
    ToolbarGrupo->DefinirExecucao(ToolbarGrupo->actAuditoria, [this] {
        // The current group's name and key are read when the button is pressed, not when the page
        // is built.
        TDataSet* dts = DmGrupo->dts;
        MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeGrupo"))->AsString(),
            { QStringLiteral("TbGrupo") }, { dts->FieldByName(QStringLiteral("IdGrupo"))->AsString() });
    });
    // Slot 1 (F7-Operadores) follows the page's functionality, while slot 2 (F12-Funcionalidades)
    // follows the rights functionality.
    ToolbarGrupo->Inicializar(IdFuncionalidade, DmGrupo->dts, EditNomeGrupo);
    ToolbarGrupo->DefinirPermissaoCustom(1, IdFuncionalidade, 1);
    ToolbarGrupo->DefinirPermissaoCustom(2, IdFuncionalidadeDireitos, 1);
}

void TFrmUsuario::CriarPaginaUsuario(int IdFuncionalidade)
{
    TabSheetUsuario = AdicionarPagina(QStringLiteral("Operadores"));
    ToolbarUsuario = new T_FrmModeloCadastroToolbar(TabSheetUsuario);
    ToolbarUsuario->setObjectName(QStringLiteral("ToolbarUsuario"));
    TabSheetUsuario->layout()->addWidget(ToolbarUsuario);
    TDataSource* fonte = ToolbarUsuario->DatasourceCadastro;
    TDataSet* dts = DmUsuario->dts;
    fonte->SetDataSet(dts);
    // The stored password never reaches a grid; the flags show as "Sim"/"Não" and
    // "atribuída"/"não atribuída" instead.
    for (const char* oculto : { "Senha", "StAtivo", "_Senha" })
        dts->FieldByName(QString::fromLatin1(oculto))->SetVisible(false);
    dts->FieldByName(QStringLiteral("NomeUsuario"))->SetDisplayLabel(QStringLiteral("Nome do operador"));
    const struct
    {
        const char* Campo;
        int Largura;
    } larguras[] = { { "IdUsuario", 6 }, { "Login", 12 }, { "NomeUsuario", 24 }, { "TempoProtecaoTela", 4 },
        { "_StAtivo", 6 } };
    for (const auto& l : larguras)
        dts->FieldByName(QString::fromLatin1(l.Campo))->SetDisplayWidth(l.Largura);

    auto* campos = new QWidget(TabSheetUsuario);
    TConstrutorFormulario construtor(fonte);
    // Captions come from the module's fields, but for the lock time's shorter one.
    TDefinicaoCampo ativo { QStringLiteral("StAtivo"), QString(), TTipoControle::ComboBox, 6 };
    QFormLayout* formulario = construtor.Construir(
        { TDefinicaoCampo { QStringLiteral("Login"), QString(), TTipoControle::Edit, 16 },
            TDefinicaoCampo { QStringLiteral("NomeUsuario"), QString(), TTipoControle::Edit, 0 },
            TDefinicaoCampo { QStringLiteral("TempoProtecaoTela"), QStringLiteral("Tempo para bloqueio"),
                TTipoControle::Edit, 6 },
            ativo },
        campos);
    EditLogin = construtor.Controle<TDBEdit>(QStringLiteral("Login"));
    EditNomeUsuario = construtor.Controle<TDBEdit>(QStringLiteral("NomeUsuario"));
    EditTempoProtecaoTela = construtor.Controle<TDBEdit>(QStringLiteral("TempoProtecaoTela"));
    // Shown for reading only; the lock time cannot be typed in here.
    EditTempoProtecaoTela->setEnabled(false);
    ComboBoxAtivo = construtor.Controle<TDBComboBox>(QStringLiteral("StAtivo"));
    // A Boolean field reads and takes "Sim"/"Não" as its text.
    ComboBoxAtivo->DefinirItens({ QStringLiteral("Sim"), QStringLiteral("Não") });

    FraSenha = new TFraDBEditLookup(campos);
    FraSenha->setObjectName(QStringLiteral("FraSenha"));
    FraSenha->SetCaption(QStringLiteral("Senha"));
    TField* senhaCalculada = dts->FieldByName(QStringLiteral("_Senha"));
    // The lookup shows the calculated _Senha, never Senha. Of its two callbacks, one empties the
    // stored Senha and the other opens AlterarSenha.
    FraSenha->Configurar(
        senhaCalculada, senhaCalculada, nullptr,
        [dts](TField*) { dts->FieldByName(QStringLiteral("Senha"))->Clear(); },
        [this](TField*) { AlterarSenha(); }, nullptr, fonte);
    formulario->addRow(FraSenha);

    DBGridUsuario = CriarGrade(TabSheetUsuario, fonte, "DBGridUsuario");
    TabSheetUsuario->layout()->addWidget(
        CorpoDaPagina(TabSheetUsuario, QStringLiteral("Usuários"), DBGridUsuario, campos));
    QAction* grupos = ToolbarUsuario->actCustom1;
    grupos->setText(QStringLiteral("F7-Grupos"));
    grupos->setVisible(true);
    grupos->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Usuarios));
    ToolbarUsuario->DefinirExecucao(grupos, [this] { actGruposDoUsuarioExecute(); });
    QAction* cantinas = ToolbarUsuario->actCustom2;
    cantinas->setText(QStringLiteral("F10-Cantinas"));
    cantinas->setVisible(true);
    cantinas->setIcon(IconeImagem(TListaImagem::ImageListMenuPrincipal, ImagemMenu::TabelasCantina));
    ToolbarUsuario->DefinirExecucao(cantinas, [this] { actCantinasDoUsuarioExecute(); });
    ToolbarUsuario->actAuditoria->setVisible(true);
    // Same audit call as on the groups page, with TbUsuario and the operator's IdUsuario as the
    // key.
    ToolbarUsuario->DefinirExecucao(ToolbarUsuario->actAuditoria, [this] {
        TDataSet* dts = DmUsuario->dts;
        MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeUsuario"))->AsString(),
            { QStringLiteral("TbUsuario") }, { dts->FieldByName(QStringLiteral("IdUsuario"))->AsString() });
    });
    ToolbarUsuario->Inicializar(IdFuncionalidade, dts, EditLogin);
    ToolbarUsuario->DefinirPermissaoCustom(1, IdFuncionalidade, 1);
    // Both operator actions, F7-Grupos and F10-Cantinas, follow the page's functionality.
    ToolbarUsuario->DefinirPermissaoCustom(2, IdFuncionalidade, 1);
}

void TFrmUsuario::PageControlCadastroChange()
{
    // Runs the base handling first, then opens the shown page's dataset only if it is closed, so
    // going back to a page does not read it again.
    T_FrmModeloCadastro::PageControlCadastroChange();
    if (PaginaAtual() == TabSheetGrupo && !DmGrupo->dts->Active())
        DmGrupo->dts->Open();
    if (PaginaAtual() == TabSheetUsuario && !DmUsuario->dts->Active())
        DmUsuario->dts->Open();
}

void TFrmUsuario::AlterarSenha()
{
    TDataSet* dts = DmUsuario->dts;
    TFrmSenha senha(this);
    // The current record's stored password decides whether TFrmSenha asks for the current one.
    senha.SenhaAtualArmazenada = dts->FieldByName(QStringLiteral("Senha"))->AsString();
    senha.IdUsuario = dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    senha.Preparar(0);
    // A cancelled dialog leaves Senha as it was; after OK the field gets the stored form, never
    // the typed text.
    if (senha.Executar() == QDialog::Accepted)
        dts->FieldByName(QStringLiteral("Senha"))->SetAsString(senha.NovaSenha);
}

void TFrmUsuario::actGruposDoUsuarioExecute()
{
    TDataSet* dts = DmUsuario->dts;
    // Without a current operator nothing opens.
    if (!dts->Active() || dts->IsEmpty())
        return;
    auto* modulo = new TDmUsuarioGrupo(nullptr, m_conexao);
    modulo->FiltrarPorUsuario(dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger());
    T_FrmModeloCadastroRelacionamento janela(this);
    // The title carries the operator's name; membership is edited under the window's
    // m_idFuncionalidade.
    janela.MostrarRelacionamento(
        QStringLiteral("Grupos do operador ") + dts->FieldByName(QStringLiteral("NomeUsuario"))->AsString(),
        modulo, m_idFuncionalidade, QStringLiteral("IdGrupo"), QStringLiteral("IdGrupo"),
        QStringLiteral("IdGrupo"), QStringLiteral("FlagParticipante"), QStringLiteral("NomeGrupo"));
}

void TFrmUsuario::actCantinasDoUsuarioExecute()
{
    TDataSet* dts = DmUsuario->dts;
    if (!dts->Active() || dts->IsEmpty())
        return;
    auto* modulo = new TDmUsuarioCantina(nullptr, m_conexao);
    modulo->FiltrarPorUsuario(dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger());
    T_FrmModeloCadastroRelacionamento janela(this);
    // Built like the groups window, over the operator's canteens, with NomeCantina as the caption
    // field.
    janela.MostrarRelacionamento(QStringLiteral("Cantinas visíveis para ")
            + dts->FieldByName(QStringLiteral("NomeUsuario"))->AsString(),
        modulo, m_idFuncionalidade, QStringLiteral("IdCantina"), QStringLiteral("IdCantina"),
        QStringLiteral("IdCantina"), QStringLiteral("FlagParticipante"), QStringLiteral("NomeCantina"));
}

void TFrmUsuario::actUsuariosDoGrupoExecute()
{
    TDataSet* dts = DmGrupo->dts;
    // Without a current group nothing opens.
    if (!dts->Active() || dts->IsEmpty())
        return;
    auto* modulo = new TDmUsuarioGrupo(nullptr, m_conexao);
    modulo->FiltrarPorGrupo(dts->FieldByName(QStringLiteral("IdGrupo"))->AsInteger());
    T_FrmModeloCadastroRelacionamento janela(this);
    janela.MostrarRelacionamento(
        QStringLiteral("Usuários do grupo ") + dts->FieldByName(QStringLiteral("NomeGrupo"))->AsString(),
        modulo, m_idFuncionalidade, QStringLiteral("IdUsuario"), QStringLiteral("IdUsuario"),
        QStringLiteral("IdUsuario"), QStringLiteral("FlagParticipante"), QStringLiteral("NomeUsuario"));
}

void TFrmUsuario::actFuncionalidadesExecute()
{
    TDataSet* dts = DmGrupo->dts;
    if (!dts->Active() || dts->IsEmpty())
        return;
    // m_idFuncionalidadeDireitos is passed so the support technician can always change rights; the
    // title set next replaces the generic one given by the constructor.
    TFrmFuncionalidadeGrupo4 janela(this, m_conexao, m_idFuncionalidadeDireitos);
    janela.setWindowTitle(QStringLiteral("Funcionalidades do grupo ")
        + dts->FieldByName(QStringLiteral("NomeGrupo"))->AsString());
    // Mostrar loads this group's rights and blocks until the rights window closes.
    janela.Mostrar(dts->FieldByName(QStringLiteral("IdGrupo"))->AsInteger());
}
