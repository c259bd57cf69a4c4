#pragma once

#include "importing/ArquivoImportacaoAcademica.h"

#include <QString>
#include <QVariant>

#include <functional>

class TDataSet;
class TDmCliente;
class TDmImportacaoAcademica;

/// The academic import's two passes, without any window: the analysis sorts the file's clients
/// into existing and new ones (by login), the import writes the chosen ones in one transaction.
/// The caller gives the progress (which raises to cancel), the log and the marks.
class TImportacaoAcademica
{
public:
    /// Called with each step's position; raising from it stops the pass.
    using TProgresso = std::function<void(int Posicao)>;
    using TLog = std::function<void(const QString& Linha)>;
    /// Whether the list's current row was chosen.
    using TMarcado = std::function<bool(TDataSet& Lista)>;

    struct TParametros
    {
        /// IdClienteTipo of the new clients (null: none chosen).
        QVariant IdClienteTipo;
        bool LimparAgrupamento = false;
    };

    TImportacaoAcademica(TDmImportacaoAcademica& Importacao, TDmCliente& Cliente);

    /// Fills both lists from the file's clients; on any failure the lists are left empty.
    void Analisar(const QList<TCliente>& Clientes, const TProgresso& Progresso);
    /// The number of steps of the import: one per row of each list, plus one for the clearing.
    int PassosImportacao(bool LimparAgrupamento) const;
    /// Writes the marked rows in one transaction; on any failure (a cancel too) everything is
    /// rolled back, "Processamento cancelado pelo usuário." is logged and the error goes on.
    void Importar(const TParametros& Parametros, const TProgresso& Progresso, const TLog& Log,
        const TMarcado& MarcadoExistente, const TMarcado& MarcadoInexistente);

    /// ("Nenhum" or n) + the existing list's count text.
    static QString TextoContagemExistentes(int n);
    static QString TextoContagemInexistentes(int n);

private:
    void Gravar(const TParametros& Parametros, const TProgresso& Progresso, const TLog& Log,
        const TMarcado& MarcadoExistente, const TMarcado& MarcadoInexistente);
    void AtualizarExistentes(
        const TProgresso& Progresso, const TLog& Log, const TMarcado& Marcado, int& Passo);
    void InserirNovos(const QVariant& IdClienteTipo, const TProgresso& Progresso, const TLog& Log,
        const TMarcado& Marcado, int& Passo);
    /// Saves the client module's current row (edited or appended) and leaves it unposted.
    void SalvarCliente();
    /// The row's personal and grouping data into the client module's current record.
    void CopiarDados(TDataSet& Lista, const QString& CampoCep, bool Novo);

    TDmImportacaoAcademica& m_importacao;
    TDmCliente& m_cliente;
};
