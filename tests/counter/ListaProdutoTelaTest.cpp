/*
 * Widget tests for the product-list frame used by the counter windows and for the two detail
 * windows of a recorded consumption, run once per database engine. The fixture seeds a client with
 * card 1001, a rotating card 0 with its own account, products of several types and stock rows. It
 * also points the global connection and access modules at its own members. Montar puts the frame
 * in a bare dialog that is shown and active, and Preparar then sets the card, the prompt, and
 * whether values, discount and the stock check apply. Tests drive the frame with real keystrokes
 * through Pesquisar and Quantidade and check the in-memory lines, totals, labels, prompts and
 * search windows; only the detail test writes rows.
 */
#include "access/TDmControleAcesso2.h"
#include "counter/TDmConta.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmEntregaProdutoDetalhe.h"
#include "counter/TFrmVendaDiretaDetalhe.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "registers/TDmCliente.h"
#include "registers/TDmProduto.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Parses dot-decimal SQL text such as "4.50" or "0.0001" into Money. The optional is dereferenced
// without a check, and every caller passes a well-formed literal.
Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

// The expected title of every prompt the frame raises; Montar sets it on the bare dialog.
const QString TituloJanela = QStringLiteral("Entrega de produtos");

/// A school with one client (card 1001) and products of every kind; the operator works in
/// canteen 1. The frame lives in a bare dialog, as it will inside the counter windows.
class ListaProdutoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // The database, the schema and the two globals must be set before any seeding. TearDown
        // later resets DmConexao, and the session works in canteen 1.
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.ParametroSessao.IdCantina = 1;
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Client 100 owns card 1001 and account 100 with a balance of 50. Account 900 belongs to
        // rotating card 0, which gives Preparar a second card to switch to.
        for (const char* sql : {
                 "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
                 "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                 "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 0)",
                 "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
                 "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (2, 'Anexo', 1)",
                 "INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, NumeroCartaoPermanente) "
                 "VALUES (100, 'R100', 1, 1001)",
                 "INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, Login) "
                 "VALUES (100, 100, 'Bruna Alves', 'bruna')",
                 "INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (100, 100, 50)",
                 "INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (0)",
                 "INSERT INTO TbConta (IdConta, NumeroCartaoRotativo, SaldoAtual) VALUES (900, 0, 0)",
             })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // Product 5 is the only ING product and costs 0; product 6 is the only inactive one.
        // Prices are dot-decimal SQL literals.
        Produto(1, "10", "Suco de laranja", "FIN", "4.50");
        Produto(2, "20", "Lanche natural", "PRE", "7.25");
        Produto(3, "30", "Bolo de cenoura", "PRE", "3.00");
        Produto(4, "40", "Bolo de chocolate", "FIN", "3.50");
        Produto(5, "50", "Farinha", "ING", "0");
        Produto(6, "60", "Suco de uva", "FIN", "4.00", false);
        Produto(7, "70", "Refrigerante", "FIN", "5.00");
        // Product 1 has 10 in stock with a minimum of 2, and product 2 has zero for both. Product
        // 3 has no stock row in any canteen.
        Estoque(1, 1, "10", "2");
        Estoque(2, 1, "0", "0");
        // Low only in the other canteen.
        Estoque(7, 2, "3", "5");
    }
    void TearDown() override
    {
        // Destroying the dialog first deletes the frame, its child, while the connection global is
        // still set.
        janela.reset();
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    void Produto(
        int id, const char* codigo, const char* nome, const char* tipo, const char* preco, bool ativo = true)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, "
                                           "TipoProduto, ValorPrecoVenda, StAtivo) VALUES (%1, '%2', '%3', "
                                           "'%4', %5, %6)")
                                .arg(id)
                                .arg(QString::fromLatin1(codigo), QString::fromUtf8(nome),
                                    QString::fromLatin1(tipo), QString::fromLatin1(preco))
                                .arg(ativo ? 1 : 0));
    }
    void Estoque(int produto, int cantina, const char* quantidade, const char* minimo)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, "
                                           "QtdeEstoqueMinimo) VALUES (%1, %2, %3, %4)")
                                .arg(produto)
                                .arg(cantina)
                                .arg(QString::fromLatin1(quantidade), QString::fromLatin1(minimo)));
    }
    // Counts the rows of the named table; tests use it to check what was or was not written.
    int Contar(const char* tabela)
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela))
            .toInt();
    }

    /// The frame in a bare window, its modules created, the window shown and active.
    TFraListaProduto& Montar()
    {
        // Each call replaces the previous dialog, which deletes the old frame with it, so each
        // case in a loop gets a new frame.
        janela = std::make_unique<QDialog>();
        janela->setWindowTitle(TituloJanela);
        auto* layout = new QVBoxLayout(janela.get());
        // The dialog owns the frame; fra does not own it.
        fra = new TFraListaProduto(janela.get(), &conexao);
        layout->addWidget(fra);
        fra->Iniciar_DataModules();
        janela->resize(760, 420);
        janela->show();
        janela->activateWindow();
        // Waiting for activation lets the hasFocus expectations see the frame's focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return *fra;
    }
    TFraListaProduto& MontarEPreparar(
        bool valores = true, bool desconto = true, bool estoque = true, const TLista* filtro = nullptr)
    {
        // Card 1001 and the delivery prompt; by default values, discount and the stock check are
        // on and there is no product filter.
        Montar().Preparar(1001, QStringLiteral("Código ou nome do produto para entrega"), valores, desconto,
            estoque, filtro);
        return *fra;
    }

    /// Types in the search box and presses Enter.
    void Pesquisar(const QString& texto)
    {
        fra->edtTextoBuscaProduto->setFocus();
        QTest::keyClicks(fra->edtTextoBuscaProduto, texto);
        QTest::keyClick(fra->edtTextoBuscaProduto, Qt::Key_Return);
    }
    /// Types the quantity over what the box shows and presses Enter.
    void Quantidade(const QString& texto)
    {
        fra->RxCalcEditQuantidade->setFocus();
        // selectAll makes the typed text replace the "1" that the box shows after Preparar or
        // after a line is added.
        fra->RxCalcEditQuantidade->selectAll();
        QTest::keyClicks(fra->RxCalcEditQuantidade, texto);
        QTest::keyClick(fra->RxCalcEditQuantidade, Qt::Key_Return);
    }
    void Adicionar(const QString& produto, const QString& quantidade)
    {
        Pesquisar(produto);
        Quantidade(quantidade);
    }
    // These are the frame's in-memory lines; the item dataset is the one read by every line and
    // total check.
    TDataSet& Itens() { return *fra->DmLancamentoConsumoItem->dts; }
    // Expected to be empty when no product is chosen, and to hold the chosen product's name
    // otherwise.
    QString ProdutoEscolhido() { return fra->DBEdit1->text(); }
    int LinhasDoProduto(int idProduto)
    {
        int linhas = 0;
        for (int i = 0; i < Itens().RecordCount(); ++i)
            linhas
                += Itens().ValorNaLinha(i, Itens().FieldByName(QStringLiteral("IdProduto"))->Index()).toInt()
                    == idProduto
                ? 1
                : 0;
        return linhas;
    }
    // Reads the grid model's horizontal header texts in column order.
    static QStringList Titulos(QTableView* grade)
    {
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        return titulos;
    }

    std::unique_ptr<BancoTeste> m_banco;
    TDmConexao conexao;
    // Built from conexao, which is declared before it and is therefore constructed first.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    // Owns the dialog and, through it, the frame.
    std::unique_ptr<QDialog> janela;
    TFraListaProduto* fra = nullptr;
    QStringList erros;
};

