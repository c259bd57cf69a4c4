/*
 * Lays out the cash receipt and the consumption receipt line by line on a TImpressoraMatricial.
 * Each print method filters and opens the data modules it needs, then writes a header and body
 * lines, with text on the left and amounts on the right. It ends through Terminar, which either
 * returns the preview text or feeds paper and closes the output. ImprimirItens and ImprimirTotais
 * are shared by both receipts; the cash receipt also lists its cash postings, its cheques and a
 * wrapped observation. The constants below are the short codes passed to the printer, either as
 * the alignment argument or as a line's whole text.
 */
#include "cash/TCaixaImpressaoMatricial.h"

#include "access/TDmControleAcesso2.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TImpressoraMatricial.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "util/Formatacao.h"
#include "util/Funcoes.h"

namespace {

const QString Esquerda = QStringLiteral("E");
const QString Direita = QStringLiteral("D");
const QString Centro = QStringLiteral("C");
const QString Duplo = QStringLiteral("=");
const QString Simples = QStringLiteral("-");

QString Reais(const Money& valor)
{
    return FormatarNumero(u"R$ ,0.00", valor);
}

QString Texto(const TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsString();
}

Money Valor(const TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsMoney();
}

// The code is trimmed before comparing, so a padded code still matches; both "CHQ" and "CHP" count
// as cheques.
bool EhCheque(const QString& tipoRecebimento)
{
    const QString tipo = tipoRecebimento.trimmed();
    return tipo == QStringLiteral("CHQ") || tipo == QStringLiteral("CHP");
}

} // namespace

// The three data modules and the printer are created once per object, and the modules share the
// given connection.
TCaixaImpressaoMatricial::TCaixaImpressaoMatricial(bool Preview, int Colunas, T_DmModeloConexao* conexao)
    : m_credito(std::make_unique<TDmLancamentoCredito>(nullptr, conexao)),
      m_consumo(std::make_unique<TDmLancamentoConsumo>(nullptr, conexao)),
      m_item(std::make_unique<TDmLancamentoConsumoItem>(nullptr, conexao)),
      m_impressora(std::make_unique<TImpressoraMatricial>(Preview, Colunas)), m_conexao(conexao)
{
}

QString TCaixaImpressaoMatricial::ImprimirComprovanteCaixa(int IdCaixaMovimentacao)
{
    // This postings list lives only for the call; it is filtered to the movement and opened before
    // the overload below reads it.
    TDmCaixaLancamento lancamentos(nullptr, m_conexao);
    lancamentos.FiltrarCaixaMovimentacao(IdCaixaMovimentacao, false);
    lancamentos.dts->Open();
    return ImprimirComprovanteCaixa(IdCaixaMovimentacao, *lancamentos.dts);
}

TCaixaImpressaoMatricial::~TCaixaImpressaoMatricial() = default;

