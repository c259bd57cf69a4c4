#pragma once

#include "data/TADODataSet.h"
#include "data/TLista.h"
#include "data/T_DmModeloDataset.h"

#include <QList>
#include <QString>

class T_DmModeloDatasetPesquisa;

/// A search window kind, the stand-in for a window class: creates the window owned by the
/// module, runs its search with the text (shown modally), releases it and returns the
/// modal result (1 when the user chose a row; the chosen row is then current in dtsPesquisa).
using TClasseFormPesquisa = int (*)(T_DmModeloDatasetPesquisa& Modulo, const QString& Texto);

/// The read-only search dataset: it loads at most MaxRecords rows, in the statement's order.
class TADODataSetPesquisa : public TADODataSet
{
    Q_OBJECT

public:
    explicit TADODataSetPesquisa(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Rows loaded at most on each open; 0 means no limit.
    int MaxRecords() const { return m_maxRecords; }
    void SetMaxRecords(int maxRecords) { m_maxRecords = qMax(0, maxRecords); }

protected:
    void InternalOpen() override;

private:
    int m_maxRecords = 0;
};

/// The quick-search description a module gives with DefinirPesquisaRapida.
struct TDadosParaPesquisaRapida
{
    bool Definida = false;
    TClasseFormPesquisa ClasseFormPesquisa = nullptr;
    TField* CampoID = nullptr;
    TField* CampoDS = nullptr;
    QString CampoPesquisa;
    QString TituloPesquisa;
    bool ListarSemFiltro = false;
};

/// The template of a register that can be searched: the dataset template plus a read-only
/// search dataset `dtsPesquisa` (50 rows by default) whose statement carries "--FILTRO--".
/// A descendant implements IPesquisaRapida (required) and optionally IPesquisaParaCadastro,
/// IPesquisaListaParametros and IPesquisaMultipla (InterfacesPesquisa.h), declares Q_OBJECT
/// (its class name appears in messages), sets both statements and the fields in its
/// constructor and then calls DataModuleCreate().
class T_DmModeloDatasetPesquisa : public T_DmModeloDataset
{
    Q_OBJECT

public:
    static constexpr int LimitePadraoPesquisa = 50;

    explicit T_DmModeloDatasetPesquisa(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~T_DmModeloDatasetPesquisa() override;

    TADODataSetPesquisa* dtsPesquisa;

    /// The dataset template's creation, then: the designed search statement, the check for
    /// IPesquisaRapida, ConfigurarPesquisaRapida and an empty ListaParametros.
    void DataModuleCreate();

    /// Replaces the first "--FILTRO--" of the designed search statement by " " + Filtro + " ".
    void DefinirFiltroPesquisa(const QString& Filtro);
    const QString& SQLOriginalPesquisa() const { return m_sqlOriginalPesquisa; }

    // IPesquisaRapida, the template's part.
    /// Checks and stores the description; ClasseFormPesquisa nullptr means the plain window.
    void DefinirPesquisaRapida(TField* CampoID, TField* CampoDS, const QString& CampoPesquisa,
        const QString& TituloPesquisa, bool ListarSemFiltro,
        TClasseFormPesquisa ClasseFormPesquisa = nullptr);
    bool PesquisaRapidaDefinida() const { return m_dados.Definida; }
    TField* CampoID() const { return m_dados.CampoID; }
    TField* CampoDS() const;
    QString CampoPesquisa() const;
    QString TituloPesquisa() const;
    bool ListarSemFiltro() const;
    /// The module's window, else the plain one (DefinirClasseFormPesquisaPadrao); may be nullptr.
    TClasseFormPesquisa ClasseFormPesquisa() const;
    const TDadosParaPesquisaRapida& DadosPesquisaRapida() const { return m_dados; }
    /// Shows the search window with Texto; a list requires IPesquisaListaParametros.
    int Pesquisar(const QString& Texto, const TLista* Lista = nullptr);
    /// PesquisarCampos with the module's own CampoID and CampoDS as the source.
    void PesquisarCampo(TField* CampoDestinoID, TField* CampoDestinoDS, const QString& Texto);
    /// Searches and, when a row is chosen, copies its key into CampoDestinoID and the text
    /// of each source description field into the destination field at the same position.
    void PesquisarCampos(TField* CampoDestinoID, const QList<TField*>& CamposDestinoDS, const QString& Texto,
        const QList<TField*>& CamposOrigemDS, TField* CampoOrigemID);

    // IPesquisaParaCadastro, the template's part (nothing happens without the interface).
    void RegistroAnterior();
    void ProximoRegistro();

    // IPesquisaListaParametros, the template's part.
    void DefinirListaParametros(const TLista& Lista);
    const TLista& ListaParametros() const { return m_listaParametros; }

    /// Texto as an SQL string literal, each apostrophe doubled: the one way user text
    /// enters a search statement.
    static QString QuotedStr(const QString& Texto);
    /// QuotedStr("%" + Texto + "%"), the pattern of a LIKE text search.
    static QString PadraoLike(const QString& Texto);

    /// The plain search window, used by modules that name none; the window layer sets it.
    static void DefinirClasseFormPesquisaPadrao(TClasseFormPesquisa Classe);

protected:
    void dtsPesquisaBeforeOpen(TDataSet& DataSet);

private:
    void VerificarDefinida() const;
    QString NomeClasse() const;

    QString m_sqlOriginalPesquisa;
    TDadosParaPesquisaRapida m_dados;
    TLista m_listaParametros;
};