TEST_P(ListaProdutoTelaTest, PrepararExigeOsModulosEAbreUmaListaEmMemoria)
{
    // A frame without Iniciar_DataModules must throw from Preparar, with its own name in the
    // message.
    TFraListaProduto semModulos(nullptr, &conexao);
    try {
        semModulos.Preparar(1001, QStringLiteral("x"), true, true, true);
        ADD_FAILURE() << "prepared without its modules";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("É necessário utilizar o método Iniciar_DataModules antes de preparar o "
                           "FraListaProduto."));
    }

    TFraListaProduto& f = MontarEPreparar();
    EXPECT_EQ(f.LabelPesquisaCodigoNomeProduto->text(), "Código ou nome do produto para entrega");
    EXPECT_TRUE(f.edtTextoBuscaProduto->hasFocus());
    EXPECT_EQ(f.RxCalcEditQuantidade->text(), "1");
    EXPECT_EQ(f.LabelTotalItens->text(), "0,000 unid. de 0 item");
    // Preparar opens one header row in memory: card 1001 resolves to account 100, and the canteen
    // comes from the session.
    TDataSet& cabecalho = *f.DmLancamentoConsumo->dts;
    ASSERT_EQ(cabecalho.RecordCount(), 1);
    EXPECT_EQ(cabecalho.FieldByName(QStringLiteral("IdConta"))->AsInteger(), 100);
    EXPECT_EQ(cabecalho.FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger(), 1001);
    EXPECT_EQ(cabecalho.FieldByName(QStringLiteral("IdCantina"))->AsInteger(), 1);
    EXPECT_EQ(f.DmCliente->dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger(), 100);
    Adicionar(QStringLiteral("10"), QStringLiteral("2"));
    EXPECT_EQ(Itens().RecordCount(), 1);
    // The added line exists only in the dataset; neither table gets a row.
    EXPECT_EQ(Contar("TbLancamentoConsumo") + Contar("TbLancamentoConsumoItem"), 0) << "nothing is written";

    // The next list starts empty, for the new card.
    f.Preparar(0, QStringLiteral("Código ou nome do produto para venda"), true, false, true);
    EXPECT_EQ(Itens().RecordCount(), 0);
    EXPECT_EQ(cabecalho.RecordCount(), 1);
    EXPECT_EQ(cabecalho.FieldByName(QStringLiteral("IdConta"))->AsInteger(), 900);
    EXPECT_EQ(f.LabelPesquisaCodigoNomeProduto->text(), "Código ou nome do produto para venda");
}

