#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <Qt>

/// Kinds of band, in the order a banded report prints them.
enum class TTipoBanda {
    Titulo, ///< once, at the top of the first page
    CabecalhoPagina, ///< top of every page
    RodapePagina, ///< bottom of every page
    CabecalhoGrupo, ///< when its group's condition changes (before the row)
    DadosMestre, ///< once per row of its dataset
    DadosDetalhe, ///< once per row of its dataset, after each row of its master band
    RodapeGrupo, ///< after the last row of its group
    Sumario, ///< once, after the data
    Filha, ///< printed right after the band that names it as child
};

enum class TTipoObjeto { Texto, Imagem, Linha, Retangulo, CodigoBarras, CaixaMarcacao, SubRelatorio };

enum class TTipoCodigoBarras { Code128, Ean13 };

/// Where a picture comes from.
enum class TOrigemImagem { Campo, Arquivo, Logo };

struct TFonteModelo
{
    QString Familia = QStringLiteral("DejaVu Sans");
    double Tamanho = 9; ///< points
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;

    bool operator==(const TFonteModelo&) const = default;
};

/// One object of a band. Positions and sizes in millimetres from the band's top-left corner.
struct TObjetoModelo
{
    TTipoObjeto Tipo = TTipoObjeto::Texto;
    QString Nome;
    double X = 0, Y = 0, Largura = 0, Altura = 0;

    /// Text: literal text with [expressions]; check box, barcode and a picture of a field:
    /// the expression (without brackets) that gives the value.
    QString Texto;
    /// Number/date format applied to every expression value of a text (",0.00", "dd/mm/yyyy").
    QString Formato;
    TFonteModelo Fonte;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QColor Cor = Qt::black;
    /// Text grows downwards to show all its lines (and may continue on the next page).
    bool Crescer = false;
    /// Frame drawn around a text, a rectangle's and a check box's outline.
    bool Borda = false;
    double EspessuraLinha = 0.2; ///< mm

    TOrigemImagem OrigemImagem = TOrigemImagem::Campo;
    /// Picture: the file path or the logo's name.
    QString Origem;
    TTipoCodigoBarras TipoCodigo = TTipoCodigoBarras::Code128;
    /// Sub-report: name of the data band (with its own dataset) printed in place of this object.
    QString BandaSubRelatorio;

    /// Script run before the expressions are evaluated and after (the object as `Objeto`).
    QString AntesImprimir;
    QString AoImprimir;

    bool operator==(const TObjetoModelo&) const = default;
};

struct TBandaModelo
{
    TTipoBanda Tipo = TTipoBanda::DadosMestre;
    QString Nome;
    double Altura = 10; ///< mm (design height; a growing object may make it taller)
    /// Data bands: the dataset whose rows it prints.
    QString ConjuntoDados;
    /// Detail bands: the master data band (its dataset's row feeds the detail's parameters).
    QString BandaMestre;
    /// Group header: the expression whose change starts a new group.
    QString Condicao;
    /// Group header/footer: the data band the group belongs to.
    QString BandaDados;
    /// Group footer: the header it closes (by name).
    QString BandaCabecalho;
    /// Band printed right after this one (a Filha band).
    QString BandaFilha;
    /// Do not split this band across pages unless it is taller than a whole page.
    bool ManterJunto = false;
    /// Group header: print it only where its first data row fits below it.
    bool ManterComDados = false;
    /// Start a new page before this band (not on an empty page).
    bool NovaPagina = false;
    QString AntesImprimir;
    QString AoImprimir;
    QList<TObjetoModelo> Objetos;

    bool operator==(const TBandaModelo&) const = default;
};

struct TConjuntoDadosModelo
{
    QString Nome;
    /// T-SQL text with ":Nome" parameters; sent through the connection's dialect layer.
    QString Sql;

    bool operator==(const TConjuntoDadosModelo&) const = default;
};

struct TVariavelModelo
{
    QString Nome;
    /// Expression evaluated once at the start of the run.
    QString Expressao;

    bool operator==(const TVariavelModelo&) const = default;
};

/// A report template: page setup, datasets, variables, script and bands.
struct TModeloRelatorio
{
    static constexpr int VersaoFormato = 1;

    QString Nome;
    QString Titulo;
    double LarguraPagina = 210, AlturaPagina = 297; ///< mm
    double MargemEsquerda = 10, MargemDireita = 10, MargemSuperior = 10, MargemInferior = 10;
    QList<TConjuntoDadosModelo> ConjuntosDados;
    QList<TVariavelModelo> Variaveis;
    /// Functions and state shared by the events and expressions of the report.
    QString Script;
    QList<TBandaModelo> Bandas;

    double LarguraUtil() const { return LarguraPagina - MargemEsquerda - MargemDireita; }
    double AlturaUtil() const { return AlturaPagina - MargemSuperior - MargemInferior; }
    const TBandaModelo* Banda(const QString& nome) const;
    const TConjuntoDadosModelo* ConjuntoDados(const QString& nome) const;

    bool operator==(const TModeloRelatorio&) const = default;
};

QString NomeTipoBanda(TTipoBanda tipo);
QString NomeTipoObjeto(TTipoObjeto tipo);