QString TCaixaImpressaoMatricial::ImprimirComprovanteCaixa(
    int IdCaixaMovimentacao, TDataSet& LancamentosCaixa)
{
    TImpressoraMatricial& imp = *m_impressora;
    m_credito->FiltrarComprovanteCaixa(IdCaixaMovimentacao);
    TDataSet& movimentacao = *m_credito->dtsComprovanteCaixa;
    movimentacao.Open();
    m_consumo->FiltrarCaixaMovimentacao(IdCaixaMovimentacao);
    TDataSet& consumo = *m_consumo->dts;
    consumo.Open();
    // Having a consumption decides the body: its items replace the client credit lines.
    const bool temConsumo = !consumo.IsEmpty();

    imp.Imprimir(Duplo);
    imp.Imprimir(QStringLiteral("Kelvora Gestão Cantina"), Centro);
    imp.Imprimir(QStringLiteral("COMPROVANTE DE CAIXA"), Centro);
    imp.AvancarLinhas(2);
    // The header and the observation are read from the first row, before the loops below move the
    // cursor.
    movimentacao.First();
    imp.Imprimir(QStringLiteral("Caixa: ") + Texto(movimentacao, "NomeCaixa"), Esquerda,
        QStringLiteral("Operador: ") + Texto(movimentacao, "NomeUsuario"));
    imp.Imprimir(QStringLiteral("Movimentacao: ") + QString::number(IdCaixaMovimentacao), Esquerda,
        FormatarDataHora(u"dd/mm/yyyy hh:mm",
            movimentacao.FieldByName(QStringLiteral("DataHoraMovimentacao"))->AsDateTime()));
    const QString observacao = Texto(movimentacao, "Observacao");

    bool temCreditos = false;
    for (movimentacao.First(); !movimentacao.Eof(); movimentacao.Next())
        temCreditos
            = temCreditos || !movimentacao.FieldByName(QStringLiteral("IdLancamentoCredito"))->IsNull();

    Money soma;
    bool temLinhas = false;
    // Credit lines print only when there is no consumption. A positive value is labelled "Crédito"
    // and zero or negative "Débito": 10,00 prints as credit and -5,00 as debit, and each adds to
    // the sum with its sign.
    if (!temConsumo && temCreditos) {
        imp.Imprimir(Simples);
        imp.Imprimir(QStringLiteral("Operação Cliente"), Esquerda);
        imp.Imprimir(Simples);
        for (movimentacao.First(); !movimentacao.Eof(); movimentacao.Next()) {
            if (movimentacao.FieldByName(QStringLiteral("IdLancamentoCredito"))->IsNull())
                continue;
            const Money valor = Valor(movimentacao, "Valor");
            const QString tipo = valor > Money() ? QStringLiteral("Crédito") : QStringLiteral("Débito");
            imp.Imprimir(StrLeft(tipo, 8, false) + QLatin1Char(' ') + Texto(movimentacao, "ContaDescricao"),
                Esquerda, Reais(valor));
            soma += valor;
        }
        temLinhas = true;
    }
    if (temConsumo) {
        imp.Imprimir(Simples);
        imp.Imprimir(QStringLiteral("Codigo          Produto"), Esquerda);
        imp.Imprimir(QStringLiteral("Qtd.       UN   Vlr. Unit"), Esquerda, QStringLiteral("Vlr. Item"));
        imp.Imprimir(Simples);
        // Only the consumption on the first row of the just-opened list is itemised. The quantity
        // width here is 11 with " x ", against 10 with " x  " on the consumption receipt.
        soma = ImprimirItens(consumo.FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger(), 11,
            QStringLiteral(" x "));
        temLinhas = true;
    }
    // Totals print only when some body lines did, and a discount applies only when there is a
    // consumption.
    if (temLinhas)
        ImprimirTotais(soma, temConsumo ? Valor(consumo, "ValorDesconto") : Money());
    imp.Imprimir(Simples);

    Money somaCaixa;
    bool temCheques = false;
    LancamentosCaixa.First();
    // With no cash postings, neither the posting lines nor their Total line are printed.
    if (!LancamentosCaixa.Eof()) {
        for (; !LancamentosCaixa.Eof(); LancamentosCaixa.Next()) {
            const Money valor = Valor(LancamentosCaixa, "Valor");
            imp.Imprimir(Texto(LancamentosCaixa, "_NomeCaixaTipoLancamento").trimmed() + QLatin1Char(' ')
                    + Texto(LancamentosCaixa, "NomeTipoRecebimento").trimmed(),
                Direita, Reais(valor));
            somaCaixa += valor;
            // Cheque rows are noted during this pass, so the second pass over the postings runs
            // only when at least one exists.
            temCheques = temCheques || EhCheque(Texto(LancamentosCaixa, "CdTipoRecebimento"));
        }
        imp.Imprimir(QStringLiteral("Total"), Direita, Reais(somaCaixa));
    }
    if (temCheques) {
        imp.Imprimir(Simples);
        imp.Imprimir(QStringLiteral("Banco Numero   Bom para   Nome do Emissor"), Esquerda);
        for (LancamentosCaixa.First(); !LancamentosCaixa.Eof(); LancamentosCaixa.Next()) {
            if (!EhCheque(Texto(LancamentosCaixa, "CdTipoRecebimento")))
                continue;
            // The four cheque fields fill columns of 5, 8, 10 and 60 characters, lined up under
            // the header just printed.
            imp.Imprimir(StrLeft(Texto(LancamentosCaixa, "CHQ_CodigoBanco"), 5, false) + QLatin1Char(' ')
                    + StrLeft(Texto(LancamentosCaixa, "CHQ_NumeroCheque"), 8, false) + QLatin1Char(' ')
                    + StrLeft(Texto(LancamentosCaixa, "CHQ_DataParaDeposito"), 10, false) + QLatin1Char(' ')
                    + StrLeft(Texto(LancamentosCaixa, "CHQ_NomeTitular"), 60, false) + QLatin1Char(' '),
                Esquerda);
        }
    }
    if (!observacao.isEmpty())
        ImprimirObservacao(observacao);
    imp.Imprimir(Duplo);
    return Terminar();
}

