/*
 * Checks the dot-matrix cash and consumption receipts against golden text, line by line, on both
 * database engines. SetUp fills a fresh database with one register's day of movements and points
 * the global access object at it. Each test then builds a TCaixaImpressaoMatricial on the test
 * connection and compares its output with the lists below. Cash receipts take a posting dataset
 * from LancamentosCaixa, while consumption receipts take only an id and a title. The last two
 * tests send the same receipts to a file port and to a CUPS queue, and read back the bytes that
 * arrive.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/ImpressaoTeste.h"
#include "cash/RegistroCaixa.h"
#include "cash/TCaixaImpressaoMatricial.h"
#include "cash/TFilaImpressao.h"
#include "cash/TImpressoraMatricial.h"
#include "counter/TDmLancamentoConsumo.h"
#include "data/TADODataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/T_DmModeloDataset.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Golden receipts, with the default settings (52 columns, margin 4).

const QStringList CreditoAdicionadoComCheque = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                  COMPROVANTE DE CAIXA              "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Caixa: Caixa Central        Operador: Joao Caixa"),
    QStringLiteral("    Movimentacao: 21                05/03/2026 07:09"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Operacao Cliente                                "),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Credito  Bruna Alves                    R$ 50,00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                                    Total   R$ 50,00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                     Recebimento Dinheiro   R$ 30,00"),
    QStringLiteral("                       Recebimento Cheque   R$ 20,00"),
    QStringLiteral("                                    Total   R$ 50,00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Banco Numero   Bom para   Nome do Emissor       "),
    QStringLiteral("    001   123456   10/03/2026 Jose da Silva         "),
    QStringLiteral("    ================================================"),
};

// Credit given back (movement 22): the negative amount prints with the minus sign before the
// currency, and there is no cheque block because the only posting is a cash return.
const QStringList CreditoDevolvido = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                  COMPROVANTE DE CAIXA              "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Caixa: Caixa Central        Operador: Joao Caixa"),
    QStringLiteral("    Movimentacao: 22                05/03/2026 08:15"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Operacao Cliente                                "),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Debito   Bruna Alves                   -R$ 20,00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                                   Total   -R$ 20,00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                      Devolucao Dinheiro   -R$ 20,00"),
    QStringLiteral("                                   Total   -R$ 20,00"),
    QStringLiteral("    ================================================"),
};

// Direct sale (movement 23). Item values are quantity times unit price: 2 × 4,50 = 9,00 and 1,5 ×
// 7,30 = 10,95. They sum to 19,95, and subtracting the 1,50 discount gives the 18,45 received in
// cash.
const QStringList VendaDiretaComDesconto = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                  COMPROVANTE DE CAIXA              "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Caixa: Caixa Central        Operador: Joao Caixa"),
    QStringLiteral("    Movimentacao: 23                05/03/2026 09:30"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Codigo          Produto                         "),
    QStringLiteral("    Qtd.       UN   Vlr. Unit              Vlr. Item"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    7891000100103   Suco de laranja                 "),
    QStringLiteral("    2,000      Un x R$ 4,50                  R$ 9,00"),
    QStringLiteral("    LANCHE-NATURAL1 Sanduiche natural               "),
    QStringLiteral("    1,500      Po x R$ 7,30                 R$ 10,95"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                                    Total   R$ 19,95"),
    QStringLiteral("                                  Desconto   R$ 1,50"),
    QStringLiteral("                              Total geral   R$ 18,45"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                     Recebimento Dinheiro   R$ 18,45"),
    QStringLiteral("                                    Total   R$ 18,45"),
    QStringLiteral("    ================================================"),
};

// Product return (movement 24) with no customer block. The movement's observation prints after the
// totals, with its accents dropped as in every golden line.
const QStringList DevolucaoEmDinheiro = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                  COMPROVANTE DE CAIXA              "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Caixa: Caixa Central        Operador: Joao Caixa"),
    QStringLiteral("    Movimentacao: 24                05/03/2026 11:00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                       Devolucao Dinheiro   -R$ 7,30"),
    QStringLiteral("                                    Total   -R$ 7,30"),
    QStringLiteral("    Devolucao de produto vencido                    "),
    QStringLiteral("    ================================================"),
};

// The long observation (movement 25) wraps at word breaks within the 48 columns. The word of X's,
// which is longer than a line, is cut at 48 characters, and its last seven continue on the next
// line before "fim".
const QStringList ObservacaoLonga = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                  COMPROVANTE DE CAIXA              "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Caixa: Caixa Central        Operador: Joao Caixa"),
    QStringLiteral("    Movimentacao: 25                05/03/2026 12:00"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                          Ajuste Dinheiro   R$ 10,00"),
    QStringLiteral("                                    Total   R$ 10,00"),
    QStringLiteral("    Ajuste autorizado pela coordenacao apos a       "),
    QStringLiteral("    conferencia do caixa no fim do dia              "),
    QStringLiteral("    XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    QStringLiteral("    XXXXXXX fim                                     "),
    QStringLiteral("    ================================================"),
};

// Consumption 41 printed on its own. The date carries seconds here, and the expected header line
// has the operator name cut where the date field begins.
const QStringList EntregaDeProduto = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                     Cantina Central                "),
    QStringLiteral("            Comprovante de entrega de produto       "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Operador: Maria AtendenData: 05/03/2026 10:15:30"),
    QStringLiteral("    Cliente: Bruna Alves                            "),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Codigo          Produto                         "),
    QStringLiteral("    Qtd.      UN    Vlr. Unit              Vlr. Item"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    7891000100103   Suco de laranja                 "),
    QStringLiteral("    3,000     Un x  R$ 4,50                 R$ 13,50"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                                    Total   R$ 13,50"),
    QStringLiteral("    ================================================"),
};

// Consumption 42 as a second copy. The sandwich item is 0,25 × 7,30 = 1,825, shown as 1,83, so the
// total is 4,50 + 1,83 = 6,33. The 0,33 discount brings it to 6,00.
const QStringList ConsumoComDesconto = {
    QStringLiteral("    ================================================"),
    QStringLiteral("                 Kelvora Gestao Cantina             "),
    QStringLiteral("                     Cantina Central                "),
    QStringLiteral("                       Segunda via                  "),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QStringLiteral("    Operador: Maria Atendente       Data: 06/03/2026"),
    QStringLiteral("    Cliente: Venda direta                           "),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    Codigo          Produto                         "),
    QStringLiteral("    Qtd.      UN    Vlr. Unit              Vlr. Item"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("    7891000100103   Suco de laranja                 "),
    QStringLiteral("    1,000     Un x  R$ 4,50                  R$ 4,50"),
    QStringLiteral("    LANCHE-NATURAL1 Sanduiche natural               "),
    QStringLiteral("    0,250     Po x  R$ 7,30                  R$ 1,83"),
    QStringLiteral("    ------------------------------------------------"),
    QStringLiteral("                                     Total   R$ 6,33"),
    QStringLiteral("                                  Desconto   R$ 0,33"),
    QStringLiteral("                               Total geral   R$ 6,00"),
    QStringLiteral("    ================================================"),
};

/// A school day at one register: movements of every kind the receipts tell apart, with the
/// rows the cash windows and the counter write, inserted here by hand.
class ComprovanteMatricialTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Runs before every test, on each engine in turn, so every case starts from the same fixed
    // rows and ids.
    void SetUp() override
    {
        // GetParam gives the engine this instance was instantiated with, either SQLite or
        // PostgreSQL (see the end of the file).
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        // The schema must exist before the inserts below, which fill only the columns the receipts
        // read.
        ConectarComEsquemaReal(conexao, *m_banco);
        // Ids are fixed so that the tests and golden lists can refer to movements 21 to 26 and
        // consumptions 40 to 42 directly. Operator names are stored with accents, and the receipts
        // print them without.
        for (const char* sql :
            {
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'joao', 'x', 'João "
                "Caixa')",
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                "VALUES (6, 'maria', 'x', 'Maria Atendente')",
                "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 0)",
                "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Cantina Central', 1)",
                "INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, NumeroCartaoPermanente) "
                "VALUES (100, 'R100', 1, 1001)",
                "INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, Login) "
                "VALUES (100, 100, 'Bruna Alves', 'bruna')",
                "INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (100, 100, 30)",
                "INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (0)",
                "INSERT INTO TbConta (IdConta, NumeroCartaoRotativo, SaldoAtual) VALUES (900, 0, 0)",
                "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
                "DescricaoUnidade, StAtivo) VALUES (1, '7891000100103', 'Suco de laranja', 'FIN', 4.5, "
                "'Unidade', 1)",
                "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
                "DescricaoUnidade, StAtivo) VALUES (2, 'LANCHE-NATURAL1', 'Sanduíche natural', 'PRE', "
                "7.3, 'Porção', 1)",
                "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (1, 1, 'Caixa Central', "
                "1)",
                "INSERT INTO TbCaixaAbertura (IdCaixaAbertura, IdCaixa, DataHoraAbertura, IdUsuarioAbertura) "
                "VALUES (10, 1, '05/03/2026 07:00', 5)",
                "INSERT INTO TbCaixaTipoRecebimento (CdTipoRecebimento, NomeTipoRecebimento, StAtivo) "
                "VALUES ('CAR', 'Cartão', 1)",
                // Credit added: cash and a cheque.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao) "
                "VALUES (21, 10, '05/03/2026 07:09')",
                "INSERT INTO TbLancamentoCredito (IdLancamentoCredito, IdConta, IdCaixaMovimentacao, Valor) "
                "VALUES (1, 100, 21, 50)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (1, 21, 'REC', 'DIN', 30)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor, CHQ_CodigoBanco, CHQ_NumeroCheque, CHQ_SerieCheque, "
                "CHQ_DataParaDeposito, CHQ_NomeTitular) "
                "VALUES (2, 21, 'REC', 'CHQ', 20, '001', '123456', 'A', '10/03/2026', 'José da Silva')",
                // Credit given back in cash.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao) "
                "VALUES (22, 10, '05/03/2026 08:15')",
                "INSERT INTO TbLancamentoCredito (IdLancamentoCredito, IdConta, IdCaixaMovimentacao, Valor) "
                "VALUES (2, 100, 22, -20)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (3, 22, 'DEV', 'DIN', -20)",
                // Direct sale with a discount: the credit postings are not listed, the items are.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao) "
                "VALUES (23, 10, '05/03/2026 09:30')",
                "INSERT INTO TbLancamentoConsumo (IdLancamentoConsumo, IdConta, DataHoraConsumo, IdCantina, "
                "NumeroCartaoUtilizado, IdUsuarioAtendente, IdCaixaMovimentacao, ValorDesconto) "
                "VALUES (40, 900, '05/03/2026 09:30', 1, 0, 5, 23, 1.5)",
                "INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumoItem, IdLancamentoConsumo, "
                "IdProduto, "
                "Quantidade, PrecoUnitario) VALUES (1, 40, 1, 2, 4.5)",
                "INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumoItem, IdLancamentoConsumo, "
                "IdProduto, "
                "Quantidade, PrecoUnitario) VALUES (2, 40, 2, 1.5, 7.3)",
                "INSERT INTO TbLancamentoCredito (IdLancamentoCredito, IdConta, IdCaixaMovimentacao, Valor) "
                "VALUES (3, 900, 23, 18.45)",
                "INSERT INTO TbLancamentoCredito (IdLancamentoCredito, IdConta, IdCaixaMovimentacao, "
                "IdLancamentoConsumo, Valor) VALUES (4, 900, 23, 40, -18.45)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (4, 23, 'REC', 'DIN', 18.45)",
                // A product return paid back in cash.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao, "
                "Observacao) VALUES (24, 10, '05/03/2026 11:00', 'Devolução de produto vencido')",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (5, 24, 'DEV', 'DIN', -7.3)",
                // An adjustment with an observation that has a word longer than a line.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao, "
                "Observacao) VALUES (25, 10, '05/03/2026 12:00', 'Ajuste autorizado pela coordenação após a "
                "conferência do caixa no fim do dia XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX "
                "fim')",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (6, 25, 'AJU', 'DIN', 10)",
                // A card payment and a cheque whose number is wider than its column.
                "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, "
                "DataHoraMovimentacao) "
                "VALUES (26, 10, '05/03/2026 13:00')",
                "INSERT INTO TbLancamentoCredito (IdLancamentoCredito, IdConta, IdCaixaMovimentacao, Valor) "
                "VALUES (5, 100, 26, 15)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor) VALUES (7, 26, 'REC', 'CAR', 5)",
                "INSERT INTO TbCaixaLancamento (IdCaixaLancamento, IdCaixaMovimentacao, "
                "CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor, CHQ_CodigoBanco, CHQ_NumeroCheque, CHQ_DataParaDeposito, "
                "CHQ_NomeTitular) VALUES (8, 26, 'REC', 'CHP', 10, '237', '1234567890', '20/03/2026', 'Ana')",
                // Consumptions printed on their own.
                "INSERT INTO TbLancamentoConsumo (IdLancamentoConsumo, IdConta, DataHoraConsumo, IdCantina, "
                "NumeroCartaoUtilizado, IdUsuarioAtendente, ValorDesconto) "
                "VALUES (41, 100, '05/03/2026 10:15:30', 1, 1001, 6, 0)",
                "INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumoItem, IdLancamentoConsumo, "
                "IdProduto, "
                "Quantidade, PrecoUnitario) VALUES (3, 41, 1, 3, 4.5)",
                "INSERT INTO TbLancamentoConsumo (IdLancamentoConsumo, IdConta, DataHoraConsumo, IdCantina, "
                "NumeroCartaoUtilizado, IdUsuarioAtendente, ValorDesconto) "
                "VALUES (42, 900, '06/03/2026', 1, 0, 6, 0.33)",
                "INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumoItem, IdLancamentoConsumo, "
                "IdProduto, "
                "Quantidade, PrecoUnitario) VALUES (4, 42, 1, 1, 4.5)",
                "INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumoItem, IdLancamentoConsumo, "
                "IdProduto, "
                "Quantidade, PrecoUnitario) VALUES (5, 42, 2, 0.25, 7.3)",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // The access object is built on the test connection after the rows exist. The canteen
        // fields set next are read by the consumption receipts, which print "Cantina Central"
        // under the header.
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        acesso->Operador.ParametroSessao.IdCantina = 1;
        acesso->Operador.ParametroSessao.NomeCantina = QStringLiteral("Cantina Central");
        // Publishes this fixture's access object through the global pointer, so that code reaching
        // access through DmControleAcesso2 sees the test session.
        DmControleAcesso2 = acesso.get();
    }

    /// The movement's cash postings as the cash posting list holds them, kind names included.
    std::unique_ptr<TADODataSet> LancamentosCaixa(int idMovimentacao)
    {
        auto ds = std::make_unique<TADODataSet>(nullptr, &conexao);
        ds->SetCommandText(QStringLiteral(
            "SELECT\tcl.IdCaixaLancamento, cl.CdCaixaTipoLancamento, cl.CdTipoRecebimento, cl.Valor, "
            "cl.CHQ_CodigoBanco, cl.CHQ_NumeroCheque, cl.CHQ_DataParaDeposito, cl.CHQ_NomeTitular, "
            "ctr.NomeTipoRecebimento\r\nFROM\tTbCaixaLancamento cl\r\nINNER\tJOIN TbCaixaTipoRecebimento ctr "
            "ON "
            "ctr.CdTipoRecebimento = cl.CdTipoRecebimento\r\nWHERE cl.IdCaixaMovimentacao = "
            ":IdCaixaMovimentacao"
            "\r\nORDER\tBY cl.IdCaixaLancamento"));
        // Fields are declared before Open, with the sizes and types the receipt reads.
        // CHQ_NumeroCheque holds 10 characters, so the 10-digit cheque of movement 26 loads, and
        // only the receipt's narrower column rejects it.
        ds->AddField(QStringLiteral("IdCaixaLancamento"), TFieldType::ftInteger);
        ds->AddField(QStringLiteral("CdCaixaTipoLancamento"), TFieldType::ftString, 3);
        ds->AddField(QStringLiteral("CdTipoRecebimento"), TFieldType::ftString, 3);
        ds->AddField(QStringLiteral("Valor"), TFieldType::ftBCD, 12)->SetDecimais(2);
        ds->AddField(QStringLiteral("CHQ_CodigoBanco"), TFieldType::ftString, 3);
        ds->AddField(QStringLiteral("CHQ_NumeroCheque"), TFieldType::ftString, 10);
        ds->AddField(QStringLiteral("CHQ_DataParaDeposito"), TFieldType::ftDateTime);
        ds->AddField(QStringLiteral("CHQ_NomeTitular"), TFieldType::ftString, 50);
        ds->AddField(QStringLiteral("NomeTipoRecebimento"), TFieldType::ftString, 20);
        // A calculated field, filled by the handler below for each record rather than read from
        // the query.
        ds->AddField(
            QStringLiteral("_NomeCaixaTipoLancamento"), TFieldType::ftString, 20, TFieldKind::fkCalculated);
        // Maps the posting kind code to its display name, and any code not in the table becomes
        // "n/a". For example AJU gives "Ajuste", which the golden line for movement 25 shows as
        // "Ajuste Dinheiro".
        ds->OnCalcFields.Conectar([](TDataSet& d) {
            static const QHash<QString, QString> nomes
                = { { QStringLiteral("REC"), QStringLiteral("Recebimento") },
                      { QStringLiteral("RET"), QStringLiteral("Retirada") },
                      { QStringLiteral("TRO"), QStringLiteral("Troco") },
                      { QStringLiteral("AJU"), QStringLiteral("Ajuste") },
                      { QStringLiteral("TRF"), QStringLiteral("Transferência") },
                      { QStringLiteral("DEV"), QStringLiteral("Devolução") } };
            d.FieldByName(QStringLiteral("_NomeCaixaTipoLancamento"))
                ->SetAsString(nomes.value(d.FieldByName(QStringLiteral("CdCaixaTipoLancamento"))->AsString(),
                    QStringLiteral("n/a")));
        });
        // Binds the movement id to the query's :IdCaixaMovimentacao parameter as an integer. It
        // has to be set before Open for the WHERE clause to select that movement.
        T_DmModeloDataset::DefinirParametro(
            ds->Parameters(), QStringLiteral("IdCaixaMovimentacao"), idMovimentacao, TFieldType::ftInteger);
        ds->Open();
        return ds;
    }

    // Renders the cash receipt of one movement as preview text. With true as the first argument
    // the receipt is returned as a string, and 0 keeps the default width of 52 columns.
    QString PreviaCaixa(int idMovimentacao)
    {
        // The dataset must outlive the printing call, because the receipt reads its postings
        // through the reference passed in.
        auto lancamentos = LancamentosCaixa(idMovimentacao);
        return TCaixaImpressaoMatricial(true, 0, &conexao)
            .ImprimirComprovanteCaixa(idMovimentacao, *lancamentos);
    }

    // Members are destroyed in reverse order, so acesso goes before conexao, which it points to,
    // and conexao goes before the database object it was connected with.
    std::unique_ptr<BancoTeste> m_banco;
    TPastaKelvoraTemporaria pasta;
    TGuardaControleAcesso guardaAcesso;
    TDmConexao conexao;
    std::unique_ptr<TDmControleAcesso2> acesso;
};

/// Every line of a receipt is a blank feed line or 48 characters after the 4-blank margin.
void ConferirLarguras(const QStringList& linhas)
{
    // Every non-blank line must be exactly 52 characters and start with the four-blank margin. The
    // centred titles therefore need their trailing blanks too.
    for (const QString& linha : linhas) {
        // Feed lines are a single blank, not padded to full width, so they are skipped.
        if (linha == QStringLiteral(" "))
            continue;
        EXPECT_EQ(linha.size(), 52) << linha.toStdString();
        EXPECT_TRUE(linha.startsWith(QStringLiteral("    "))) << linha.toStdString();
    }
}

// Compares the printed and expected lines position by position up to the longer of the two lists.
// A missing line on either side reads as "(ausente)", so extra or lost lines fail with their
// 1-based line number instead of hiding behind a size check.
void CompararLinhas(const QStringList& impressas, const QStringList& esperadas)
{
    for (qsizetype i = 0; i < qMax(impressas.size(), esperadas.size()); ++i)
        EXPECT_EQ(impressas.value(i, QStringLiteral("(ausente)")).toStdString(),
            esperadas.value(i, QStringLiteral("(ausente)")).toStdString())
            << "linha " << i + 1;
}

// One cash receipt case: a label for the trace, the movement to print and its golden lines.
struct CasoComprovanteCaixa
{
    const char* nome;
    int idMovimentacao;
    // Points at one of the namespace-level golden lists, which live for the whole run.
    const QStringList* esperadas;
};

// Prints movements 21 to 25 in turn and checks each against its golden list and the width rule.
TEST_P(ComprovanteMatricialTest, ComprovanteDeCaixaLinhaALinha)
{
    const QList<CasoComprovanteCaixa> casos = {
        { "crédito adicionado em dinheiro e cheque", 21, &CreditoAdicionadoComCheque },
        { "crédito devolvido", 22, &CreditoDevolvido },
        { "venda direta com desconto", 23, &VendaDiretaComDesconto },
        { "devolução de produto em dinheiro", 24, &DevolucaoEmDinheiro },
        { "observação com palavra maior que a linha", 25, &ObservacaoLonga },
    };
    for (const CasoComprovanteCaixa& caso : casos) {
        // Labels any failure inside this iteration with the case name, since all cases share one
        // test.
        SCOPED_TRACE(caso.nome);
        const QStringList linhas = LinhasImpressas(PreviaCaixa(caso.idMovimentacao));
        CompararLinhas(linhas, *caso.esperadas);
        ConferirLarguras(linhas);
    }
}

// Prints consumptions 41 and 42 directly by id, with the title passed in as the third header line
// of the golden text.
TEST_P(ComprovanteMatricialTest, ComprovanteDeConsumoLinhaALinha)
{
    struct Caso
    {
        const char* nome;
        int idLancamentoConsumo;
        QString titulo;
        const QStringList* esperadas;
    };
    for (const Caso& caso :
        { Caso { "entrega", 41, QStringLiteral("Comprovante de entrega de produto"), &EntregaDeProduto },
            Caso { "com desconto", 42, QStringLiteral("Segunda via"), &ConsumoComDesconto } }) {
        SCOPED_TRACE(caso.nome);
        const QStringList linhas
            = LinhasImpressas(TCaixaImpressaoMatricial(true, 0, &conexao)
                                  .ImprimirComprovanteConsumo(caso.idLancamentoConsumo, caso.titulo));
        CompararLinhas(linhas, *caso.esperadas);
        ConferirLarguras(linhas);
    }
}

// Movement 26 carries a card payment of 5 and a post-dated cheque of 10 whose 10-digit number is
// wider than the cheque column. Printing must throw EStringMuitoGrande, and the lines printed
// before the failure must remain.
TEST_P(ComprovanteMatricialTest, ChequeMaiorQueAColunaParaAImpressaoDepoisDasLinhasAnteriores)
{
    auto lancamentos = LancamentosCaixa(26);
    TCaixaImpressaoMatricial comprovante(true, 0, &conexao);
    try {
        comprovante.ImprimirComprovanteCaixa(26, *lancamentos);
        // Reached only if the call returns normally, which counts as a failure.
        ADD_FAILURE() << "sem erro";
    } catch (const EStringMuitoGrande& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Erro na execução da função StrLeft. Parâmetro: 1234567890"));
    }
    // Reads what the printer object holds after the exception. Its last four lines end at the
    // cheque header, so the cheque row itself was never written. The total of 15,00 is the card's
    // 5 plus the cheque's 10.
    const QStringList linhas = LinhasImpressas(comprovante.Impressora().TextoImpresso());
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas.mid(linhas.size() - 4).join(u'|').toStdString(),
        (QStringList { QStringLiteral("            Recebimento Cheque pre-datado   R$ 10,00"),
             QStringLiteral("                                    Total   R$ 15,00"),
             QStringLiteral("    ------------------------------------------------"),
             QStringLiteral("    Banco Numero   Bom para   Nome do Emissor       ") })
            .join(u'|')
            .toStdString());
}

// A width of 40 instead of 0 narrows the receipt: the rule line becomes 4 blanks plus 36 equals
// signs, and the observation line is padded to 40.
TEST_P(ComprovanteMatricialTest, ColunasDaPreviaMudamALarguraDoComprovante)
{
    auto lancamentos = LancamentosCaixa(24);
    const QStringList linhas = LinhasImpressas(
        TCaixaImpressaoMatricial(true, 40, &conexao).ImprimirComprovanteCaixa(24, *lancamentos));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first(), QStringLiteral("    ") + QString(36, u'='));
    // The observation is the last line before the closing rule, so it sits second from the end.
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("    Devolucao de produto vencido        "));
}

// Prints through the counter's consumption module rather than through the receipt class, with a
// printer configured to write to a file in the application folder.
TEST_P(ComprovanteMatricialTest, ImpressoraRegistradaImprimeOComprovanteDeConsumoNaPorta)
{
    RegistrarCaixa();
    TDmConexao* anterior = DmConexao;
    // The global connection points at the test database for the print and is put back before the
    // file is checked.
    DmConexao = &conexao;
    // The 3 for PularLinhas is the same count passed to BytesEsperados below.
    ConfigurarImpressora(
        { { "Porta", QStringLiteral("balcao.prn") }, { "PularLinhas", QStringLiteral("3") } });
    {
        TDmLancamentoConsumo consumo(nullptr, &conexao);
        // Selects consumption 41, the same one whose golden text is EntregaDeProduto.
        consumo.FiltrarLancamentoConsumo(41);
        consumo.dts->Open();
        consumo.ImprimirComprovante();
    }
    DmConexao = anterior;
    // The "balcao.prn" port name is resolved against PastaAplicacao, so the file is read back from
    // there.
    QFile arquivo(QDir(PastaAplicacao()).filePath(QStringLiteral("balcao.prn")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), BytesEsperados(EntregaDeProduto, 3));
}

/// The bytes of the next job the queue's socket backend sends to the server.
QByteArray ReceberTrabalho(QTcpServer& servidor)
{
    if (!servidor.waitForNewConnection(60000))
        return QByteArray("(a fila não enviou nada)");
    std::unique_ptr<QTcpSocket> conexao(servidor.nextPendingConnection());
    QByteArray dados;
    while (conexao->waitForReadyRead(15000))
        dados += conexao->readAll();
    return dados + conexao->readAll();
}

// Skipped unless the environment names a test CUPS queue. In that case the receipts are sent
// through the queue, and the bytes its backend forwards to a local port are compared with the
// golden text.
TEST_P(ComprovanteMatricialTest, ComprovantePelaREDEChegaByteAByteNaFilaCups)
{
    const QString fila = qEnvironmentVariable("KELVORA_TEST_CUPS_FILA");
    if (fila.isEmpty()) {
        const QString motivo = qEnvironmentVariable("KELVORA_TEST_CUPS_MOTIVO");
        // Reports KELVORA_TEST_CUPS_MOTIVO as the skip reason when it is set, and a fixed message
        // otherwise.
        GTEST_SKIP() << (motivo.isEmpty()
                ? "sem fila CUPS de teste (o comando de testes scripts/testar.sh a prepara)"
                : motivo.toStdString());
    }
    // The queue sends to one port: the runs of this test on the two engines, which ctest may
    // start at once, take turns.
    QTcpServer servidor;
    // The port comes from the environment. A missing or non-numeric value gives 0 from
    // qEnvironmentVariableIntValue.
    const auto porta = quint16(qEnvironmentVariableIntValue("KELVORA_TEST_CUPS_PORTA"));
    QDeadlineTimer prazo(std::chrono::minutes(2));
    // Retries every 200 ms while another run holds the port, giving up after two minutes. Any
    // other listen error stops the loop at once, and the assert below reports it.
    while (!servidor.listen(QHostAddress::LocalHost, porta)
        && servidor.serverError() == QAbstractSocket::AddressInUseError && !prazo.hasExpired())
        QThread::msleep(200);
    ASSERT_TRUE(servidor.isListening()) << servidor.errorString().toStdString();

    // By the queue's name.
    ConfigurarImpressora({ { "Porta", QStringLiteral("REDE") }, { "Driver", fila } });
    {
        auto lancamentos = LancamentosCaixa(21);
        // Not in preview mode, so the text is sent to the printer, and the call is expected to
        // return an empty string.
        EXPECT_EQ(TCaixaImpressaoMatricial(false, 0, &conexao).ImprimirComprovanteCaixa(21, *lancamentos),
            QString());
    }
    // The receipt for movement 21 must arrive byte for byte, built from the same golden lines as
    // the preview test.
    EXPECT_EQ(ReceberTrabalho(servidor), BytesEsperados(CreditoAdicionadoComCheque, 14));

    // Without a name: the first queue of the system's list, the only one of the test scheduler.
    ASSERT_EQ(TFilaImpressao::Filas(), QStringList { fila });
    // Clearing the driver name and giving a queue number makes the receipt class pick the queue by
    // its position in the list.
    ConfigurarImpressora({ { "Driver", QString() }, { "NumeroDriver", QStringLiteral("1") } });
    TCaixaImpressaoMatricial(false, 0, &conexao)
        .ImprimirComprovanteConsumo(42, QStringLiteral("Segunda via"));
    EXPECT_EQ(ReceberTrabalho(servidor), BytesEsperados(ConsumoComDesconto, 14));
}

// Runs every test once per engine, with NomeMotor naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, ComprovanteMatricialTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
