#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>

/// The shared image lists. Windows refer to a picture by list and index, as toolbars, menus,
/// check boxes, trees and grid titles do.
enum class TListaImagem {
    ImageListMenuPrincipal, ///< main toolbar, 32 px: indexes of ImagemMenu
    imlCheckbox, ///< check boxes of grids, 16 px: ImagemCheckbox
    imlCheckTreeView, ///< state images of trees, 16 px: ImagemCheckTreeView
    iml, ///< menus and small toolbars, 16 px: indexes of ImagemMenu
    imlOrdenacaoGrid, ///< sort marks of grid titles, 16 px: ImagemOrdenacao
    imlCadastro ///< register toolbars, 20 px: ImagemCadastro
};

/// imlCadastro: the register toolbars and the dialogs with record toolbars.
namespace ImagemCadastro {
enum : int {
    Pesquisar = 0, ///< magnifier: "F9-Pesquisar", "Localizar"
    PesquisaAnterior = 1, ///< search result before
    PesquisaProximo = 2, ///< search result after
    Inserir = 3, ///< "F2-Inserir"
    Apagar = 4, ///< "F3-Apagar"
    Alterar = 5, ///< "F4-Alterar"
    Gravar = 6, ///< "F5-Gravar"
    Cancelar = 7, ///< "F6-Cancelar"
    Atualizar = 8, ///< "F8-Atualizar"
    Relatorios = 9, ///< "F10-Relatórios"
    Auditoria = 10, ///< "Auditoria"
    Operacoes = 11, ///< "Operações"
    Primeiro = 12, ///< first record
    Anterior = 13, ///< previous record
    Proximo = 14, ///< next record
    Ultimo = 15, ///< last record
    Selecionar = 16, ///< "F9-Selecionar"
    Procurar = 17, ///< "F10-Procurar" (a file or folder)
    Importar = 18, ///< "Importar"
    Exportar = 19, ///< "Exportar"
    Imprimir = 20, ///< print, reprint a receipt
    Fechar = 21, ///< close the window
    FecharCaixa = 22, ///< "F5-Fechar caixa"
    Estornar = 23, ///< reverse a posting
    Finalizar = 24, ///< finish a sale, a delivery, a document
    Dinheiro = 25, ///< money, credit
    Retirada = 26, ///< "F6-Retirada"
    Transferencia = 27, ///< "F7-Transferência"
    AjustarSaldo = 28, ///< "F4-Ajustar saldo"
    AbrirCaixa = 29, ///< "F2-Abrir caixa"
    Usuarios = 30, ///< users, groups
    Funcionalidades = 31, ///< rights, functionalities
    Cartao = 32, ///< cards
    Foto = 33, ///< photos
    Copiar = 34, ///< copy
    Limpar = 35, ///< clear
    Visualizar = 36, ///< preview
    Ajuda = 37, ///< help
    Confirmar = 38, ///< confirm, OK
    Desenhar = 39, ///< edit a report's design
    Receita = 40 ///< the recipe of a prepared product
};
}

/// ImageListMenuPrincipal (32 px) and iml (16 px): the same pictures, one per main-menu item.
namespace ImagemMenu {
enum : int {
    Clientes = 0,
    Produtos = 1,
    Fornecedores = 2,
    TabelasCantina = 3,
    Sair = 4,
    Venda = 5,
    VendaDireta = 6,
    DevolucaoProduto = 7,
    EntregaProduto = 8,
    EntradaProduto = 9,
    TransferenciaProduto = 10,
    AjusteEstoque = 11,
    Caixa = 12,
    AdicionarCredito = 13,
    DevolverCredito = 14,
    CartaoRotativo = 15,
    PrepararRefeicao = 16,
    RefeicaoSobra = 17,
    Relatorios = 18,
    ParametrosGlobais = 19,
    ControleAcesso = 20,
    Auditoria = 21,
    ImportacaoDados = 22,
    ImportacaoFotos = 23,
    Backup = 24,
    HistoricoAtualizacoes = 25,
    SuporteTecnico = 26,
    Sobre = 27
};
}

/// imlCheckbox: the mark column of grids draws 0 for a marked row, 1 otherwise.
namespace ImagemCheckbox {
enum : int { Marcado = 0, Desmarcado = 1, Parcial = 2 };
}

/// imlCheckTreeView: node state images; 0 is no picture (a state index of 0 shows nothing).
namespace ImagemCheckTreeView {
enum : int { Nenhum = 0, Desmarcado = 1, Marcado = 2, Parcial = 3 };
}

/// imlOrdenacaoGrid: the sort mark of a grid title.
namespace ImagemOrdenacao {
enum : int { Crescente = 0, Decrescente = 1, Calculado = 2 };
}

/// The module holding the image lists (global instance DmImagem, created first at start-up).
/// Pictures are drawn once per list and index, at 16, 20, 24, 32 and 48 pixels, and cached.
class TDmImagem : public QObject
{
    Q_OBJECT

public:
    /// Becomes DmImagem when there is none yet.
    explicit TDmImagem(QObject* parent = nullptr);
    ~TDmImagem() override;

    /// The picture at Indice of the list; a null icon outside the list.
    QIcon Icone(TListaImagem Lista, int Indice) const;
    /// The picture as a pixmap of Tamanho pixels (0: the list's size); null outside the list.
    QPixmap Imagem(TListaImagem Lista, int Indice, int Tamanho = 0) const;
    /// How many pictures the list holds.
    int Quantidade(TListaImagem Lista) const;
    /// The size the list's pictures are meant to be shown at.
    QSize Tamanho(TListaImagem Lista) const;

private:
    mutable QHash<quint32, QIcon> m_cache;
};

extern TDmImagem* DmImagem;

/// The one cached way to an image-list picture: DmImagem's, or a private module's when the
/// program has not created DmImagem (tests, tools).
QIcon IconeImagem(TListaImagem Lista, int Indice);