QString TCaixaImpressaoMatricial::ImprimirComprovanteConsumo(int IdLancamentoConsumo, const QString& Titulo)
{
    TImpressoraMatricial& imp = *m_impressora;
    m_consumo->FiltrarLancamentoConsumo(IdLancamentoConsumo);
    TDataSet& consumo = *m_consumo->dts;
    consumo.Open();

    imp.Imprimir(Duplo);
    imp.Imprimir(QStringLiteral("Kelvora Gestão Cantina"), Centro);
    // The canteen name comes from the logged-in operator's session; without the access module the
    // line prints empty.
    imp.Imprimir(
        DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.NomeCantina : QString(), Centro);
    imp.Imprimir(Titulo, Centro);
    imp.AvancarLinhas(2);
    imp.Imprimir(QStringLiteral("Operador: ") + Texto(consumo, "NomeUsuario"), Esquerda,
        QStringLiteral("Data: ") + Texto(consumo, "DataHoraConsumo"));
    imp.Imprimir(QStringLiteral("Cliente: ") + Texto(consumo, "ContaDescricao"), Esquerda);
    imp.Imprimir(Simples);
    imp.Imprimir(QStringLiteral("Codigo          Produto"), Esquerda);
    imp.Imprimir(QStringLiteral("Qtd.      UN    Vlr. Unit"), Esquerda, QStringLiteral("Vlr. Item"));
    imp.Imprimir(Simples);
    const Money soma = ImprimirItens(IdLancamentoConsumo, 10, QStringLiteral(" x  "));
    ImprimirTotais(soma, Valor(consumo, "ValorDesconto"));
    imp.Imprimir(Duplo);
    return Terminar();
}

Money TCaixaImpressaoMatricial::ImprimirItens(
    int IdLancamentoConsumo, int LarguraQuantidade, const QString& Vezes)
{
    TImpressoraMatricial& imp = *m_impressora;
    m_item->FiltrarLancamentoConsumo(IdLancamentoConsumo);
    TDataSet& itens = *m_item->dts;
    itens.Open();
    Money soma;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        // Each item takes two lines. The first holds the code in a 15-wide column and the name.
        // The second holds the quantity with three decimals, two letters of the unit, the
        // separator and the unit price, with the item total on the right.
        imp.Imprimir(
            StrLeft(Texto(itens, "CodigoProduto"), 15, true) + QLatin1Char(' ') + Texto(itens, "NomeProduto"),
            Esquerda);
        // The item total is taken from the _ValorTotal field rather than recomputed, so the sum
        // matches the stored item totals.
        const Money total = Valor(itens, "_ValorTotal");
        imp.Imprimir(StrLeft(FormatarNumero(u",0.000", Valor(itens, "Quantidade")), LarguraQuantidade, true)
                + Texto(itens, "DescricaoUnidade").left(2) + Vezes + Reais(Valor(itens, "PrecoUnitario")),
            Esquerda, Reais(total));
        soma += total;
    }
    return soma;
}

void TCaixaImpressaoMatricial::ImprimirTotais(const Money& Soma, const Money& Desconto)
{
    TImpressoraMatricial& imp = *m_impressora;
    imp.Imprimir(Simples);
    imp.Imprimir(QStringLiteral("Total"), Direita, Reais(Soma));
    // Discount lines appear only for a positive discount. With a sum of 20,00 and a discount of
    // 2,50, the lines are Total R$ 20,00, Desconto R$ 2,50 and Total geral R$ 17,50.
    if (Desconto > Money()) {
        imp.Imprimir(QStringLiteral("Desconto"), Direita, Reais(Desconto));
        imp.Imprimir(QStringLiteral("Total geral"), Direita, Reais(Soma - Desconto));
    }
}

void TCaixaImpressaoMatricial::ImprimirObservacao(const QString& Observacao)
{
    // The width is kept at least 1, so each pass of the loop takes at least one character.
    const int largura = qMax(m_impressora->Largura(), 1);
    QString resto = Observacao;
    while (!resto.isEmpty()) {
        qsizetype tamanho = resto.size();
        if (tamanho > largura) {
            // After the last blank that fits; a word longer than the line is split at the
            // line's end, so the loop always moves on.
            const qsizetype branco = resto.lastIndexOf(u' ', largura - 1);
            tamanho = branco >= 0 ? branco + 1 : largura;
        }
        m_impressora->Imprimir(resto.left(tamanho), Esquerda);
        resto = resto.mid(tamanho);
    }
}

QString TCaixaImpressaoMatricial::Terminar()
{
    TImpressoraMatricial& imp = *m_impressora;
    // A preview returns the text without feeding paper or closing the output.
    if (imp.Preview())
        return imp.TextoImpresso();
    // Paper is fed by PularLinhas blank lines before the output is closed, so a queue receives the
    // receipt as one job.
    imp.AvancarLinhas(imp.Configuracoes().PularLinhas);
    imp.FecharSaida();
    return QString();
}
