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

enum class TTipoObjeto {
    Texto,
    Imagem,
    Linha,
    Retangulo,
    CodigoBarras,
    CaixaMarcacao,
    SubRelatorio,
    TextoRico
};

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

    /// Text: literal text with [expressions]; rich text: RTF (its [expressions] resolved
    /// when printed) or one [expression] whose value is the RTF, printed as it is; check box, barcode and a
    /// picture of a field: the expression (without brackets) that gives the value.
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

enum class TTipoControleDialogo { Rotulo, Texto, Data, Combo, Caixa, ListaMarcacao, Botao };

/// What a button does besides its script: nothing, or closing its dialog.
enum class TResultadoBotao { Nenhum, Ok, Cancelar };

/// One control of a dialog page. Positions and sizes in pixels from the dialog's top-left
/// corner.
struct TControleDialogoModelo
{
    TTipoControleDialogo Tipo = TTipoControleDialogo::Rotulo;
    QString Nome;
    int X = 0, Y = 0, Largura = 0, Altura = 0;
    /// Caption of a label, check box or button.
    QString Texto;
    /// Caption of a check list's frame.
    QString Titulo;
    /// The run variable the control's value defines on OK.
    QString Parametro;
    /// Expression giving the initial value (a run parameter of the same name overrides it).
    QString Valor;
    /// Combo box and check list: rows of (value or id, caption); a dataset's name or SQL text.
    QString Sql;
    /// Combo box: "Caption=value;Caption=value".
    QString Itens;
    TResultadoBotao Resultado = TResultadoBotao::Nenhum;
    QString AoClicar;

    bool operator==(const TControleDialogoModelo&) const = default;
};

/// A dialog page shown before the data is read (interactive runs only); its controls give
/// the run's parameters.
struct TDialogoModelo
{
    QString Nome;
    QString Titulo;
    int Largura = 360, Altura = 200; ///< pixels
    /// Runs before the dialog shows; may answer it (Dialogo.Confirmar()).
    QString AoMostrar;
    /// Runs on OK, before the values are taken.
    QString AoConfirmar;
    QList<TControleDialogoModelo> Controles;

    bool operator==(const TDialogoModelo&) const = default;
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
    /// Shown in order before the data is read.
    QList<TDialogoModelo> Dialogos;
    QList<TBandaModelo> Bandas;

    double LarguraUtil() const { return LarguraPagina - MargemEsquerda - MargemDireita; }
    double AlturaUtil() const { return AlturaPagina - MargemSuperior - MargemInferior; }
    const TBandaModelo* Banda(const QString& nome) const;
    const TConjuntoDadosModelo* ConjuntoDados(const QString& nome) const;

    bool operator==(const TModeloRelatorio&) const = default;
};

QString NomeTipoBanda(TTipoBanda tipo);
QString NomeTipoObjeto(TTipoObjeto tipo);
QString NomeTipoControle(TTipoControleDialogo tipo);