TEST_P(ListaProdutoTelaTest, ValoresEDescontoVisiveisConformeOPreparo)
{
    struct Caso
    {
        bool Valores;
        bool Desconto;
        bool DescontoVisivel;
        int AlturaGrade;
    };
    // The grid height when the discount is shown. Each case that hides it expects 32 more, and the
    // later case with the discount shown again expects the base height back.
    const int base = TFraListaProduto::AlturaGrade;
    const Caso casos[] = {
        { true, true, true, base },
        { true, false, false, base + 32 },
        { false, true, false, base + 32 }, // a discount is never shown without the values
        { false, false, false, base + 32 },
        { true, false, false, base + 32 }, // preparing again does not grow it twice
        { true, true, true, base },
    };
    TFraListaProduto& f = Montar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Valores << c.Desconto);
        f.Preparar(1001, QStringLiteral("Produto"), c.Valores, c.Desconto, true);
        QApplication::processEvents();
        EXPECT_EQ(f.LabelValorTotalGeral->isVisible(), c.Valores);
        EXPECT_EQ(f.RxCalcEditValorTotalGeral->isVisible(), c.Valores);
        EXPECT_EQ(f.LabelValorDesconto->isVisible(), c.DescontoVisivel);
        EXPECT_EQ(f.RxCalcEditValorDesconto->isVisible(), c.DescontoVisivel);
        // The partial total shows in every combination of flags.
        EXPECT_TRUE(f.RxCalcEditValorTotalParcial->isVisible());
        EXPECT_EQ(f.DBGridProdutoComValor->isVisible(), c.Valores);
        EXPECT_EQ(f.DBGridProdutoSemValor->isVisible(), !c.Valores);
        EXPECT_EQ(f.DBGridProdutoComValor->height(), c.AlturaGrade);
        EXPECT_EQ(f.DBGridProdutoSemValor->height(), c.AlturaGrade);
    }
    // The grid with values has price and total columns, and the grid without values shows the
    // product type instead.
    EXPECT_EQ(
        Titulos(f.DBGridProdutoComValor), QStringList({ "Código", "Produto", "Qtde.", "Preço", "Total" }));
    EXPECT_EQ(
        Titulos(f.DBGridProdutoSemValor), QStringList({ "Código", "Produto", "Tipo do produto", "Qtde." }));
}

