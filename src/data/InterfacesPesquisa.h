#pragma once

#include <QString>

/// The contracts of a search module (T_DmModeloDatasetPesquisa). Each interface holds the
/// operations the module itself supplies; the template supplies the others and detects
/// the interfaces with dynamic_cast, as it does for IAutoRefreshOnPost.

/// Every search module: how its quick search is described and how the typed text filters
/// the search dataset.
class IPesquisaRapida
{
public:
    virtual ~IPesquisaRapida() = default;
    /// Calls DefinirPesquisaRapida with the module's values; run once, at creation.
    virtual void ConfigurarPesquisaRapida() = 0;
    /// Sets dtsPesquisa's filter (DefinirFiltroPesquisa) from what the user typed.
    virtual void FiltrarPesquisa(const QString& Texto) = 0;
};

/// A register that walks through the search result, showing each row in its own dataset.
class IPesquisaParaCadastro
{
public:
    virtual ~IPesquisaParaCadastro() = default;
    /// Filters dts to the row that is current in dtsPesquisa (by its key).
    virtual void CarregarRegistroPesquisado() = 0;
};

/// A search that takes extra named values (ListaParametros) restricting every text search.
class IPesquisaListaParametros
{
public:
    virtual ~IPesquisaListaParametros() = default;
    /// The clause the module appends to its text search, built from ListaParametros.
    virtual QString GetFiltroListaParametros() const = 0;
};

/// A module whose search window allows choosing several rows.
class IPesquisaMultipla
{
public:
    virtual ~IPesquisaMultipla() = default;
    /// Filters the search statement so that it returns no row: the multiple-selection
    /// window starts with empty lists.
    virtual void PrepararPesquisaMultipla() = 0;
};
