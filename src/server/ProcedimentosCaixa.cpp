/*
 * Implements the cash-register procedures in C++ and registers them by name with
 * RegistroProcedimentos. Each procedure reads its @ parameters from a TContextoProcedimento and
 * throws Erro to refuse. Opening and closing hold the register row and read its latest opening.
 * Movements and adjustments hold the opening through ExigirAberturaDoOperador, then write through
 * NovaMovimentacao and GravarLancamento. A reversal writes negated copies of a movement's postings
 * under a new movement and sends its account credits back through SpLancamentoCreditoInserir. Each
 * procedure takes its operator from UsuarioAtual, so the connection's #TempTable must hold a user.
 */
#include "server/ProcedimentosCaixa.h"

#include "server/AuxiliaresProcedimento.h"

#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

#include <QSqlQuery>

// Cash registers: openings, movements and their postings. The balance of an opening per
// payment type is a running sum in TbCaixaAberturaSaldo, moved only by the UPDATE that checks
// the opening is open and the operator's. Every procedure that writes in an opening first
// holds the opening's row (PostgreSQL), so a closing waits for the movements in flight and a
// movement that comes after a closing sees it closed.
namespace {

using namespace AuxiliaresProcedimento;
using P = TDefinicaoParametro;
constexpr auto Entrada = TParameterDirection::pdInput;

// Parameter names are plain ASCII, so a Latin-1 decode is enough.
QString Chave(const char* nome)
{
    return QString::fromLatin1(nome);
}

// This order must match the seven CHQ_ columns read and written in this file: ChequeDosParametros
// builds its list in this order, and the reversal copies columns 3..9 in the same order.
// GravarLancamento takes the list by position, so a cheque list is either empty or has all seven
// entries.
const char* const NomesCheque[] = { "CHQ_CodigoBanco", "CHQ_NumeroCheque", "CHQ_SerieCheque",
    "CHQ_DataParaDeposito", "CHQ_NomeTitular", "CHQ_TelefoneTitular", "CHQ_CPFCNPJTitular" };

/// The user the login wrote into the connection: the one who opens, moves and closes.
int UsuarioAtual(TContextoProcedimento& ctx)
{
    const QVariant id = Ler(ctx, QStringLiteral("SELECT IdUsuario FROM #TempTable"));
    // A missing row, a NULL and a zero or negative id all refuse the operation.
    if (id.isNull() || id.toInt() <= 0)
        throw Erro(QStringLiteral("O usuário da operação de caixa não foi identificado."));
    return id.toInt();
}

// True when any one of the user's groups grants CaixaSupervisor with TipoAcesso above zero.
bool SupervisorCaixa(TContextoProcedimento& ctx, int idUsuario)
{
    return Existe(ctx,
        QStringLiteral("SELECT ug.IdUsuario FROM TbUsuarioGrupo ug INNER JOIN TbFuncionalidadeGrupo fg "
                       "ON fg.IdGrupo = ug.IdGrupo WHERE ug.IdUsuario = :IdUsuario AND "
                       "fg.IdFuncionalidade = :IdFuncionalidade AND fg.TipoAcesso > 0"),
        { { Chave("IdUsuario"), idUsuario },
            { Chave("IdFuncionalidade"), Funcionalidade::CaixaSupervisor } });
}

QString TextoOuNulo(const QVariant& valor)
{
    // A blank text is trimmed to empty, so callers that test isEmpty treat blank and absent the
    // same way.
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// ------------------------------------------------------------------ openings

struct TAbertura
{
    // Stays 0 when the opening was not found; callers test for that.
    int Id = 0;
    QString NomeCaixa;
    bool Aberta = false;
    int IdUsuario = 0;
};

TAbertura LerAbertura(TContextoProcedimento& ctx, int idAbertura)
{
    QSqlQuery& q
        = ctx.Executar(QStringLiteral("SELECT c.NomeCaixa, ca.DataHoraFechamento, ca.IdUsuarioAbertura "
                                      "FROM TbCaixaAbertura ca INNER JOIN TbCaixa c ON c.IdCaixa = "
                                      "ca.IdCaixa WHERE ca.IdCaixaAbertura = :IdCaixaAbertura"),
            { { Chave("IdCaixaAbertura"), idAbertura } });
    TAbertura abertura;
    if (q.next()) {
        abertura.Id = idAbertura;
        abertura.NomeCaixa = q.value(0).toString();
        // The opening counts as open exactly while DataHoraFechamento is NULL.
        abertura.Aberta = q.value(1).isNull();
        abertura.IdUsuario = q.value(2).toInt();
    }
    q.finish();
    return abertura;
}

/// Holds the opening and refuses unless it is open and was opened by the operator.
void ExigirAberturaDoOperador(TContextoProcedimento& ctx, int idAbertura, int idUsuario)
{
    if (idAbertura <= 0)
        throw Erro(QStringLiteral("A abertura de caixa da movimentação não foi informada."));
    // The row is held before it is read, so the open and owner checks run after any closing
    // already in flight on this opening.
    TravarLinha(ctx, QStringLiteral("TbCaixaAbertura"), QStringLiteral("IdCaixaAbertura"), idAbertura);
    const TAbertura abertura = LerAbertura(ctx, idAbertura);
    if (abertura.Id == 0)
        throw Erro(QStringLiteral("A abertura de caixa %1 não está cadastrada.").arg(idAbertura));
    if (!abertura.Aberta)
        throw Erro(QStringLiteral("O caixa \"%1\" foi fechado: a abertura %2 não pode mais ser movimentada.")
                       .arg(abertura.NomeCaixa)
                       .arg(idAbertura));
    // Unlike closing, no supervisor is exempt: only the user who opened it may move it.
    if (abertura.IdUsuario != idUsuario)
        throw Erro(QStringLiteral("O caixa \"%1\" foi aberto por outro usuário: somente quem o abriu pode "
                                  "movimentá-lo.")
                       .arg(abertura.NomeCaixa));
}

/// The register's latest opening (0 when it was never opened), read after holding the
/// register so that two workstations opening or closing it take turns.
TAbertura UltimaAbertura(TContextoProcedimento& ctx, int idCaixa, QString& nomeCaixa)
{
    // Holding the register row makes two openings or closings of the same register run one after
    // the other.
    TravarLinha(ctx, QStringLiteral("TbCaixa"), QStringLiteral("IdCaixa"), idCaixa);
    QSqlQuery& q
        = ctx.Executar(QStringLiteral("SELECT NomeCaixa, ( SELECT MAX(ca.IdCaixaAbertura) FROM "
                                      "TbCaixaAbertura ca WHERE ca.IdCaixa = c.IdCaixa ) FROM TbCaixa c "
                                      "WHERE c.IdCaixa = :IdCaixa"),
            { { Chave("IdCaixa"), idCaixa } });
    const bool existe = q.next();
    nomeCaixa = existe ? q.value(0).toString() : QString();
    // The latest opening is the largest IdCaixaAbertura. With no openings MAX is NULL, which toInt
    // turns into 0.
    const int ultima = existe ? q.value(1).toInt() : 0;
    q.finish();
    if (!existe)
        throw Erro(QStringLiteral("O caixa %1 não está cadastrado.").arg(idCaixa));
    // A register never opened returns a default TAbertura: Aberta false and Id 0. Opening
    // therefore proceeds, and closing refuses it as not open.
    return ultima > 0 ? LerAbertura(ctx, ultima) : TAbertura {};
}

void CaixaEfetuarAbertura(TContextoProcedimento& ctx)
{
    const int idCaixa = ctx.Valor(QStringLiteral("@IdCaixa")).toInt();
    if (idCaixa <= 0)
        throw Erro(QStringLiteral("O caixa a abrir não foi informado."));
    const int usuario = UsuarioAtual(ctx);
    QString nome;
    // The balances come from the register's real latest opening, whatever the caller last
    // saw: another workstation may have opened and closed it since.
    const TAbertura anterior = UltimaAbertura(ctx, idCaixa, nome);
    if (anterior.Aberta)
        throw Erro(QStringLiteral("O caixa \"%1\" já está aberto.").arg(nome));

    const int nova = NovaChave(ctx, QStringLiteral("TbCaixaAbertura"), QStringLiteral("IdCaixaAbertura"));
    // The opening row is written before its balance rows. Example for the next insert: a type that
    // closed with SaldoInicial 100.00 and TotalMovimentado 25.50 starts at 125.50 with 0 moved. An
    // active type missing from the previous opening starts at 0. On a first opening the previous
    // id is 0, so every active type starts at 0.
    ctx.Executar(
           QStringLiteral("INSERT INTO TbCaixaAbertura ( IdCaixaAbertura, IdCaixa, DataHoraAbertura, "
                          "IdUsuarioAbertura, IdCaixaAberturaAnterior ) VALUES ( :Id, :IdCaixa, :Agora, "
                          ":IdUsuario, :Anterior )"),
           { { Chave("Id"), nova }, { Chave("IdCaixa"), idCaixa }, { Chave("Agora"), Agora(ctx) },
               { Chave("IdUsuario"), usuario }, { Chave("Anterior"), IdOuNulo(anterior.Id) } })
        .finish();
    // Each payment type in use starts with what it held at the previous closing; a type no
    // longer in use keeps its row while it still held money.
    ctx.Executar(
           QStringLiteral("INSERT INTO TbCaixaAberturaSaldo ( IdCaixaAbertura, CdTipoRecebimento, "
                          "SaldoInicial, TotalMovimentado ) SELECT :Id, tr.CdTipoRecebimento, "
                          "ISNULL(s.SaldoInicial + s.TotalMovimentado, 0), 0 FROM TbCaixaTipoRecebimento tr "
                          "LEFT JOIN TbCaixaAberturaSaldo s ON s.CdTipoRecebimento = tr.CdTipoRecebimento "
                          "AND s.IdCaixaAbertura = :Anterior WHERE tr.StAtivo = 1 OR "
                          "s.SaldoInicial + s.TotalMovimentado <> 0"),
           { { Chave("Id"), nova }, { Chave("Anterior"), anterior.Id } })
        .finish();
}

void CaixaEfetuarFechamento(TContextoProcedimento& ctx)
{
    const int idCaixa = ctx.Valor(QStringLiteral("@IdCaixa")).toInt();
    if (idCaixa <= 0)
        throw Erro(QStringLiteral("O caixa a fechar não foi informado."));
    const int usuario = UsuarioAtual(ctx);
    QString nome;
    const TAbertura aberta = UltimaAbertura(ctx, idCaixa, nome);
    if (!aberta.Aberta)
        throw Erro(QStringLiteral("O caixa \"%1\" não está aberto.").arg(nome));
    // Either the user who opened it or a supervisor of cash may close it.
    if (aberta.IdUsuario != usuario && !SupervisorCaixa(ctx, usuario))
        throw Erro(QStringLiteral("O caixa \"%1\" só pode ser fechado pelo usuário que o abriu ou por um "
                                  "supervisor de caixa.")
                       .arg(nome));
    // The opening is held only after the register. Movements hold the same opening row, so the
    // closing waits for them.
    TravarLinha(ctx, QStringLiteral("TbCaixaAbertura"), QStringLiteral("IdCaixaAbertura"), aberta.Id);
    // The UPDATE re-checks that the opening is still open. Any count other than one affected row
    // means it was closed meanwhile.
    if (Alterar(ctx,
            QStringLiteral("UPDATE TbCaixaAbertura SET DataHoraFechamento = :Agora, IdUsuarioFechamento = "
                           ":IdUsuario WHERE IdCaixaAbertura = :Id AND DataHoraFechamento IS NULL"),
            { { Chave("Agora"), Agora(ctx) }, { Chave("IdUsuario"), usuario }, { Chave("Id"), aberta.Id } })
        != 1)
        throw Erro(QStringLiteral("O caixa \"%1\" não está aberto.").arg(nome));
}

// ------------------------------------------------------------------ movements and postings

int NovaMovimentacao(TContextoProcedimento& ctx, int idAbertura, const QString& observacao,
    const QVariant& estornada = {}, const QVariant& usuarioEstorno = {}, const QVariant& autorizacao = {})
{
    const int id
        = NovaChave(ctx, QStringLiteral("TbCaixaMovimentacao"), QStringLiteral("IdCaixaMovimentacao"));
    // The observation is cut to 255 characters, the declared parameter size. The three reversal
    // fields stay empty for ordinary movements.
    ctx.Executar(QStringLiteral("INSERT INTO TbCaixaMovimentacao ( IdCaixaMovimentacao, IdCaixaAbertura, "
                                "DataHoraMovimentacao, Observacao, IdCaixaMovimentacaoEstornada, "
                                "IdUsuarioEstorno, IdUsuarioAutorizacaoEstorno ) VALUES ( :Id, "
                                ":IdCaixaAbertura, :Agora, :Observacao, :Estornada, :UsuarioEstorno, "
                                ":Autorizacao )"),
           { { Chave("Id"), id }, { Chave("IdCaixaAbertura"), idAbertura }, { Chave("Agora"), Agora(ctx) },
               { Chave("Observacao"), observacao.left(255) }, { Chave("Estornada"), IdOuNulo(estornada) },
               { Chave("UsuarioEstorno"), IdOuNulo(usuarioEstorno) },
               { Chave("Autorizacao"), IdOuNulo(autorizacao) } })
        .finish();
    return id;
}

// Callers build this with positional brace initialisation, so reordering the fields would silently
// move values into the wrong members. Fields left out keep their defaults.
struct TLancamento
{
    int IdMovimentacao = 0;
    int IdAbertura = 0;
    QString CdTipoRecebimento;
    QString CdCaixaTipoLancamento;
    Money Valor;
    QVariantList Cheque; // the seven cheque columns, or empty
    /// Money leaving the till (withdrawal, transfer, payment): only what the type holds.
    bool ExigirSaldo = false;
};

Money SaldoAtual(TContextoProcedimento& ctx, int idAbertura, const QString& tipo)
{
    return Money::DeVariant(Ler(ctx,
        QStringLiteral("SELECT SaldoInicial + TotalMovimentado FROM TbCaixaAberturaSaldo WHERE "
                       "IdCaixaAbertura = :IdCaixaAbertura AND CdTipoRecebimento = :Cd"),
        { { Chave("IdCaixaAbertura"), idAbertura }, { Chave("Cd"), tipo } }));
}

/// One posting and the running balance of its payment type, in the opening the caller holds.
void GravarLancamento(TContextoProcedimento& ctx, const TLancamento& l, int usuario)
{
    // An unknown payment type, or one whose name reads back empty, is refused before any balance
    // moves.
    const QString nomeTipo = Ler(ctx,
        QStringLiteral(
            "SELECT NomeTipoRecebimento FROM TbCaixaTipoRecebimento WHERE CdTipoRecebimento = :Cd"),
        { { Chave("Cd"), l.CdTipoRecebimento } })
                                 .toString();
    if (nomeTipo.isEmpty())
        throw Erro(
            QStringLiteral("O tipo de recebimento \"%1\" não está cadastrado.").arg(l.CdTipoRecebimento));

    QVariantMap valores { { Chave("IdCaixaAbertura"), l.IdAbertura }, { Chave("Cd"), l.CdTipoRecebimento },
        { Chave("Valor"), l.Valor.ParaVariant() }, { Chave("IdUsuario"), usuario } };
    // The guard re-checks on the balance row itself that the opening is open and was opened by
    // this user. The total is rounded to 2 places on every posting.
    QString sql = QStringLiteral(
        "UPDATE TbCaixaAberturaSaldo SET TotalMovimentado = ROUND(TotalMovimentado + :Valor, 2) "
        "WHERE IdCaixaAbertura = :IdCaixaAbertura AND CdTipoRecebimento = :Cd AND EXISTS ( SELECT 1 FROM "
        "TbCaixaAbertura a WHERE a.IdCaixaAbertura = TbCaixaAberturaSaldo.IdCaixaAbertura AND "
        "a.DataHoraFechamento IS NULL AND a.IdUsuarioAbertura = :IdUsuario )");
    // Example for a payout: a balance of 50.00 with -80.00 gives 50 − 80 = −30 < 0, so no row is
    // updated.
    const bool saida = l.ExigirSaldo && l.Valor < Money();
    if (saida)
        sql += QStringLiteral(" AND ROUND(SaldoInicial + TotalMovimentado + :Valor, 2) >= 0");
    // When no row is updated, either the balance row exists but a guard failed, or no row exists
    // for this type in the opening.
    if (Alterar(ctx, sql, valores) != 1) {
        const bool temLinha = Existe(ctx,
            QStringLiteral("SELECT 1 FROM TbCaixaAberturaSaldo WHERE IdCaixaAbertura = :IdCaixaAbertura AND "
                           "CdTipoRecebimento = :Cd"),
            valores);
        // Reached when the row exists, or when a payout found no row. The message shows the
        // current balance and the amount leaving.
        if (temLinha || saida) {
            const Money saldo = SaldoAtual(ctx, l.IdAbertura, l.CdTipoRecebimento);
            throw Erro(QStringLiteral("Saldo insuficiente no caixa: o saldo atual de %1 é R$ %2 e a saída de "
                                      "R$ %3 o deixaria negativo.")
                           .arg(nomeTipo, saldo.Formatar(), (-l.Valor).Formatar()));
        }
        // A payment type put in use after the opening: its row starts here (the opening is held).
        ctx.Executar(QStringLiteral("INSERT INTO TbCaixaAberturaSaldo ( IdCaixaAbertura, CdTipoRecebimento, "
                                    "SaldoInicial, TotalMovimentado ) VALUES ( :IdCaixaAbertura, :Cd, 0, "
                                    ":Valor )"),
               valores)
            .finish();
    }

    QVariantMap linha { { Chave("IdCaixaMovimentacao"), l.IdMovimentacao },
        { Chave("CdCaixaTipoLancamento"), l.CdCaixaTipoLancamento }, { Chave("Cd"), l.CdTipoRecebimento },
        { Chave("Valor"), l.Valor.ParaVariant() } };
    // Without a cheque, all seven cheque columns are written as NULL.
    for (int i = 0; i < 7; ++i)
        linha.insert(QString::fromLatin1(NomesCheque[i]), l.Cheque.isEmpty() ? QVariant() : l.Cheque.at(i));
    ctx.Executar(
           QStringLiteral("INSERT INTO TbCaixaLancamento ( IdCaixaMovimentacao, CdCaixaTipoLancamento, "
                          "CdTipoRecebimento, Valor, CHQ_CodigoBanco, CHQ_NumeroCheque, CHQ_SerieCheque, "
                          "CHQ_DataParaDeposito, CHQ_NomeTitular, CHQ_TelefoneTitular, "
                          "CHQ_CPFCNPJTitular ) VALUES ( :IdCaixaMovimentacao, :CdCaixaTipoLancamento, "
                          ":Cd, :Valor, :CHQ_CodigoBanco, :CHQ_NumeroCheque, :CHQ_SerieCheque, "
                          ":CHQ_DataParaDeposito, :CHQ_NomeTitular, :CHQ_TelefoneTitular, "
                          ":CHQ_CPFCNPJTitular )"),
           linha)
        .finish();
}

// Blank strings count as absent. When all seven are absent the list is empty; otherwise it holds
// all seven, nulls included. For example, only a cheque number gives seven entries, six of them
// null.
QVariantList ChequeDosParametros(TContextoProcedimento& ctx)
{
    QVariantList cheque;
    bool algum = false;
    for (const char* nome : NomesCheque) {
        QVariant v = ctx.Valor(QLatin1Char('@') + QString::fromLatin1(nome));
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            v = QVariant();
        algum = algum || !v.isNull();
        cheque << v;
    }
    return algum ? cheque : QVariantList();
}

// Creates a movement with no postings and returns its id through the input-output parameter.
// Postings are added later by SpCaixaMovimentacaoGravarTipoRecebimento.
void CaixaMovimentacaoGravar(TContextoProcedimento& ctx)
{
    const int idAbertura = ctx.Valor(QStringLiteral("@IdCaixaAbertura")).toInt();
    ExigirAberturaDoOperador(ctx, idAbertura, UsuarioAtual(ctx));
    ctx.DefinirValor(QStringLiteral("@IdCaixaMovimentacao"),
        NovaMovimentacao(ctx, idAbertura, TextoOuNulo(ctx.Valor(QStringLiteral("@Observacao")))));
}

struct TMovimentacao
{
    int IdAbertura = 0;
    // Estorno means this movement reverses another; Estornada means some movement reverses this
    // one.
    bool Estorno = false;
    bool Estornada = false;
};

TMovimentacao LerMovimentacao(TContextoProcedimento& ctx, int id)
{
    QSqlQuery& q
        = ctx.Executar(QStringLiteral("SELECT cm.IdCaixaAbertura, cm.IdCaixaMovimentacaoEstornada, "
                                      "( SELECT COUNT(*) FROM TbCaixaMovimentacao e WHERE "
                                      "e.IdCaixaMovimentacaoEstornada = cm.IdCaixaMovimentacao ) FROM "
                                      "TbCaixaMovimentacao cm WHERE cm.IdCaixaMovimentacao = :Id"),
            { { Chave("Id"), id } });
    TMovimentacao m;
    if (q.next()) {
        m.IdAbertura = q.value(0).toInt();
        m.Estorno = !q.value(1).isNull();
        m.Estornada = q.value(2).toInt() > 0;
    }
    q.finish();
    // Valid openings have positive ids, so an IdAbertura of 0 means the movement was not found.
    if (m.IdAbertura == 0)
        throw Erro(QStringLiteral("A movimentação de caixa %1 não está cadastrada.").arg(id));
    return m;
}

void CaixaMovimentacaoGravarTipoRecebimento(TContextoProcedimento& ctx)
{
    const int idMovimentacao = ctx.Valor(QStringLiteral("@IdCaixaMovimentacao")).toInt();
    const QString tipo = TextoOuNulo(ctx.Valor(QStringLiteral("@CdTipoRecebimento")));
    const QString tipoLancamento = TextoOuNulo(ctx.Valor(QStringLiteral("@CdCaixaTipoLancamento")));
    const QVariant valor = ctx.Valor(QStringLiteral("@Valor"));
    if (idMovimentacao <= 0)
        throw Erro(QStringLiteral("A movimentação de caixa do lançamento não foi informada."));
    if (tipo.isEmpty() || tipoLancamento.isEmpty())
        throw Erro(QStringLiteral("Informe o tipo de recebimento e o tipo de lançamento de caixa."));
    if (valor.isNull())
        throw Erro(QStringLiteral("O valor do lançamento de caixa não foi informado."));
    const int usuario = UsuarioAtual(ctx);
    // The movement is read first only to learn which opening to hold. Its Estornada flag is read
    // again after the hold.
    const TMovimentacao movimentacao = LerMovimentacao(ctx, idMovimentacao);
    ExigirAberturaDoOperador(ctx, movimentacao.IdAbertura, usuario);
    // A posting added afterwards would escape the reversal's opposite postings.
    if (movimentacao.Estorno || LerMovimentacao(ctx, idMovimentacao).Estornada)
        throw Erro(QStringLiteral("A movimentação %1 foi estornada ou é um estorno: não recebe lançamentos.")
                       .arg(idMovimentacao));
    // Money paid out (a credit or product return) can only come from what the type holds.
    const Money quantia = Money::DeVariant(valor).Arredondado(2);
    // ExigirSaldo is set for a negative amount, so -20.00 against a balance of 15.00 is refused,
    // while positive postings never check the balance.
    GravarLancamento(ctx,
        { idMovimentacao, movimentacao.IdAbertura, tipo, tipoLancamento, quantia, ChequeDosParametros(ctx),
            quantia < Money() },
        usuario);
}

void AjustarSaldo(TContextoProcedimento& ctx)
{
    const int idAbertura = ctx.Valor(QStringLiteral("@IdCaixaAbertura")).toInt();
    const QString tipo = TextoOuNulo(ctx.Valor(QStringLiteral("@CdCaixaTipoLancamento")));
    const QString origem = TextoOuNulo(ctx.Valor(QStringLiteral("@CdTipoRecebimentoOrigem")));
    const QString destino = TextoOuNulo(ctx.Valor(QStringLiteral("@CdTipoRecebimentoDestino")));
    const Money valor = Money::DeVariant(ctx.Valor(QStringLiteral("@ValorAjuste"))).Arredondado(2);
    // Only AJU (adjustment), TRF (transfer) and RET (withdrawal) are accepted.
    const bool ajuste = tipo == QLatin1String("AJU");
    const bool transferencia = tipo == QLatin1String("TRF");
    if (!ajuste && !transferencia && tipo != QLatin1String("RET"))
        throw Erro(QStringLiteral("Tipo de lançamento de caixa inválido para o ajuste: \"%1\".").arg(tipo));
    if (origem.isEmpty())
        throw Erro(QStringLiteral("O tipo de recebimento do ajuste não foi informado."));
    if (valor == Money())
        throw Erro(QStringLiteral("É necessário informar o valor."));
    // A negative withdrawal or transfer would put money in under the name of taking it out.
    if (!ajuste && valor < Money())
        throw Erro(QStringLiteral("O valor da retirada ou da transferência deve ser maior que zero."));
    if (transferencia && (destino.isEmpty() || destino == origem))
        throw Erro(QStringLiteral("Informe um tipo de recebimento de destino diferente do de origem."));

    const int usuario = UsuarioAtual(ctx);
    ExigirAberturaDoOperador(ctx, idAbertura, usuario);
    const int id = NovaMovimentacao(ctx, idAbertura, TextoOuNulo(ctx.Valor(QStringLiteral("@Observacao"))));
    // The origin gets the value as given for AJU, without a balance check, so an adjustment of
    // -10.00 may leave it negative. For RET and TRF it gets the negated value and must hold it.
    // For example, TRF 30.00 from A to B posts -30.00 to A and needs A ≥ 30.00. The origin is
    // written first, so a refusal stops before the destination.
    GravarLancamento(ctx, { id, idAbertura, origem, tipo, ajuste ? valor : -valor, {}, !ajuste }, usuario);
    if (transferencia)
        GravarLancamento(ctx, { id, idAbertura, destino, tipo, valor, ChequeDosParametros(ctx) }, usuario);
    ctx.DefinirValor(QStringLiteral("@IdCaixaMovimentacao"), id);
}

// ------------------------------------------------------------------ reversal

/// The account side goes through the credit procedure itself, so a reversal meets the same
/// rules as any posting (a credit already spent cannot be taken back below zero).
void EstornarCredito(TContextoProcedimento& ctx, const QVariantList& credito, int idEstorno)
{
    const TDefinicaoProcedimento* definicao
        = RegistroProcedimentos::Procurar(QStringLiteral("SpLancamentoCreditoInserir"));
    if (!definicao)
        throw Erro(QStringLiteral("O procedimento SpLancamentoCreditoInserir não está disponível."));
    // Every parameter the credit procedure declares is created from its definition, so the
    // ParamByName calls below find theirs.
    TParameters parametros;
    for (const P& p : definicao->Parametros)
        parametros.AddParameter(p.Nome, p.Tipo, p.Direcao, p.Tamanho);
    // Positions follow the credit SELECT in CaixaMovimentacaoEstornar: IdConta,
    // IdLancamentoConsumo, IdProdutoMovimentacao, Valor.
    parametros.ParamByName(QStringLiteral("@IdConta"))->SetValue(credito.at(0));
    parametros.ParamByName(QStringLiteral("@IdLancamentoConsumo"))->SetValue(credito.at(1));
    parametros.ParamByName(QStringLiteral("@IdProdutoMovimentacao"))->SetValue(credito.at(2));
    parametros.ParamByName(QStringLiteral("@Valor"))
        ->SetValue((-Money::DeVariant(credito.at(3))).ParaVariant());
    parametros.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(idEstorno);
    // The inner context runs on the same connection as the reversal.
    TContextoProcedimento interno(ctx.Conexao(), parametros);
    definicao->Implementacao(interno);
}

void CaixaMovimentacaoEstornar(TContextoProcedimento& ctx)
{
    const int idMovimentacao = ctx.Valor(QStringLiteral("@IdCaixaMovimentacao")).toInt();
    if (idMovimentacao <= 0)
        throw Erro(QStringLiteral("A movimentação de caixa a estornar não foi informada."));
    const int usuario = UsuarioAtual(ctx);
    const QVariant autorizacao = IdOuNulo(ctx.Valor(QStringLiteral("@IdUsuarioAutorizacaoEstorno")));
    // This first read serves only to find the opening to hold.
    const TMovimentacao lida = LerMovimentacao(ctx, idMovimentacao);
    ExigirAberturaDoOperador(ctx, lida.IdAbertura, usuario);
    // Read again under the opening's hold: a second workstation reversing the same movement
    // waited for the first one and now sees its reversal.
    const TMovimentacao movimentacao = LerMovimentacao(ctx, idMovimentacao);
    if (movimentacao.Estorno)
        throw Erro(
            QStringLiteral("A movimentação %1 é um estorno e não pode ser estornada.").arg(idMovimentacao));
    if (movimentacao.Estornada)
        throw Erro(QStringLiteral("A movimentação %1 já foi estornada.").arg(idMovimentacao));
    // The authoriser, not the operator, must be a supervisor of cash.
    if (autorizacao.isNull() || !SupervisorCaixa(ctx, autorizacao.toInt()))
        throw Erro(QStringLiteral("O estorno da movimentação %1 precisa ser autorizado por um supervisor de "
                                  "caixa.")
                       .arg(idMovimentacao));

    // Without an explicit reversing user, the operator is recorded.
    QVariant usuarioEstorno = IdOuNulo(ctx.Valor(QStringLiteral("@IdUsuarioEstorno")));
    if (usuarioEstorno.isNull())
        usuarioEstorno = usuario;
    // Setting IdCaixaMovimentacaoEstornada makes LerMovimentacao report the original as Estornada
    // from now on, and this new movement as a reversal.
    const int estorno = NovaMovimentacao(ctx, movimentacao.IdAbertura,
        QStringLiteral("Estorno da movimentação %1").arg(idMovimentacao), idMovimentacao, usuarioEstorno,
        autorizacao);

    // All rows are read and each query finished before any write, so GravarLancamento and the
    // credit procedure never run while a result set is still open.
    QList<TLancamento> opostos;
    QSqlQuery& caixa = ctx.Executar(
        QStringLiteral("SELECT CdTipoRecebimento, CdCaixaTipoLancamento, Valor, CHQ_CodigoBanco, "
                       "CHQ_NumeroCheque, CHQ_SerieCheque, CHQ_DataParaDeposito, CHQ_NomeTitular, "
                       "CHQ_TelefoneTitular, CHQ_CPFCNPJTitular FROM TbCaixaLancamento WHERE "
                       "IdCaixaMovimentacao = :Id ORDER BY IdCaixaLancamento"),
        { { Chave("Id"), idMovimentacao } });
    while (caixa.next()) {
        QVariantList cheque;
        for (int i = 3; i < 10; ++i)
            cheque << caixa.value(i);
        // Each posting is copied with its value negated and all seven cheque columns. ExigirSaldo
        // keeps its default false, so reversal postings skip the balance check.
        opostos << TLancamento { estorno, movimentacao.IdAbertura, caixa.value(0).toString().trimmed(),
            caixa.value(1).toString().trimmed(), -Money::DeVariant(caixa.value(2)), cheque };
    }
    caixa.finish();

    QList<QVariantList> creditos;
    QSqlQuery& conta
        = ctx.Executar(QStringLiteral("SELECT IdConta, IdLancamentoConsumo, IdProdutoMovimentacao, "
                                      "Valor FROM TbLancamentoCredito WHERE IdCaixaMovimentacao = "
                                      ":Id ORDER BY IdLancamentoCredito"),
            { { Chave("Id"), idMovimentacao } });
    while (conta.next())
        creditos << QVariantList { conta.value(0), conta.value(1), conta.value(2), conta.value(3) };
    conta.finish();

    // Cash postings are written first, then each account credit is reversed through the credit
    // procedure.
    for (const TLancamento& l : opostos)
        GravarLancamento(ctx, l, usuario);
    for (const QVariantList& c : creditos)
        EstornarCredito(ctx, c, estorno);
}

} // namespace

void RegistrarProcedimentosCaixa()
{
    // Each procedure's list begins with the return value, followed by parameters whose names and
    // sizes the procedure bodies read.
    const auto inteiro = [](const char* nome, TParameterDirection direcao = Entrada) {
        return P { QString::fromLatin1(nome), TFieldType::ftInteger, direcao, 0 };
    };
    const auto texto = [](const char* nome, int tamanho) {
        return P { QString::fromLatin1(nome), TFieldType::ftString, Entrada, tamanho };
    };
    const auto decimal = [](const char* nome) {
        return P { QString::fromLatin1(nome), TFieldType::ftBCD, Entrada, 12 };
    };
    const P retorno { QStringLiteral("@RETURN_VALUE"), TFieldType::ftInteger,
        TParameterDirection::pdReturnValue, 0 };
    // The seven cheque parameters, in NomesCheque order, appended to both procedures that call
    // ChequeDosParametros.
    const QList<P> cheque { texto("@CHQ_CodigoBanco", 3), texto("@CHQ_NumeroCheque", 10),
        texto("@CHQ_SerieCheque", 5),
        P { QStringLiteral("@CHQ_DataParaDeposito"), TFieldType::ftDateTime, Entrada, 0 },
        texto("@CHQ_NomeTitular", 50), texto("@CHQ_TelefoneTitular", 20), texto("@CHQ_CPFCNPJTitular", 18) };

    RegistroProcedimentos::Registrar({ QStringLiteral("SpCaixaEfetuarAbertura"),
        { retorno, inteiro("@IdCaixa"), inteiro("@IdCaixaAberturaAnterior") }, &CaixaEfetuarAbertura });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpCaixaEfetuarFechamento"),
        { retorno, inteiro("@IdCaixa") }, &CaixaEfetuarFechamento });
    // @IdCaixaMovimentacao is input-output so the caller receives the new id.
    RegistroProcedimentos::Registrar({ QStringLiteral("SpCaixaMovimentacaoGravar"),
        { retorno, inteiro("@IdCaixaAbertura"), texto("@Observacao", 255),
            inteiro("@IdCaixaMovimentacao", TParameterDirection::pdInputOutput) },
        &CaixaMovimentacaoGravar });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpCaixaMovimentacaoGravarTipoRecebimento"),
        QList<P> { retorno, inteiro("@IdCaixaMovimentacao"), texto("@CdTipoRecebimento", 3),
            texto("@CdCaixaTipoLancamento", 3), decimal("@Valor") }
            + cheque,
        &CaixaMovimentacaoGravarTipoRecebimento });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpCaixaMovimentacaoEstornar"),
        { retorno, inteiro("@IdCaixaMovimentacao"), inteiro("@IdUsuarioEstorno"),
            inteiro("@IdUsuarioAutorizacaoEstorno") },
        &CaixaMovimentacaoEstornar });
    // The adjustment's movement id comes back through the trailing input-output parameter.
    RegistroProcedimentos::Registrar({ QStringLiteral("spAjustarSaldo"),
        QList<P> { retorno, inteiro("@IdCaixaAbertura"), texto("@CdCaixaTipoLancamento", 3),
            texto("@CdTipoRecebimentoOrigem", 3), texto("@CdTipoRecebimentoDestino", 3),
            texto("@Observacao", 255), decimal("@ValorAjuste") }
            + cheque + QList<P> { inteiro("@IdCaixaMovimentacao", TParameterDirection::pdInputOutput) },
        &AjustarSaldo });
}