TEST_P(ListaProdutoTelaTest, QuantidadeTotaisEContagemDeItens)
{
    struct Caso
    {
        const char* Produto;
        const char* Quantidade;
        int Linhas;
        const char* TextoItens;
        const char* Parcial;
    };
    // Zero and negative quantities add nothing. 4.50 x 2 = 9.00, plus 7.25 x 1.5 = 10.875, gives
    // 19.875. Then 4.50 x 0.0001 = 0.00045 brings the total to 19.8755, so the expectation implies
    // four decimals. The quantities 2 + 1.5 + 0.0001 show as 3,500, with three decimals.
    const Caso casos[] = {
        { "10", "0", 0, "0,000 unid. de 0 item", "0" }, { "10", "-1", 0, "0,000 unid. de 0 item", "0" },
        { "10", "2", 1, "2,000 unid. de 1 item", "9.00" },
        { "20", "1,5", 2, "3,500 unid. de 2 itens", "19.875" }, // 7.25 x 1.5 = 10.875
        { "10", "0,0001", 3, "3,500 unid. de 3 itens", "19.8755" }, // the same product on another line
    };
    // With the stock check off, no stock question can interrupt a case.
    TFraListaProduto& f = MontarEPreparar(true, true, false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Quantidade);
        Pesquisar(QString::fromLatin1(c.Produto));
        // Finding a product by its code moves focus to the quantity box.
        EXPECT_TRUE(f.RxCalcEditQuantidade->hasFocus());
        Quantidade(QString::fromLatin1(c.Quantidade));
        EXPECT_EQ(Itens().RecordCount(), c.Linhas);
        EXPECT_EQ(f.LabelTotalItens->text(), QString::fromUtf8(c.TextoItens));
        EXPECT_EQ(f.ValorTotalParcial(), R(c.Parcial));
        // No discount is set, so the total equals the partial.
        EXPECT_EQ(f.ValorTotal(), R(c.Parcial));
    }
    TDataSet& itens = Itens();
    itens.Last();
    // The last line keeps its own quantity and the product's price instead of being merged into
    // the earlier line of product 1.
    EXPECT_EQ(itens.FieldByName(QStringLiteral("Quantidade"))->AsMoney(), R("0.0001"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("PrecoUnitario"))->AsMoney(), R("4.50"));
    EXPECT_EQ(itens.FieldByName(QStringLiteral("_ValorDescontoAutomatico"))->AsMoney(), Money());
    EXPECT_EQ(itens.FieldByName(QStringLiteral("TipoProduto"))->AsString(), "FIN");
    // 19.8755 is displayed rounded to two decimals, as 19,88.
    EXPECT_EQ(f.RxCalcEditValorTotalParcial->text(), "19,88");
    // After each line the search starts again.
    EXPECT_TRUE(f.edtTextoBuscaProduto->text().isEmpty());
    EXPECT_TRUE(ProdutoEscolhido().isEmpty());
    EXPECT_EQ(f.RxCalcEditQuantidade->text(), "1");
    EXPECT_TRUE(f.edtTextoBuscaProduto->hasFocus());
    // Enter in the quantity with no product chosen adds nothing.
    Quantidade(QStringLiteral("3"));
    EXPECT_EQ(Itens().RecordCount(), 3);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaProdutoTelaTest, AvisoDeEstoqueMinimo)
{
    // Both quantities are shown with three decimals, and the paragraph break is CR LF.
    const QString aviso
        = QStringLiteral("O estoque do produto \"Suco de laranja\" atingiu o estoque mínimo. O "
                         "estoque atual após a venda será 2,000 e o mínimo é 2,000.\r\n\r\n"
                         "Deseja continuar?");
    struct Caso
    {
        const char* Descricao;
        bool VerificarEstoque;
        const char* JaListado; // of product 10, before the case
        const char* Produto;
        const char* Quantidade;
        std::optional<bool> Resposta; // nullopt: no question
        bool Adicionado;
    };
    const Caso casos[] = {
        { "stock 10 min 2, 5 listed, 3 more: after 2", true, "5", "10", "3", true, true },
        { "answered No", true, "5", "10", "3", false, false },
        { "5 listed, 2 more: after 3", true, "5", "10", "2", std::nullopt, true },
        { "both quantities zero", true, nullptr, "20", "500", std::nullopt, true },
        { "no stock row", true, nullptr, "30", "500", std::nullopt, true },
        { "low only in another canteen", true, nullptr, "70", "1", std::nullopt, true },
        { "check off", false, nullptr, "10", "9", std::nullopt, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Descricao);
        // Each case gets a new prompt script and a new frame, so listed lines and answers never
        // carry over.
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        TFraListaProduto& f = MontarEPreparar(true, true, c.VerificarEstoque);
        if (c.JaListado) {
            // Listed on two lines: every line of the product counts.
            Adicionar(QStringLiteral("10"), QStringLiteral("2"));
            // Lists the rest of JaListado on a second line, so 5 is listed as 2 + 3.
            Adicionar(QStringLiteral("10"), QString::number(QString::fromLatin1(c.JaListado).toInt() - 2));
        }
        // The lines listed so far must have raised no question.
        ASSERT_EQ(roteiro.Chamadas().size(), 0u);
        const int antes = Itens().RecordCount();
        // Only cases with a Resposta script an answer; any other question fails the test.
        if (c.Resposta)
            roteiro.ResponderPergunta(*c.Resposta);
        Adicionar(QString::fromLatin1(c.Produto), QString::fromLatin1(c.Quantidade));
        EXPECT_EQ(Itens().RecordCount(), antes + (c.Adicionado ? 1 : 0));
        ASSERT_EQ(roteiro.Chamadas().size(), c.Resposta ? 1u : 0u);
        if (c.Resposta) {
            const TDialogosRoteiro::TChamada& pergunta = roteiro.Chamadas().front();
            EXPECT_EQ(pergunta.Tipo, TDialogosRoteiro::TTipoChamada::PerguntaSimNao);
            EXPECT_EQ(pergunta.Texto, aviso);
            EXPECT_EQ(pergunta.Titulo, TituloJanela);
            EXPECT_EQ(pergunta.Icone, TTipoMensagem::Aviso);
        }
        if (!c.Adicionado) {
            EXPECT_TRUE(f.edtTextoBuscaProduto->hasFocus());
            // Answering No drops the chosen product and returns focus to the search box.
            EXPECT_FALSE(f.DmProduto->dts->Active());
            // With the product gone, Enter again in the quantity adds nothing.
            Quantidade(QStringLiteral("1"));
            EXPECT_EQ(Itens().RecordCount(), antes);
        }
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaProdutoTelaTest, RemoverELimparComDesconto)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFraListaProduto& f = MontarEPreparar(true, true, false);
    // F3 on an empty list only recomputes.
    QTest::keyClick(f.edtTextoBuscaProduto, Qt::Key_F3);
    EXPECT_EQ(f.LabelTotalItens->text(), "0,000 unid. de 0 item");

    Adicionar(QStringLiteral("10"), QStringLiteral("2")); // 9.00
    Adicionar(QStringLiteral("20"), QStringLiteral("1")); // 7.25
    // A discount of 8 over 16.25 leaves 8.25.
    f.DefinirValorDesconto(R("8"));
    EXPECT_EQ(f.ValorDesconto(), R("8"));
    EXPECT_EQ(f.ValorTotal(), R("8.25"));
    EXPECT_EQ(f.RxCalcEditValorTotalGeral->text(), "8,25");

    struct Caso
    {
        int Linha; // the current line when F3 is pressed
        bool Recusado;
        int LinhasDepois;
        const char* Parcial;
        const char* Desconto;
        const char* Geral;
    };
    const Caso casos[] = {
        { 1, true, 2, "16.25", "8", "8.25" }, // the 7.25 left would be less than 8.00
        { 2, false, 1, "9", "8", "1" }, // the 9.00 left covers it
        { 1, false, 0, "0", "0", "0" }, // the last line always goes; so does the discount
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Linha);
        Itens().SetRecNo(c.Linha);
        // A refused removal raises one error message, which is answered with its first button.
        if (c.Recusado)
            roteiro.ResponderBotao(0);
        const size_t mensagens = roteiro.Chamadas().size();
        // F3 removes the current line unless the rest would fall below the discount.
        QTest::keyClick(f.edtTextoBuscaProduto, Qt::Key_F3);
        ASSERT_EQ(roteiro.Chamadas().size(), mensagens + (c.Recusado ? 1 : 0));
        if (c.Recusado) {
            const TDialogosRoteiro::TChamada& erro = roteiro.Chamadas().back();
            EXPECT_EQ(erro.Texto, "Valor de desconto superior ao total de itens.");
            EXPECT_EQ(erro.Titulo, TituloJanela);
            EXPECT_EQ(erro.Icone, TTipoMensagem::Erro);
        }
        EXPECT_EQ(Itens().RecordCount(), c.LinhasDepois);
        EXPECT_EQ(f.ValorTotalParcial(), R(c.Parcial));
        EXPECT_EQ(f.ValorDesconto(), R(c.Desconto));
        EXPECT_EQ(f.ValorTotal(), R(c.Geral));
    }
    EXPECT_EQ(f.LabelTotalItens->text(), "0,000 unid. de 0 item");

    Adicionar(QStringLiteral("10"), QStringLiteral("1"));
    Adicionar(QStringLiteral("40"), QStringLiteral("1"));
    f.DefinirValorDesconto(R("1"));
    // F4 in the quantity box clears every line and the discount at once.
    QTest::keyClick(f.RxCalcEditQuantidade, Qt::Key_F4);
    EXPECT_EQ(Itens().RecordCount(), 0);
    EXPECT_EQ(f.ValorTotalParcial(), Money());
    EXPECT_EQ(f.ValorDesconto(), Money());
    EXPECT_EQ(f.ValorTotal(), Money());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaProdutoTelaTest, SetasMovemALinhaDaLista)
{
    TFraListaProduto& f = MontarEPreparar();
    Adicionar(QStringLiteral("10"), QStringLiteral("1"));
    Adicionar(QStringLiteral("20"), QStringLiteral("1"));
    Adicionar(QStringLiteral("30"), QStringLiteral("1"));
    struct Caso
    {
        QWidget* Controle;
        Qt::Key Tecla;
        int Linha;
    };
    // Starts on the last of the three lines.
    Itens().SetRecNo(3);
    const Caso casos[] = {
        { f.edtTextoBuscaProduto, Qt::Key_Up, 2 },
        { f.RxCalcEditQuantidade, Qt::Key_Up, 1 },
        { f.RxCalcEditQuantidade, Qt::Key_Up, 1 },
        { f.edtTextoBuscaProduto, Qt::Key_Down, 2 },
        { f.RxCalcEditQuantidade, Qt::Key_Down, 3 },
    };
    // With text in the box and the cursor at 1, the last check can prove that the arrow keys never
    // move the cursor.
    f.edtTextoBuscaProduto->setText(QStringLiteral("suc"));
    f.edtTextoBuscaProduto->setCursorPosition(1);
    for (const Caso& c : casos) {
        c.Controle->setFocus();
        QTest::keyClick(c.Controle, c.Tecla);
        EXPECT_EQ(Itens().RecNo(), c.Linha);
        EXPECT_EQ(f.DBGridProdutoComValor->currentIndex().row(), c.Linha - 1);
    }
    EXPECT_EQ(f.edtTextoBuscaProduto->cursorPosition(), 1) << "the key never reaches the box";
}

