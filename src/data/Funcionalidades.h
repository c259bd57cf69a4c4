#pragma once

#include <QString>
#include <optional>

/// Access types: what a user may do with a functionality.
namespace TipoAcesso {
constexpr int Nenhum = 0;
constexpr int Leitura = 1;
/// Write or execute.
constexpr int Gravacao = 2;
} // namespace TipoAcesso

/// Functionality numbers with a fixed meaning besides the catalogue.
namespace FuncionalidadeEspecial {
/// Always visible or allowed (full access for everybody).
constexpr int SemprePermitida = -1;
/// Never visible or allowed.
constexpr int NuncaPermitida = -2;
/// Every number below this one is also always allowed.
constexpr int LimiteSemprePermitidas = -100;
} // namespace FuncionalidadeEspecial

/// The access type of the numbers whose access does not depend on the user's rights: the
/// special numbers above; nothing for a number of the catalogue.
constexpr std::optional<int> TipoAcessoFixo(int IdFuncionalidade)
{
    if (IdFuncionalidade == FuncionalidadeEspecial::SemprePermitida
        || IdFuncionalidade < FuncionalidadeEspecial::LimiteSemprePermitidas)
        return TipoAcesso::Gravacao;
    if (IdFuncionalidade == FuncionalidadeEspecial::NuncaPermitida)
        return TipoAcesso::Nenhum;
    return std::nullopt;
}

/// The names of the two special numbers; empty for any other number.
inline QString NomeFuncionalidadeEspecial(int IdFuncionalidade)
{
    if (IdFuncionalidade == FuncionalidadeEspecial::SemprePermitida)
        return QStringLiteral("Funcionalidade sempre visível ou permitida");
    if (IdFuncionalidade == FuncionalidadeEspecial::NuncaPermitida)
        return QStringLiteral("Funcionalidade nunca visível ou permitida");
    return {};
}

/// The numbers of the functionality catalogue, as rights are stored for them.
namespace Funcionalidade {
constexpr int ControleAcesso = 1;
constexpr int Relatorios = 2;
constexpr int ControleAcessoFuncionalidades = 6;
constexpr int HistoricoAtualizacoes = 7;
constexpr int Backup = 8;
constexpr int Auditoria = 10;
constexpr int ParametrosGlobais = 11;
constexpr int TiposCliente = 13;
constexpr int TiposAjuste = 14;
constexpr int Fornecedores = 15;
constexpr int Clientes = 16;
constexpr int Produtos = 17;
constexpr int Cantinas = 18;
constexpr int ProdutoReceita = 19;
constexpr int CartaoRotativo = 20;
constexpr int TiposRecebimento = 21;
constexpr int Caixas = 22;
constexpr int Caixa = 23;
constexpr int CaixaSupervisor = 24;
constexpr int CaixaAjustarSaldo = 25;
constexpr int CaixaRetirada = 26;
constexpr int CaixaTransferencia = 27;
constexpr int UsuariosCaixa = 28;
constexpr int EntregaProduto = 29;
constexpr int MovimentarProduto = 30;
constexpr int VendaDireta = 31;
constexpr int DevolucaoProdutos = 32;
constexpr int VinculoCartaoRotativo = 33;
constexpr int ImportacaoDadosClientes = 34;
constexpr int ImportacaoFotosClientes = 35;
constexpr int AdicionarCredito = 36;
constexpr int DevolverCredito = 37;
constexpr int Refeicao = 38;
constexpr int GrupoProdutos = 39;
constexpr int EntregaConcederDesconto = 40;
constexpr int ClienteDescontoAutomatico = 41;
} // namespace Funcionalidade
