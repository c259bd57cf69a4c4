#include "data/CatalogoFuncionalidades.h"

const QList<TItemCatalogo>& CatalogoFuncionalidades()
{
    // Some names end with a blank: they are stored that way and compared as they are.
    static const QList<TItemCatalogo> catalogo = {
        {17, "Arquivo / Cadastro de produtos / Produto"},
        {19, "Arquivo / Cadastro de produtos / Produto / Receita"},
        {16, "Arquivo / Cadastro de clientes"},
        {41, "Arquivo / Cadastro de clientes / Alterar percentual de desconto automático "},
        {15, "Arquivo / Cadastro de fornecedores"},
        {18, "Arquivo / Tabelas da cantina / Cantinas"},
        {39, "Arquivo / Tabelas da cantina / Grupo de produtos"},
        {22, "Arquivo / Tabelas da cantina / Caixas"},
        {28, "Arquivo / Tabelas da cantina / Usuários do caixa"},
        {13, "Arquivo / Tabelas da cantina / Tipos de cliente"},
        {14, "Arquivo / Tabelas da cantina / Tipos de ajuste"},
        {20, "Arquivo / Tabelas da cantina / Cartão rotativo"},
        {21, "Arquivo / Tabelas da cantina / Tipos de recebimento"},
        {23, "Movimentação / Caixa"},
        {24, "Movimentação / Caixa / Supervisor de caixa"},
        {25, "Movimentação / Caixa / Ajustar saldo"},
        {26, "Movimentação / Caixa / Retirada"},
        {27, "Movimentação / Caixa / Transferência"},
        {29, "Movimentação / Entrega de produto "},
        {40, "Movimentação / Entrega de produto / Conceder desconto "},
        {31, "Movimentação / Venda direta"},
        {32, "Movimentação / Devolução de produtos"},
        {30, "Movimentação / Movimentar produto"},
        {33, "Movimentação / Vínculo de cartão rotativo"},
        {36, "Movimentação / Adicionar crédito"},
        {37, "Movimentação / Devolver crédito"},
        {38, "Movimentação / Preparar/transformar refeição"},
        {2, "Utilitários / Relatórios"},
        {11, "Utilitários / Parâmetros globais"},
        {8, "Utilitários / Backup"},
        {1, "Utilitários / Controle de acesso"},
        {6, "Utilitários / Controle de acesso / Funcionalidades"},
        {10, "Utilitários / Auditoria"},
        {34, "Utilitários / Importação de dados dos clientes"},
        {35, "Utilitários / Importação de fotos dos clientes"},
        {7, "Ajuda / Histórico de atualizações"},
    };
    return catalogo;
}