TEST_P(ListaProdutoTelaTest, PesquisaPorCodigoENome)
{
    // A filter that limits the search to type ING; its value is a quoted SQL literal.
    TLista ingredientes;
    ingredientes.Add(QStringLiteral("FiltroTipoProduto"), QStringLiteral("'ING'"));
    struct Caso
    {
        const char* Texto;
        const TLista* Filtro;
        bool AbreJanela;
        const char* Escolher; // in the window; nullptr: cancel
        const char* Escolhido; // nullptr: none
    };
    const Caso casos[] = {
        { "10", nullptr, false, nullptr, "Suco de laranja" }, // by code
        { "  cenoura ", nullptr, false, nullptr, "Bolo de cenoura" }, // trimmed, part of the name
        { "Suco", nullptr, false, nullptr, "Suco de laranja" }, // the inactive juice is not offered
        { "Bolo", nullptr, true, "Bolo de chocolate", "Bolo de chocolate" },
        { "Bolo", nullptr, true, nullptr, nullptr },
        { "Farinha", nullptr, true, nullptr, nullptr }, // ingredients are not sold
        { "Farinha", &ingredientes, false, nullptr, "Farinha" },
        { "x' OR 1=1 --", nullptr, true, nullptr, nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // A new frame for each case; the filter, when given, goes to Preparar.
        TFraListaProduto& f = MontarEPreparar(true, true, true, c.Filtro);
        TExecutorModalRoteiro executor;
        QStringList listados;
        // Runs inside the search window. It checks that the opening text is the trimmed input,
        // waits up to 3 seconds for the list to open and records every name. It then selects
        // Escolher, or returns without selecting.
        executor.Roteiro = [&](QDialog& d) {
            auto* pesquisa = qobject_cast<T_FrmModeloPesquisa*>(&d);
            ASSERT_NE(pesquisa, nullptr);
            EXPECT_EQ(pesquisa->edtPesquisa->text(), QString::fromLatin1(c.Texto).trimmed());
            TDataSet* lista = pesquisa->DatasourcePesquisa->DataSet();
            ASSERT_TRUE(QTest::qWaitFor([lista] { return lista->Active(); }, 3000));
            for (lista->First(); !lista->Eof(); lista->Next())
                listados << lista->FieldByName(QStringLiteral("NomeProduto"))->AsString();
            if (c.Escolher) {
                ASSERT_TRUE(lista->Locate(QStringLiteral("NomeProduto"), QString::fromLatin1(c.Escolher)));
                pesquisa->BtnSelecionar->click();
            }
        };
        Pesquisar(QString::fromLatin1(c.Texto));
        EXPECT_EQ(executor.Execucoes, c.AbreJanela ? 1 : 0);
        // For "Bolo" both cakes are listed, in that order, whether one is chosen or not.
        if (QString::fromLatin1(c.Texto) == QLatin1String("Bolo")) {
            EXPECT_EQ(listados, QStringList({ "Bolo de cenoura", "Bolo de chocolate" }));
        }
        if (c.Escolhido) {
            EXPECT_EQ(ProdutoEscolhido(), QString::fromLatin1(c.Escolhido));
            EXPECT_TRUE(f.edtTextoBuscaProduto->text().isEmpty());
            // The window may not be active again yet after the search window: its focus.
            EXPECT_EQ(janela->focusWidget(), f.RxCalcEditQuantidade);
        } else {
            EXPECT_TRUE(ProdutoEscolhido().isEmpty());
            EXPECT_EQ(f.edtTextoBuscaProduto->text(), QString::fromLatin1(c.Texto).trimmed());
        }
    }
    // After every search, the quoted text included, the product table still holds its seven seeded
    // rows.
    EXPECT_EQ(Contar("TbProduto"), 7);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaProdutoTelaTest, DetalheDeUmConsumoRegistrado)
{
    TDmLancamentoConsumo registrados(nullptr, &conexao);
    TDmLancamentoConsumoItem item(nullptr, &conexao);
    TDmLancamentoCredito credito(nullptr, &conexao);
    // Writes one consumption inside a transaction: the header with its discount, each item at 4.5
    // for product 1 and 7.25 otherwise, and a credit of minus the net total. For the first call,
    // 4.5 x 2 + 7.25 = 16.25, less 2, gives a credit of -14.25.
    const auto registrar = [&](const QList<std::pair<int, const char*>>& itens, const char* desconto) {
        conexao.IniciarTransacao();
        const int id = registrados.InserirLancamentoConsumo(1, 5, 100, 1001, 0, R(desconto));
        Money total;
        for (const auto& [produto, quantidade] : itens) {
            const Money preco = produto == 1 ? R("4.5") : R("7.25");
            item.InserirItem(id, produto, R(quantidade), preco);
            total += preco.Multiplicado(R(quantidade));
        }
        credito.InserirLancamentoCredito(100, id, 0, 0, -(total - R(desconto)));
        conexao.ConfirmarTransacao();
        return id;
    };
    const int comDesconto = registrar({ { 1, "2" }, { 2, "1" } }, "2"); // 16.25 - 2.00
    const int semDesconto = registrar({ { 1, "1" } }, "0");
    // Filters with empty dates and text and opens the list; both recorded rows must be in it.
    registrados.FiltrarLancamentos(1, 0, QDate(), QDate(), QString(), TDmLancamentoConsumo::Todos);
    registrados.dts->Open();
    ASSERT_EQ(registrados.dts->RecordCount(), 2);

    struct Caso
    {
        int Id;
        bool Venda;
        const char* Titulo;
        bool DescontoVisivel;
        const char* Geral;
        const char* TextoItens;
        int Linhas;
    };
    const Caso casos[] = {
        { comDesconto, false, "Entrega de produtos", true, "14,25", "2 itens", 2 },
        { semDesconto, true, "Venda direta", false, "4,50", "1 item", 1 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Titulo);
        ASSERT_TRUE(registrados.dts->Locate(QStringLiteral("IdLancamentoConsumo"), c.Id));
        // Both windows derive from TFrmLancamentoConsumoDetalheModelo, and the case picks which
        // one is built.
        std::unique_ptr<TFrmLancamentoConsumoDetalheModelo> detalhe;
        if (c.Venda)
            detalhe = std::make_unique<TFrmVendaDiretaDetalhe>(&registrados, nullptr, &conexao);
        else
            detalhe = std::make_unique<TFrmEntregaProdutoDetalhe>(&registrados, nullptr, &conexao);
        detalhe->PersistirPosicao = false;
        TExecutorModalRoteiro executor;
        bool fechou = false;
        // Runs while the detail window is modal; the static_cast assumes that window is the only
        // modal one here.
        executor.Roteiro = [&](QDialog& d) {
            auto& j = static_cast<TFrmLancamentoConsumoDetalheModelo&>(d);
            EXPECT_EQ(j.windowTitle(), QString::fromUtf8(c.Titulo));
            EXPECT_EQ(j.DBEditNomeCantina->text(), "Central");
            EXPECT_EQ(j.DBEditNomeUsuario->text(), "Ana");
            EXPECT_EQ(j.DBEditContaDescricao->text(), "Bruna Alves");
            EXPECT_EQ(j.DBEditNumeroCartaoUtilizado->text(), "1001");
            EXPECT_FALSE(j.DBEditDataHoraConsumo->text().isEmpty());
            EXPECT_EQ(j.DBEditTotalGeral->text(), QString::fromLatin1(c.Geral));
            // The total and discount fields show only for the consumption that has a discount.
            EXPECT_EQ(j.DBEditValorTotal->isVisible(), c.DescontoVisivel);
            EXPECT_EQ(j.LabelValorTotal->isVisible(), c.DescontoVisivel);
            EXPECT_EQ(j.DBEditValorDesconto->isVisible(), c.DescontoVisivel);
            EXPECT_EQ(j.LabelValorDesconto->isVisible(), c.DescontoVisivel);
            if (c.DescontoVisivel) {
                EXPECT_EQ(j.DBEditValorTotal->text(), "16,25");
                EXPECT_EQ(j.DBEditValorDesconto->text(), "2,00");
            }
            EXPECT_EQ(j.lblTotalItens->text(), QString::fromLatin1(c.TextoItens));
            EXPECT_EQ(j.DBGridItens->model()->rowCount(), c.Linhas);
            EXPECT_EQ(Titulos(j.DBGridItens),
                QStringList({ "Código", "Produto", "Unidade", "Quantidade", "Preço unitário", "Total" }));
            QStringList comandos;
            // Only actions that are visible and enabled are counted, and the detail must offer
            // only closing.
            for (QAction* acao : j.ToolbarDetalhe->aclCadastro())
                if (acao->isVisible() && acao->isEnabled())
                    comandos << acao->text();
            EXPECT_EQ(comandos, QStringList({ "F6-Fechar" }));
            QTest::keyClick(j.DBGridItens, Qt::Key_F6);
            // Read after F6, so true means the key closed the window.
            fechou = !j.isVisible();
        };
        detalhe->Executar();
        EXPECT_EQ(executor.Execucoes, 1);
        EXPECT_TRUE(fechou) << "F6 closes the window";
        // The caller's list stays open, on the same consumption.
        EXPECT_TRUE(registrados.dts->Active());
        // The caller's row is checked by its id, which proves the detail window left the list on
        // the located consumption.
        EXPECT_EQ(registrados.dts->FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger(), c.Id);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The suite runs on both engines, and NomeMotor names each instance.
INSTANTIATE_TEST_SUITE_P(Motores, ListaProdutoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
