/*
 * Builds the functionality catalogue once and hands every caller the same list. Each of the 36
 * numbers in Funcionalidade appears exactly once, paired with its menu path; the special numbers
 * -1 and -2 are not in it. Entries follow the menu (Arquivo, Movimentação, Utilitários, Ajuda)
 * rather than numeric order, and a sub-entry comes right after its parent, as the recipe entry
 * follows Produto.
 */
#include "data/CatalogoFuncionalidades.h"

#include "data/Funcionalidades.h"

// Returns a reference to a function-local static that is initialised on the first call and lives
// until the program ends. C++ runs that initialisation once even with concurrent callers, so
// callers may keep the reference.
const QList<TItemCatalogo>& CatalogoFuncionalidades()
{
    // Some names end with a blank: they are stored that way and compared as they are.
    static const QList<TItemCatalogo> catalogo = {
        { Funcionalidade::Produtos, "Arquivo / Cadastro de produtos / Produto" },
        { Funcionalidade::ProdutoReceita, "Arquivo / Cadastro de produtos / Produto / Receita" },
        { Funcionalidade::Clientes, "Arquivo / Cadastro de clientes" },
        { Funcionalidade::ClienteDescontoAutomatico,
            "Arquivo / Cadastro de clientes / Alterar percentual de desconto automático " },
        { Funcionalidade::Fornecedores, "Arquivo / Cadastro de fornecedores" },
        { Funcionalidade::Cantinas, "Arquivo / Tabelas da cantina / Cantinas" },
        { Funcionalidade::GrupoProdutos, "Arquivo / Tabelas da cantina / Grupo de produtos" },
        { Funcionalidade::Caixas, "Arquivo / Tabelas da cantina / Caixas" },
        { Funcionalidade::UsuariosCaixa, "Arquivo / Tabelas da cantina / Usuários do caixa" },
        { Funcionalidade::TiposCliente, "Arquivo / Tabelas da cantina / Tipos de cliente" },
        { Funcionalidade::TiposAjuste, "Arquivo / Tabelas da cantina / Tipos de ajuste" },
        { Funcionalidade::CartaoRotativo, "Arquivo / Tabelas da cantina / Cartão rotativo" },
        { Funcionalidade::TiposRecebimento, "Arquivo / Tabelas da cantina / Tipos de recebimento" },
        { Funcionalidade::Caixa, "Movimentação / Caixa" },
        { Funcionalidade::CaixaSupervisor, "Movimentação / Caixa / Supervisor de caixa" },
        { Funcionalidade::CaixaAjustarSaldo, "Movimentação / Caixa / Ajustar saldo" },
        { Funcionalidade::CaixaRetirada, "Movimentação / Caixa / Retirada" },
        { Funcionalidade::CaixaTransferencia, "Movimentação / Caixa / Transferência" },
        { Funcionalidade::EntregaProduto, "Movimentação / Entrega de produto " },
        { Funcionalidade::EntregaConcederDesconto, "Movimentação / Entrega de produto / Conceder desconto " },
        { Funcionalidade::VendaDireta, "Movimentação / Venda direta" },
        { Funcionalidade::DevolucaoProdutos, "Movimentação / Devolução de produtos" },
        { Funcionalidade::MovimentarProduto, "Movimentação / Movimentar produto" },
        { Funcionalidade::VinculoCartaoRotativo, "Movimentação / Vínculo de cartão rotativo" },
        { Funcionalidade::AdicionarCredito, "Movimentação / Adicionar crédito" },
        { Funcionalidade::DevolverCredito, "Movimentação / Devolver crédito" },
        { Funcionalidade::Refeicao, "Movimentação / Preparar/transformar refeição" },
        { Funcionalidade::Relatorios, "Utilitários / Relatórios" },
        { Funcionalidade::ParametrosGlobais, "Utilitários / Parâmetros globais" },
        { Funcionalidade::Backup, "Utilitários / Backup" },
        { Funcionalidade::ControleAcesso, "Utilitários / Controle de acesso" },
        { Funcionalidade::ControleAcessoFuncionalidades,
            "Utilitários / Controle de acesso / Funcionalidades" },
        { Funcionalidade::Auditoria, "Utilitários / Auditoria" },
        { Funcionalidade::ImportacaoDadosClientes, "Utilitários / Importação de dados dos clientes" },
        { Funcionalidade::ImportacaoFotosClientes, "Utilitários / Importação de fotos dos clientes" },
        { Funcionalidade::HistoricoAtualizacoes, "Ajuda / Histórico de atualizações" },
    };
    // Nothing modifies the list after construction, so the order callers see when they iterate is
    // the order written above.
    return catalogo;
}
