#pragma once

#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

#include <QString>
#include <QVariant>

/// A small school shared by the counter, cash and stock tests, written into an empty schema:
///
/// - users 5 "ana" (cashier of registers 1 and 3), 6 "bia" (cash supervisor: group 1 holds
///   right 24 level 2) and 7 "caio" (cashier of register 2);
/// - canteens 1 "Central" and 2 "Anexo"; registers 1 "Caixa 1" and 2 "Caixa 2" in Central,
///   3 "Caixa Anexo" in Anexo; payment types of the schema (DIN, CHQ, CHP) plus "CAR" (card);
/// - client types 1 "Aluno" (no negative balance, daily limit 30) and 2 "Funcionário"
///   (negative balance allowed, no limit);
/// - clients with accounts: 100 "Bruna Alves" (pupil, card 1001, balance 50), 200 "Carlos
///   Dias" (employee, card 2002, balance 5), 300 "Diana Reis" (pupil, card 3003, balance 100,
///   own daily limit 12);
/// - rotating cards 0 (the direct sales' account 900), 7 (linked to client 300) and 8 (free);
/// - products 1 "Suco" (FIN, 4.50), 2 "Lanche" (PRE, 7.25), 3 "Água" (FIN, 2.00); stock in
///   Central: Suco 10 (minimum 2), Água 20; in Anexo: Água 5.
///
/// The acting user of the connection is set to Ana.
namespace EscolaTeste {

constexpr int Ana = 5;
constexpr int Bia = 6;
constexpr int Caio = 7;
constexpr int ContaVendaDireta = 900;

inline Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

/// Who the server's procedures and audit triggers take as the acting user.
inline void DefinirOperador(T_DmModeloConexao& conexao, int idUsuario)
{
    conexao.ExecutarSQL(
        QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( %1 )")
            .arg(idUsuario));
}

inline void Criar(T_DmModeloConexao& conexao)
{
    for (const char* sql : {
             "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
             "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (6, 'bia', 'x', 'Bia')",
             "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (7, 'caio', 'x', 'Caio')",
             "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (1, 'Supervisores')",
             "INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (6, 1)",
             "INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (1, 24, 2)",
             "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
             "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (2, 'Anexo', 1)",
             "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (1, 1, 'Caixa 1', 1)",
             "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (2, 1, 'Caixa 2', 1)",
             "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (3, 2, 'Caixa Anexo', 1)",
             "INSERT INTO TbCaixaUsuario (IdCaixa, IdUsuario) VALUES (1, 5)",
             "INSERT INTO TbCaixaUsuario (IdCaixa, IdUsuario) VALUES (3, 5)",
             "INSERT INTO TbCaixaUsuario (IdCaixa, IdUsuario) VALUES (2, 7)",
             "INSERT INTO TbCaixaTipoRecebimento (CdTipoRecebimento, NomeTipoRecebimento, StAtivo) "
             "VALUES ('CAR', 'Cartão', 1)",
             "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
             "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 30)",
             "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
             "ValorMaximoConsumoDiario) VALUES (2, 'Funcionário', 1, 0)",
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo) VALUES (1, '1', 'Suco', 'FIN', 4.5, 1)",
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo) VALUES (2, '2', 'Lanche', 'PRE', 7.25, 1)",
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo) VALUES (3, '3', 'Água', 'FIN', 2, 1)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (1, 1, 10, 2)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (3, 1, 20, 0)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (3, 2, 5, 0)",
         })
        conexao.ExecutarSQL(QString::fromUtf8(sql));

    const auto cliente = [&](int id, int tipo, int cartao, const char* saldo, const char* nome,
                             const char* limite) {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, "
                                           "NumeroCartaoPermanente, ValorMaximoConsumoDiario, Observacoes) "
                                           "VALUES (%1, 'R%1', %2, %3, %4, 'obs %1')")
                                .arg(id)
                                .arg(tipo)
                                .arg(cartao)
                                .arg(limite ? QString::fromLatin1(limite) : QStringLiteral("NULL")));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, "
                           "Login) VALUES (%1, %1, '%2', 'l%1')")
                .arg(id)
                .arg(QString::fromUtf8(nome)));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (%1, %1, %2)")
                .arg(id)
                .arg(QString::fromLatin1(saldo)));
    };
    cliente(100, 1, 1001, "50", "Bruna Alves", nullptr);
    cliente(200, 2, 2002, "5", "Carlos Dias", nullptr);
    cliente(300, 1, 3003, "100", "Diana Reis", "12");

    for (int numero : { 0, 7, 8 })
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (%1)").arg(numero));
    conexao.ExecutarSQL(QStringLiteral(
        "UPDATE TbCartaoRotativo SET IdClienteVinculado = 300 WHERE NumeroCartaoRotativo = 7"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbConta (IdConta, NumeroCartaoRotativo, SaldoAtual) VALUES (900, 0, 0)"));
    DefinirOperador(conexao, Ana);
}

inline Money SaldoConta(T_DmModeloConexao& conexao, int idConta)
{
    return Money::DeVariant(
        conexao.ObterValor(QStringLiteral("SELECT SaldoAtual FROM TbConta WHERE IdConta = %1").arg(idConta)));
}

inline Money Estoque(T_DmModeloConexao& conexao, int idProduto, int idCantina)
{
    return Money::DeVariant(conexao.ObterValor(QStringLiteral(
        "SELECT ISNULL(SUM(QtdeEstoque), 0) FROM TbProdutoEstoque WHERE IdProduto = %1 AND IdCantina = %2")
                                                   .arg(idProduto)
                                                   .arg(idCantina)));
}

/// The current balance of one payment type in an opening, as the cash window shows it.
inline Money SaldoCaixa(T_DmModeloConexao& conexao, int idAbertura, const QString& tipo)
{
    return Money::DeVariant(conexao.ObterValor(
        QStringLiteral("SELECT ISNULL(SUM(SaldoAtual), 0) FROM vwCaixaSaldo WHERE IdCaixaAbertura = %1 AND "
                       "CdTipoRecebimento = '%2'")
            .arg(idAbertura)
            .arg(tipo)));
}

inline int Contar(T_DmModeloConexao& conexao, const QString& tabela)
{
    return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

} // namespace EscolaTeste
