#pragma once

#include "data/sql/TMotor.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

/// What a column holds, as far as SQL rewriting cares.
enum class TTipoColuna { Desconhecido, Texto, Inteiro, Decimal, DataHora, Binario };

struct TColunaEsquema
{
    QString Nome; ///< the schema's spelling
    QString TipoDeclarado; ///< as the catalog gives it ("VARCHAR(50)", "integer", "numeric")
    TTipoColuna Tipo = TTipoColuna::Desconhecido;
};

/// A table, view or function of the schema.
struct TObjetoEsquema
{
    enum class TTipo { Tabela, Visao, Funcao };
    QString Nome;
    TTipo Tipo = TTipo::Tabela;
    QList<TColunaEsquema> Colunas; ///< in catalog order; empty for functions
};

struct TChaveEstrangeira
{
    QString Nome;
    QString TabelaDependente;
    QStringList ColunasDependentes;
    QString TabelaReferenciada;
    QStringList ColunasReferenciadas;
};

/// A primary key, unique constraint or unique index.
struct TChaveUnica
{
    QString Nome;
    QString Tabela;
    QStringList Colunas;
    bool Primaria = false;
    bool Indice = false; ///< a unique index rather than a constraint
};

/// The live schema's names, column types and keys, looked up without regard to letter case.
/// Built once per connection from the catalog; immutable afterwards.
class DicionarioEsquema
{
public:
    DicionarioEsquema() = default;
    /// From explicit lists (tests, or a schema known in advance).
    DicionarioEsquema(QList<TObjetoEsquema> objetos, QList<TChaveEstrangeira> chavesEstrangeiras,
        QList<TChaveUnica> chavesUnicas = {});

    /// Reads the catalog of the database's current schema. SQLite functions are not in the
    /// catalog: the ones RegistrarFuncoesSQLite creates are added by name.
    static std::shared_ptr<const DicionarioEsquema> Carregar(const QSqlDatabase& db, TMotor motor);

    /// The table, view or function named `nome` (any letter case), or nullptr.
    const TObjetoEsquema* Objeto(const QString& nome) const;
    /// The column of a table or view (any letter case), or nullptr.
    const TColunaEsquema* Coluna(const QString& objeto, const QString& coluna) const;
    /// A column name found in any table or view: its spelling when every object holding a
    /// column of that name spells it alike, and its type when they agree on it (Desconhecido
    /// otherwise). A view column of unknown type takes that agreed type when loaded.
    std::optional<TColunaEsquema> ColunaGlobal(const QString& coluna) const;

    const QList<TObjetoEsquema>& Objetos() const { return m_objetos; }
    const QList<TChaveEstrangeira>& ChavesEstrangeiras() const { return m_fks; }
    const QList<TChaveUnica>& ChavesUnicas() const { return m_unicas; }
    /// Foreign keys whose dependent (resp. referenced) table is `tabela` (any letter case).
    QList<TChaveEstrangeira> ChavesDependentes(const QString& tabela) const;
    QList<TChaveEstrangeira> ChavesReferenciando(const QString& tabela) const;
    const TChaveEstrangeira* ChaveEstrangeira(const QString& nome) const;
    const TChaveUnica* ChaveUnica(const QString& nome) const;

    /// The column kind for a declared type of either engine (or of T-SQL).
    static TTipoColuna TipoDeclarado(const QString& tipo);

private:
    void Indexar();

    QList<TObjetoEsquema> m_objetos;
    QList<TChaveEstrangeira> m_fks;
    QList<TChaveUnica> m_unicas;
    QHash<QString, int> m_porNome; ///< lower-case name -> index in m_objetos
    QHash<QString, QHash<QString, int>> m_colunas; ///< lower object -> lower column -> index
    struct TGlobal
    {
        QString Nome;
        bool GrafiaUnica = true;
        TTipoColuna Tipo = TTipoColuna::Desconhecido;
        bool TipoConflitante = false;
    };
    QHash<QString, TGlobal> m_globais; ///< lower-case column name -> what every object agrees on
};
